#include "E2eFixture.h"

#include "SiteCases2026.h"
#include "SiteChains.h"
#include "crawl/LostHits.h"
#include "extract/BrokerFile.h"
#include "extract/RowChanges.h"
#include "platform/AnsiCodePage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QSet>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// The program with its own settings against the site copy as the site is
// reached today: pages under /TAKKEN/, a broker's pages by POST, sessions
// that end every 40 requests, a later page of a list that comes once as the
// page before it, 各地方整備局等 in the list. The design's site copy of the
// suite serves the same register for the files to compare with.
class TodaysSite : public E2eFixture
{
protected:
    static void SetUpTestSuite()
    {
        E2eFixture::SetUpTestSuite();
        live = new SiteServer(SiteData(), SiteMode::Live);
        ASSERT_TRUE(live->start());
    }

    static void TearDownTestSuite()
    {
        live->stop();
        delete live;
        live = nullptr;
        E2eFixture::TearDownTestSuite();
    }

    void SetUp() override
    {
        E2eFixture::SetUp();
        live->clearRequests();
        live->clearFaults();
        live->resetLoadCounts();
        live->setGatewayTimeoutAbove(0);
        pointAt(*live);
    }

    void TearDown() override
    {
        E2eFixture::TearDown();
        live->setData(SiteData());
        site->setData(SiteData());
    }

    // The program's settings as it ships, but for the site's address; the
    // design's site by its layout.
    void pointAt(const SiteServer &server)
    {
        address.set(server.baseAddress().toUtf8());
        if (server.mode() == SiteMode::Live)
            layout.unset();
        else
            layout.set("design");
    }

    // Runs the prefectures to their end into fileName; its bytes.
    QByteArray harvest(const QStringList &prefectures, const QString &fileName)
    {
        untickAll();
        tickPrefectures(prefectures);
        QtPrompts::queueAnswer(MessageAnswer::No);
        EXPECT_TRUE(runToEnd(fileName));
        return fileBytes(outputPath(fileName));
    }

    // A file of the design's site as the site of today writes it: its
    // overview pages' addresses under today's folder, and today's port.
    static QByteArray asFromTodaysSite(QByteArray file)
    {
        file.replace(site->baseAddress().toLatin1() + "/ZIZORO/", live->baseAddress().toLatin1() + "/TAKKEN/");
        return file;
    }

    static QList<SiteRequest> requestsTo(SitePage page)
    {
        QList<SiteRequest> requests;
        for (const SiteRequest &request : live->requests()) {
            if (request.page == page)
                requests << request;
        }
        return requests;
    }

    void expectNothingLost()
    {
        ASSERT_FALSE(QtPrompts::shownMessages().isEmpty());
        EXPECT_EQ(QtPrompts::shownMessages().last().flags, MessageFlags::ClosingQuestion) << "nothing was lost";
    }

    static inline SiteServer *live = nullptr;
    EnvironmentGuard address{"PERMORE_SITE_BASE_ADDRESS"};
    EnvironmentGuard layout{"PERMORE_SITE_LAYOUT"};
    EnvironmentGuard pageSize{"PERMORE_LIST_PAGE_SIZE"};
};

// A prefecture of several pages, its sessions ending on the way and its
// second page once answered with the first: the file of the design's site
// for the same register, every row once.
TEST_F(TodaysSite, APrefectureOfSeveralPagesGivesTheFileOfTheDesignsSite)
{
    // 120 hits, three pages of 50.
    pageSize.set("50");
    site->setData(SiteData(generateBrokers(), {QStringLiteral("23")}));
    pointAt(*site);
    const QByteArray designs = harvest({QStringLiteral("愛知県")}, QStringLiteral("design.csv"));

    pointAt(*live);
    QtPrompts::resetScript();
    const QByteArray todays = harvest({QStringLiteral("愛知県")}, QStringLiteral("today.csv"));
    expectNothingLost();
    EXPECT_TRUE(todays == asFromTodaysSite(designs));
    EXPECT_EQ(rowKeys(todays).size(), site->data().hitsIn(QStringLiteral("23")).size());

    int sessionsEnded = 0;
    int pagesBefore = 0;
    for (const SiteRequest &request : live->requests()) {
        EXPECT_TRUE(request.path.startsWith(QStringLiteral("/TAKKEN/"))) << request.path.toStdString();
        sessionsEnded += request.sessionEnded ? 1 : 0;
        pagesBefore += request.fault == Fault::PageBefore ? 1 : 0;
    }
    EXPECT_GE(sessionsEnded, 3);
    EXPECT_EQ(pagesBefore, 1);
    // A broker's pages are posted, the list's form with the key.
    for (const SitePage page : {SitePage::Office, SitePage::Overview}) {
        for (const SiteRequest &request : requestsTo(page)) {
            EXPECT_EQ(request.method, QStringLiteral("POST"));
            EXPECT_EQ(request.field(QStringLiteral("sv_licenseNo")), request.licenseKey);
            EXPECT_EQ(request.field(QStringLiteral("kenCode")), QStringLiteral("23"));
        }
    }
    // Each session that ended was begun anew with the search page.
    const QList<SiteRequest> all = live->requests();
    for (qsizetype i = 0; i + 1 < all.size(); ++i) {
        if (all.at(i).sessionEnded) {
            EXPECT_EQ(all.at(i + 1).page, SitePage::Search) << "after request " << all.at(i).number;
        }
    }
}

// A prefecture of a few hundred hits is one request of the list; with the
// gateway timing out on so large an answer, the run falls back to 50 a page
// and writes the same file.
TEST_F(TodaysSite, AFewHundredHitsInOneListRequestOrInPagesOf50)
{
    SiteDataOptions options;
    options.chainPrefectureHits = 300;
    options.specialCases = false;
    live->setData(SiteData(options));
    const QString shizuoka = QStringLiteral("静岡県");

    const QByteArray whole = harvest({shizuoka}, QStringLiteral("whole.csv"));
    expectNothingLost();
    EXPECT_EQ(rowKeys(whole).size(), 300);
    const QList<SiteRequest> lists = requestsTo(SitePage::Result);
    ASSERT_EQ(lists.size(), 1) << "one request for the whole list";
    EXPECT_EQ(lists.first().field(QStringLiteral("dispCount")), QStringLiteral("1000"));

    live->clearRequests();
    live->setGatewayTimeoutAbove(100);
    QtPrompts::resetScript();
    statusSeen.clear();
    const QByteArray fellBack = harvest({shizuoka}, QStringLiteral("fell_back.csv"));
    expectNothingLost();
    EXPECT_TRUE(fellBack == whole);
    // The large page once; then pages of 50, each new session's list begun
    // with a search of its own.
    const QList<SiteRequest> fellBackLists = requestsTo(SitePage::Result);
    ASSERT_FALSE(fellBackLists.isEmpty());
    EXPECT_EQ(fellBackLists.first().field(QStringLiteral("dispCount")), QStringLiteral("1000"));
    QSet<int> pages;
    for (const SiteRequest &request : fellBackLists.mid(1)) {
        EXPECT_EQ(request.field(QStringLiteral("dispCount")), QStringLiteral("50"));
        const bool paging = request.field(QStringLiteral("CMD")) == QStringLiteral("selectPage");
        pages << (paging ? request.field(QStringLiteral("pageListNo1")).toInt() : 1);
    }
    EXPECT_EQ(pages, (QSet<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(statusSeen.contains(
        QStringLiteral("静岡県 宅建業者情報 : 一覧の大きなページを読めないため、1ページ50件で読み直します...")));
}

// A month later, from a file of the design's site, whose list named the
// minister 国土交通大臣 where today's names 各地方整備局等: only the new and
// the changed brokers are read, the minister's broker is neither read nor
// told changed, and every row is written with today's address.
TEST_F(TodaysSite, ARefreshAMonthLaterFromAFileOfTheDesignsSite)
{
    using namespace SiteCases2026::MonthLater;
    site->setData(SiteData(generateBrokers()));
    pointAt(*site);
    const QByteArray april = harvest({QStringLiteral("福岡県")}, QStringLiteral("april.csv"));
    ASSERT_TRUE(april.contains("/ZIZORO/tkGaiyo.do?sv_licenseNo="));

    // The month's changes but the minister's: its broker stays as it was.
    QList<SiteBroker> may = SiteCases2026::monthLater(generateBrokers());
    for (const SiteBroker &before : generateBrokers()) {
        for (SiteBroker &after : may) {
            if (after.key == newRepresentative && before.key == newRepresentative)
                after = before;
        }
    }
    live->setData(SiteData(may));
    pointAt(*live);
    untickAll();
    tickPrefectures({QStringLiteral("福岡県")});
    control<QCheckBox>("chkUpdate")->setChecked(true);
    QtPrompts::queueOpenFileName(outputPath(QStringLiteral("april.csv")));
    QTest::mouseClick(control<QAbstractButton>("btnPrevious"), Qt::LeftButton);
    QtPrompts::resetScript();
    QtPrompts::queueAnswer(MessageAnswer::No);
    ASSERT_TRUE(runToEnd(QStringLiteral("may.csv")));

    QSet<QString> read;
    for (const SiteRequest &request : live->requests()) {
        if (request.page == SitePage::Office || request.page == SitePage::Overview)
            read << request.licenseKey;
    }
    EXPECT_EQ(read, (QSet<QString>{newLicence, newTradeName}));
    EXPECT_TRUE(QtPrompts::shownMessages().last().text.contains(
        QStringLiteral("前回から 新規 1件、変更 1件、更新 0件、免許換え 0件、消滅 1件。")))
        << QtPrompts::shownMessages().last().text.toStdString();
    const QByteArray mayFile = fileBytes(outputPath(QStringLiteral("may.csv")));
    EXPECT_FALSE(mayFile.contains("/ZIZORO/"));
    EXPECT_EQ(mayFile.count("/TAKKEN/tkGaiyo.do?sv_licenseNo="), rowKeys(mayFile).size());
    const QByteArray report = fileBytes(outputPath(changeReportPath(QStringLiteral("may.csv"))));
    EXPECT_FALSE(report.isEmpty());
    EXPECT_FALSE(report.contains(newRepresentative.toLatin1())) << "the minister's broker is unchanged";
}

} // namespace
