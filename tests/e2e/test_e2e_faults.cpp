#include "E2eFixture.h"

#include "crawl/LostHits.h"
#include "platform/AnsiCodePage.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

namespace {

// The site failing in every way it does: each run still ends, in bounded time,
// with the rows that could be read and the message that fits.
class SiteFaults : public E2eFixture
{
protected:
    static void SetUpTestSuite()
    {
        // A page that takes longer than this is given up and loaded again;
        // a page that keeps failing is tried again after two short waits.
        pageTimeout.emplace("PERMORE_PAGE_TIMEOUT_MS", "2500");
        busyWaits.emplace("PERMORE_BUSY_WAITS", "1,1");
        E2eFixture::SetUpTestSuite();
        site->setFaultDelayMs(6000);
    }
    static void TearDownTestSuite()
    {
        E2eFixture::TearDownTestSuite();
        pageTimeout.reset();
        busyWaits.reset();
    }

    static inline std::optional<EnvironmentGuard> pageTimeout;
    static inline std::optional<EnvironmentGuard> busyWaits;

    // The pages the site served for one broker, in order.
    QList<SitePage> pagesOf(const QString &key) const
    {
        QList<SitePage> pages;
        for (const SiteRequest &request : site->requests()) {
            if (request.licenseKey == key)
                pages << request.page;
        }
        return pages;
    }

    QList<SitePage> searchPages() const
    {
        QList<SitePage> pages;
        for (const SiteRequest &request : site->requests()) {
            if (request.page == SitePage::Search || request.page == SitePage::Result)
                pages << request.page;
        }
        return pages;
    }
};

constexpr SitePage S = SitePage::Search;
constexpr SitePage R = SitePage::Result;
constexpr SitePage O = SitePage::Office;
constexpr SitePage V = SitePage::Overview;

TEST_F(SiteFaults, EveryRunEndsWithTheRowsThatCouldBeRead)
{
    const QString ok = QStringLiteral("処理確認");
    const QString error = QStringLiteral("Error");
    struct Case
    {
        const char *name;
        SitePage page;
        Fault fault;
        int times;
        int rows;                    // rows in the file: every hit (-1), every hit but the faulted one (-2), or so many
        bool rowKept;                // the faulted broker's row is in the file
        QList<SitePage> brokerPages; // what the site served for the faulted broker
        QList<SitePage> searchPages; // search and result pages, in order
        QString lastTitle;           // of the message that ends the run
        bool soundFile = false;      // the file is byte for byte the one the sound site gives
    };
    const Case cases[] = {
        // Reloaded, then read.
        {"OverviewLateOnce", V, Fault::Delay, 1, -1, true, {O, V, V}, {S, R}, ok},
        {"Overview503Once", V, Fault::Http503, 1, -1, true, {O, V, V}, {S, R}, ok},
        {"OverviewIncompleteTwice", V, Fault::Incomplete, 2, -1, true, {O, V, V, V}, {S, R}, ok},
        {"OfficeLateOnce", O, Fault::Delay, 1, -1, true, {O, O, V}, {S, R}, ok},
        {"Result503Once", R, Fault::Http503, 1, -1, true, {O, V}, {S, R, S, R}, ok},
        {"SearchPageLateOnce", S, Fault::Delay, 1, -1, true, {O, V}, {S, S, R}, ok},
        // The site's refusals are failed pages, never a list without hits.
        {"ResultRejectedOnce", R, Fault::Rejected, 1, -1, true, {O, V}, {S, R, S, R}, ok},
        {"ResultGatewayTimeOutOnce", R, Fault::GatewayTimeout, 1, -1, true, {O, V}, {S, R, S, R}, ok},
        {"ResultBusyOnce", R, Fault::Busy, 1, -1, true, {O, V}, {S, R, S, R}, ok},
        {"ResultTheSearchFormAgainOnce", R, Fault::SearchFormAgain, 1, -1, true, {O, V}, {S, R, S, R}, ok},
        {"SearchPageRejectedOnce", S, Fault::Rejected, 1, -1, true, {O, V}, {S, S, R}, ok},
        {"SearchPageBusyOnce", S, Fault::Busy, 1, -1, true, {O, V}, {S, S, R}, ok},
        {"OfficeRejectedOnce", O, Fault::Rejected, 1, -1, true, {O, O, V}, {S, R}, ok},
        {"OverviewGatewayTimeOutOnce", V, Fault::GatewayTimeout, 1, -1, true, {O, V, V}, {S, R}, ok},
        // A sound page that carries the error phrase in a script is read.
        {"OverviewWithTheErrorPhraseInAScript",
         V,
         Fault::ErrorPhraseInScript,
         SiteServer::Always,
         -1,
         true,
         {O, V},
         {S, R},
         ok},
        {"ResultWithTheErrorPhraseInAScript",
         R,
         Fault::ErrorPhraseInScript,
         SiteServer::Always,
         -1,
         true,
         {O, V},
         {S, R},
         ok},
        // Every page, the form's and the list's too, with an old script block
        // left in a comment is read as the sound site's page.
        {"EveryPageWithACommentedOutScriptBlock",
         SitePage::Any,
         Fault::CommentedOutScript,
         SiteServer::Always,
         -1,
         true,
         {O, V},
         {S, R},
         ok,
         true},
        // One broker's pages keep failing: two reloads, then a try after each
        // wait; the result list, asked for again, shows that the site
        // answers, so the broker is listed as lost and the run goes on.
        {"Overview500Always", V, Fault::Http500, SiteServer::Always, -2, false, {O, V, V, V, V, V}, {S, R, S, R}, ok},
        {"OverviewTruncatedAlways",
         V,
         Fault::Truncated,
         SiteServer::Always,
         -2,
         false,
         {O, V, V, V, V, V},
         {S, R, S, R},
         ok},
        {"OverviewErrorPageAlways",
         V,
         Fault::ErrorPage,
         SiteServer::Always,
         -2,
         false,
         {O, V, V, V, V, V},
         {S, R, S, R},
         ok},
        {"Office500Always", O, Fault::Http500, SiteServer::Always, -2, false, {O, O, O, O, O}, {S, R, S, R}, ok},
        // A notice in place of the office page, through its reloads and one
        // wait: the row is written without the office's date and postal code.
        {"OfficeBusyAlways", O, Fault::Busy, SiteServer::Always, -1, true, {O, O, O, O, V}, {S, R}, ok},
        // The form in place of the office page gets no wait.
        {"OfficeTheSearchFormAlways",
         O,
         Fault::SearchFormAgain,
         SiteServer::Always,
         -1,
         true,
         {O, O, O, V},
         {S, R},
         ok},
        // The site itself keeps failing: the run gives up with the rows of
        // the brokers before. The large page fails first, and the search
        // for pages of 50 has its reloads and waits.
        {"ResultErrorPageAlways",
         R,
         Fault::ErrorPage,
         SiteServer::Always,
         0,
         false,
         {},
         {S, R, S, R, S, R, S, R, S, R, S, R},
         error},
        {"ResultDroppedAlways", R, Fault::Dropped, SiteServer::Always, 0, false, {}, {}, error},
    };

    const QList<SiteHit> hits = site->data().hitsIn(QStringLiteral("47"));
    ASSERT_GE(hits.size(), 3);
    const QString faulted = hits.at(1).key;

    tickPrefectures({QStringLiteral("沖縄県")});
    QtPrompts::queueAnswer(MessageAnswer::No);
    ASSERT_TRUE(runToEnd(QStringLiteral("Sound.csv"), 60000));
    const QByteArray soundFile = fileBytes(outputPath(QStringLiteral("Sound.csv")));

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QtPrompts::resetScript();
        site->clearRequests();
        site->clearFaults();
        // Each case is a run of its own, not the one before going on.
        QFile::remove(folder.path() + QStringLiteral("/db/resume.json"));
        FaultMatch match;
        match.page = c.page;
        if (c.page == O || c.page == V)
            match.licenseKey = faulted;
        site->setFault(match, c.fault, c.times);

        tickPrefectures({QStringLiteral("沖縄県")});
        QtPrompts::queueAnswer(MessageAnswer::No);
        const QString fileName = QString::fromLatin1(c.name) + QStringLiteral(".csv");
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(runToEnd(fileName, 60000)) << "the run did not end";
        EXPECT_LT(clock.elapsed(), 45000);

        ASSERT_FALSE(QtPrompts::shownMessages().isEmpty());
        EXPECT_EQ(QtPrompts::shownMessages().last().title, c.lastTitle);

        const QStringList keys = rowKeys(fileBytes(outputPath(fileName)));
        EXPECT_EQ(keys.contains(faulted), c.rowKept);
        EXPECT_EQ(keys.size(), c.rows == -1 ? hits.size() : c.rows == -2 ? hits.size() - 1 : c.rows);
        if (c.soundFile) {
            EXPECT_TRUE(fileBytes(outputPath(fileName)) == soundFile);
        }
        // A broker that never got its row is listed as lost, and only then.
        const QByteArray lost = fileBytes(lostHitsPath(outputPath(fileName)));
        EXPECT_EQ(lost.contains(faulted.toLatin1()), c.rows == -2);
        if (!c.brokerPages.isEmpty() || c.lastTitle == error) {
            EXPECT_EQ(pagesOf(faulted), c.brokerPages);
        }
        if (!c.searchPages.isEmpty()) {
            EXPECT_EQ(searchPages(), c.searchPages);
        }
        // No page is asked for more than three times in a row, and once
        // more after each wait.
        int run = 0;
        SitePage previous = SitePage::Other;
        for (const SiteRequest &request : site->requests()) {
            run = request.page == previous ? run + 1 : 1;
            previous = request.page;
            if (request.page == O || request.page == V || request.page == R) {
                EXPECT_LE(run, 3 + 2);
            }
        }
    }
}

} // namespace
