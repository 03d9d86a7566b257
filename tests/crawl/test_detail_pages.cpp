#include "CrawlPages.h"
#include "FakeRunContext.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString Office1 = QStringLiteral("https://site.test/ZIZORO/tkJimusyo.do?sv_licenseNo=13012345");
const QString Overview1 = QStringLiteral("https://site.test/ZIZORO/tkGaiyo.do?sv_licenseNo=13012345");
const QString Office2 = QStringLiteral("https://site.test/ZIZORO/tkJimusyo.do?sv_licenseNo=13054321");
const QString Overview2 = QStringLiteral("https://site.test/ZIZORO/tkGaiyo.do?sv_licenseNo=13054321");

// A run that has just read a result list of two hits and asked for the first
// office page, with its CSV file in memory.
QBuffer *startTwoBrokers(FakeRunContext &ctx, const QStringList &areaQueue)
{
    ctx.state.place.areaQueue = areaQueue;
    // The search form has been sent for the first prefecture.
    ctx.state.crawlState = CrawlState::ResultPage;
    ctx.state.place.list.requestedResultPage = 1;
    ctx.state.place.areaName = QStringLiteral("東京都");
    auto buffer = std::make_unique<QBuffer>();
    buffer->open(QIODevice::WriteOnly);
    QBuffer *csv = buffer.get();
    ctx.state.output.outputFile.attach(std::move(buffer));
    ctx.browser1.completeNavigation();
    ctx.browser1.deliverScriptResult(ScriptedBrowser::captureOf(CrawlPages::resultPage()));
    return csv;
}

// Completes the navigation browser 2 was last sent on and delivers its page.
void deliver(FakeRunContext &ctx, const QString &page)
{
    const int scripts = ctx.browser2.scripts.size();
    ctx.browser2.completeNavigation();
    ASSERT_EQ(ctx.browser2.scripts.size(), scripts + 1);
    ctx.browser2.deliverScriptResult(ScriptedBrowser::captureOf(page));
}

int lineCount(const QBuffer &buffer)
{
    return int(buffer.data().count("\r\n"));
}

TEST(DetailPages, CompletePagesGoBrokerByBroker)
{
    QTemporaryDir copies;
    ASSERT_TRUE(copies.isValid());
    FakeRunContext ctx;
    ctx.copyFolder = copies.path();
    QBuffer *csv = startTwoBrokers(ctx, {QStringLiteral("12"), QStringLiteral("13")});
    ASSERT_EQ(ctx.browser2.navigations, QStringList{Office1});

    deliver(ctx, CrawlPages::officePage(QStringLiteral("本店")));
    EXPECT_EQ(ctx.state.crawlState, CrawlState::OverviewPage);
    EXPECT_EQ(officeText(ctx.state.place.officeRows),
              QStringLiteral("平成10年4月1日,〒160-0022,東京都新宿区新宿1-2-3,03-1234-5678"));

    deliver(ctx, CrawlPages::overviewPage(true));
    EXPECT_EQ(ctx.state.crawlState, CrawlState::OfficePage);
    EXPECT_EQ(ctx.state.place.list.detailCount, 2);
    EXPECT_FALSE(ctx.state.place.officeRows);
    EXPECT_EQ(ctx.state.output.rowsWritten, 1);
    EXPECT_EQ(lineCount(*csv), 1);
    EXPECT_TRUE(csv->data().startsWith("\"13012345\",\""));

    deliver(ctx, CrawlPages::officePage(QStringLiteral("本店")));
    deliver(ctx, CrawlPages::overviewPage(true));

    EXPECT_EQ(ctx.browser2.navigations, (QStringList{Office1, Overview1, Office2, Overview2}));
    EXPECT_EQ(lineCount(*csv), 2);
    // The clock stands still: the second broker's estimate is the least one.
    EXPECT_EQ(ctx.window.statusHistory,
              (QStringList{QStringLiteral("東京都 宅建業者情報 : 1/2件 取得中..."),
                           QStringLiteral("東京都 宅建業者情報 : 2/2件 取得中... 残り約1分")}));
    // One pause for the result list and one after every extraction.
    EXPECT_EQ(ctx.pausedAfterScripts.size(), 1 + 4);
    // The next prefecture begins.
    EXPECT_EQ(ctx.state.crawlState, CrawlState::SearchPage);
    EXPECT_EQ(ctx.state.place.areaIndex, 1);
    EXPECT_EQ(ctx.browser1.navigations, QStringList{QStringLiteral("https://site.test/ZIZORO/zizoroKensaku.do")});
    EXPECT_TRUE(ctx.finishCodes.isEmpty());
    EXPECT_EQ(QDir(copies.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("file_001.txt"), QStringLiteral("file_002.txt")}));
}

TEST(DetailPages, IncompletePagesAreReloadedAtMostTwice)
{
    struct Case
    {
        const char *name;
        int officeFailures;   // loads of the first office page that come back incomplete
        int overviewFailures; // the same for its overview page
        QStringList pages;    // what browser 2 is sent to after the result list
        int rows;
    };
    const Case cases[] = {
        {"CompleteAtOnce", 0, 0, {Office1, Overview1, Office2, Overview2}, 2},
        {"OfficeOnce", 1, 0, {Office1, Office1, Overview1, Office2, Overview2}, 2},
        {"OfficeTwice", 2, 0, {Office1, Office1, Office1, Overview1, Office2, Overview2}, 2},
        {"OfficeNever", 9, 0, {Office1, Office1, Office1, Overview1, Office2, Overview2}, 2},
        {"OverviewTwice", 0, 2, {Office1, Overview1, Overview1, Overview1, Office2, Overview2}, 2},
        {"OverviewNever", 0, 9, {Office1, Overview1, Overview1, Overview1, Office2, Overview2}, 1},
        {"BothNever", 9, 9, {Office1, Office1, Office1, Overview1, Overview1, Overview1, Office2, Overview2}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeRunContext ctx;
        QBuffer *csv = startTwoBrokers(ctx, {QStringLiteral("12")});
        int officeLoads = 0;
        int overviewLoads = 0;
        CrawlState previous = ctx.state.crawlState;
        QString officeRowsBeforeOverview;

        for (int guard = 0; guard < 12 && ctx.finishCodes.isEmpty(); ++guard) {
            const bool firstKey = ctx.state.place.queueIndex == 0;
            if (ctx.state.crawlState == CrawlState::OfficePage) {
                const bool fails = firstKey && officeLoads++ < c.officeFailures;
                deliver(ctx, CrawlPages::officePage(fails ? QStringLiteral("支店") : QStringLiteral("本店")));
            } else {
                const bool fails = firstKey && overviewLoads++ < c.overviewFailures;
                officeRowsBeforeOverview = officeText(ctx.state.place.officeRows);
                deliver(ctx, CrawlPages::overviewPage(!fails));
                // An overview reload reads the office found before it again.
                if (ctx.state.crawlState == CrawlState::OverviewPage) {
                    EXPECT_EQ(officeText(ctx.state.place.officeRows), officeRowsBeforeOverview);
                }
            }
            // Every new page starts with its reloads unused.
            if (ctx.state.crawlState != previous) {
                EXPECT_EQ(ctx.state.health.retryCount, 0);
            }
            // An office page still incomplete after its reloads leaves no office.
            if (previous == CrawlState::OfficePage && ctx.state.crawlState == CrawlState::OverviewPage && firstKey
                && c.officeFailures > 2) {
                EXPECT_FALSE(ctx.state.place.officeRows);
            }
            previous = ctx.state.crawlState;
        }

        EXPECT_EQ(ctx.browser2.navigations, c.pages);
        EXPECT_EQ(lineCount(*csv), c.rows);
        // Counters and progress once per broker, however often a page loads;
        // the status line tells of each reload.
        EXPECT_EQ(ctx.state.place.list.detailCount, 2);
        const QStringList reloads = ctx.window.statusHistory.filter(QStringLiteral("再読み込み中"));
        EXPECT_EQ(reloads.size(), c.pages.size() - 4);
        if (!reloads.isEmpty()) {
            EXPECT_EQ(reloads.first(), QStringLiteral("東京都 宅建業者情報 : 1/2件 再読み込み中 (1/2)..."));
        }
        QStringList progress = ctx.window.statusHistory.filter(QStringLiteral("取得中"));
        progress.removeDuplicates();
        EXPECT_EQ(progress,
                  (QStringList{QStringLiteral("東京都 宅建業者情報 : 1/2件 取得中..."),
                               QStringLiteral("東京都 宅建業者情報 : 2/2件 取得中... 残り約1分")}));
        // The last overview page hands over exactly once: here the run ends.
        EXPECT_EQ(ctx.finishCodes, QList<StopCode>{StopCode::None});
        EXPECT_TRUE(ctx.browser1.navigations.isEmpty());
    }
}

TEST(DetailPages, StopDuringALoadEndsTheRunWithoutReadingThePage)
{
    FakeRunContext ctx;
    QBuffer *csv = startTwoBrokers(ctx, {QStringLiteral("12")});
    deliver(ctx, CrawlPages::officePage(QStringLiteral("本店")));
    ctx.state.stopCode = StopCode::Cancel;

    ctx.browser2.completeNavigation();

    EXPECT_EQ(ctx.finishCodes, QList<StopCode>{StopCode::Cancel});
    EXPECT_EQ(ctx.browser2.scripts.size(), 1); // only the office page was captured
    EXPECT_EQ(lineCount(*csv), 0);
}

} // namespace
