#include "SiteCases2026.h"
#include "SiteServer.h"
#include "support/EnvironmentGuard.h"

#include "check/CheckSite.h"
#include "check/SiteCheck.h"
#include "platform/WebEngineBrowser.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The site check with real browsers against the local copy of the site, as
// the command line runs it: its own event loop, the run's pause.
class SiteCheckE2e : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        site = new SiteServer();
        ASSERT_TRUE(site->start());
        siteAddress.emplace("PERMORE_SITE_BASE_ADDRESS", site->baseAddress().toUtf8());
        siteLayout.emplace("PERMORE_SITE_LAYOUT", "design");
    }

    static void TearDownTestSuite()
    {
        site->stop();
        delete site;
        site = nullptr;
        siteAddress.reset();
        siteLayout.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        ASSERT_TRUE(QDir(data.path()).mkdir(u"db"_s));
        site->clearFaults();
        site->clearRequests();
        site->resetLoadCounts();
    }

    int check(const QString &prefecture)
    {
        printed.clear();
        WebEngineBrowser browser1;
        WebEngineBrowser browser2;
        QTextStream out(&printed);
        return checkSite(prefecture, browser1, browser2, out, data.path());
    }

    // The folder the check named for its pages.
    QString savedFolder() const
    {
        const QString label = u"ページの保存先 / pages saved in: "_s;
        for (const QString &line : printed.split(u'\n')) {
            if (line.startsWith(label))
                return line.mid(label.size());
        }
        return QString();
    }

    int requestsFor(SitePage page) const
    {
        int count = 0;
        for (const SiteRequest &request : site->requests())
            count += request.page == page;
        return count;
    }

    static SiteServer *site;
    static std::optional<EnvironmentGuard> siteAddress;
    static std::optional<EnvironmentGuard> siteLayout;
    QTemporaryDir data;
    QString printed;
};

SiteServer *SiteCheckE2e::site = nullptr;
std::optional<EnvironmentGuard> SiteCheckE2e::siteAddress;
std::optional<EnvironmentGuard> SiteCheckE2e::siteLayout;

TEST_F(SiteCheckE2e, SiteCopyAsItIsReadsAsExpected)
{
    struct Case
    {
        const char *name;
        QString prefecture;
        QString layout;
        QString lastCopy; // the third broker's overview page, named by its hit
    };
    const Case cases[] = {
        {"DesignsLayout", u"東京都"_s, u"画面の形 / layout: 設計時の画面"_s, u"08_3件目_概要.txt"_s},
        // 福岡県 by its code, served in the markup of 2026. Two of its first
        // five hits are offices of the broker listed just before: read from
        // that broker's pages, as in a run, without a request.
        {"TodaysLayout", SiteCases2026::prefecture, u"画面の形 / layout: 2026年の画面"_s, u"08_5件目_概要.txt"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        site->clearRequests();

        EXPECT_EQ(check(c.prefecture), int(CheckOutcome::AsExpected)) << printed.toStdString();

        EXPECT_EQ(printed.count(c.layout), 1 + 2 * CheckedHits) << printed.toStdString();
        EXPECT_EQ(requestsFor(SitePage::Search), 1);
        EXPECT_EQ(requestsFor(SitePage::Result), 1);
        EXPECT_EQ(requestsFor(SitePage::Office), CheckedHits);
        EXPECT_EQ(requestsFor(SitePage::Overview), CheckedHits);
        // Paced as a run: the run's pause comes between any two requests.
        const QList<SiteRequest> requests = site->requests();
        for (qsizetype i = 1; i < requests.size(); ++i)
            EXPECT_GE(requests.at(i).arrivedMs - requests.at(i - 1).arrivedMs, 500) << "request " << i + 1;
        // Every page read is kept, in the data folder's db.
        const QString folder = savedFolder();
        EXPECT_EQ(QFileInfo(folder).dir().absolutePath(), QDir(data.filePath(u"db"_s)).absolutePath());
        const QFileInfoList saved = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
        ASSERT_EQ(saved.size(), 2 + 2 * CheckedHits);
        for (const QFileInfo &file : saved)
            EXPECT_GT(file.size(), 500) << file.fileName().toStdString();
        EXPECT_EQ(saved.last().fileName(), c.lastCopy);
    }
}

// A broker's page that comes changed once is reported as it came, and the
// road asks for it again, as a run does: read on that load, it is as
// expected, and so is the site.
TEST_F(SiteCheckE2e, APageChangedOnceReadsOnItsReload)
{
    struct Case
    {
        const char *name;
        SitePage page;
        Fault fault;
    };
    const Case cases[] = {
        {"OfficePageAnswersTheSearchForm", SitePage::Office, Fault::SearchFormAgain},
        {"OfficePageInAnotherMarkup", SitePage::Office, Fault::RowsOnOneLine},
        {"OverviewPageInAnotherMarkup", SitePage::Overview, Fault::RowsOnOneLine},
        {"OverviewPageWithoutItsContent", SitePage::Overview, Fault::Incomplete},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        site->clearFaults();
        site->clearRequests();
        FaultMatch second;
        second.page = c.page;
        site->setFault(second, Fault::None, 1);
        site->setFault(second, c.fault, 1);

        EXPECT_EQ(check(u"東京都"_s), int(CheckOutcome::AsExpected)) << printed.toStdString();

        // Only the second broker's page was changed, once: the road asked for
        // it again, as a run does, and the check read on.
        EXPECT_EQ(printed.count(u"判定 / verdict: 想定と違います / not as expected"_s), 1) << printed.toStdString();
        EXPECT_EQ(requestsFor(c.page), CheckedHits + 1);
        EXPECT_EQ(requestsFor(SitePage::Overview) + requestsFor(SitePage::Office), 2 * CheckedHits + 1);
        EXPECT_EQ(QDir(savedFolder()).entryList(QDir::Files).size(), 2 + 2 * CheckedHits + 1);
    }
}

// The site of today with the program's own settings: the check passes, names
// the folder and the way a broker's pages are asked for, and asks for them
// as a run does, by POST.
TEST_F(SiteCheckE2e, TodaysSiteWithTheProgramsSettings)
{
    SiteServer live(SiteData(), SiteMode::Live);
    ASSERT_TRUE(live.start());
    const EnvironmentGuard address("PERMORE_SITE_BASE_ADDRESS", live.baseAddress().toUtf8());
    const EnvironmentGuard layout("PERMORE_SITE_LAYOUT");

    EXPECT_EQ(check(u"東京都"_s), int(CheckOutcome::AsExpected)) << printed.toStdString();

    EXPECT_TRUE(
        printed.contains(u"サイトの確認 / Checking the site: %1/TAKKEN/takkenKensaku.do\n"_s.arg(live.baseAddress())));
    EXPECT_TRUE(printed.contains(u"ページのフォルダ / folder of the pages: /TAKKEN\n"_s));
    EXPECT_TRUE(printed.contains(u"業者のページの求め方 / a broker's pages asked for: POST"_s));
    EXPECT_EQ(printed.count(u"画面の形 / layout: 2026年の画面"_s), 1 + 2 * CheckedHits) << printed.toStdString();
    int posted = 0;
    for (const SiteRequest &request : live.requests()) {
        EXPECT_TRUE(request.path.startsWith(u"/TAKKEN/"_s));
        posted += (request.page == SitePage::Office || request.page == SitePage::Overview)
            && request.method == u"POST"_s;
    }
    EXPECT_EQ(posted, 2 * CheckedHits);
}

TEST_F(SiteCheckE2e, SiteDownIsUnreachable)
{
    site->setOutage(Fault::Http503, 120000);

    EXPECT_EQ(check(u"東京都"_s), int(CheckOutcome::SiteUnreachable)) << printed.toStdString();

    // The search page is asked for three times, as a run asks for it.
    EXPECT_EQ(requestsFor(SitePage::Search), 3);
    site->clearFaults();
}

} // namespace
