/*
 * Drives the crawler through whole result lists, with made-up pages in place of the site's
 * answers. Browser 1 is given search and list pages, browser 2 an office page and then an overview
 * page for each broker. The answers have to follow the crawler's requests in order, since its
 * state decides how the next page is read. The tests check which result pages are chosen, where a
 * start position or a resumed run begins, how a lost page is reached again, and how the status
 * line counts hits and estimates the time left.
 */
#include "CrawlDriver.h"

#include "crawl/ResultPages.h"
#include "crawl/StatusLine.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using CrawlPages::hitKey;

// The site's answer to the page browser 1 was last asked for.
QString listPage(int hits, bool selector, int page)
{
    // Page 3 of 120 hits starts at 2 * 50 + 1 = 101 and has min(50, 20) = 20 rows. The page asked
    // for must exist, because past the last one the number of rows would be zero or negative.
    const int first = (page - 1) * HitsPerPage + 1;
    const int rows = qMin(HitsPerPage, hits - first + 1);
    // Without the selector, the crawler has only the hit count and the rows to tell it whether
    // more pages follow.
    return CrawlPages::resultList(first, rows, hits, selector ? pagesForHits(hits) : 0, page);
}

// Skips the first character of each CSV line and takes the eight after it as the key. Every line
// that isn't empty counts as a row, so a heading line would show up as a key too. The empty piece
// after the last line break is left out.
QStringList rowKeys(const QBuffer &csv)
{
    QStringList keys;
    for (const QByteArray &line : csv.data().split('\n')) {
        if (!line.isEmpty())
            keys << QString::fromLatin1(line.mid(1, 8));
    }
    return keys;
}

// The search answers with page 1, and the crawler then changes to the page on which the start
// position lies. That page is read from its first row: position 120 lies on page 3, so hits 101 to
// 120 are written after a single change. Position 151 lies beyond 120 hits, so no page is chosen
// and no row is written.
TEST(ResultPages, EveryPageOfThePrefectureFromTheStartPosition)
{
    struct Case
    {
        const char *name;
        int hits;
        bool selector; // the list carries its page selector
        int startPosition;
        int firstRow; // hit number of the first row written
        int rows;
        QList<int> changes; // result pages chosen in the selector, in order
        // A run from hit 1 leaves five copies, one resumed at hit 4 leaves two, and one that
        // begins on page 2 or later leaves none.
        int pageCopies;
        int resumeHit = 0; // hits a resumed run had done
    };
    const Case cases[] = {
        {"ThreePages", 120, true, 0, 1, 120, {2, 3}, 5},
        {"ThreePagesWithoutSelector", 120, false, 0, 1, 120, {2, 3}, 5},
        {"Exactly50", 50, true, 0, 1, 50, {}, 5},
        {"Exactly50WithoutSelector", 50, false, 0, 1, 50, {}, 5},
        {"FiftyOneHits", 51, true, 0, 1, 51, {2}, 5},
        {"Start50FirstPage", 120, true, 50, 1, 120, {2, 3}, 5},
        {"Start51SecondPage", 120, true, 51, 51, 70, {2, 3}, 0},
        {"Start101ThirdPage", 120, true, 101, 101, 20, {3}, 0},
        {"Start120ThirdPage", 120, true, 120, 101, 20, {3}, 0},
        {"StartBeyondTheHits", 120, true, 151, 0, 0, {}, 0},
        // A resumed run goes on at the very hit after the last it had done,
        // whatever the start position.
        {"ResumedAfterHit57", 120, true, 0, 58, 63, {2, 3}, 0, 57},
        {"ResumedAfterHit50", 120, false, 101, 51, 70, {2, 3}, 0, 50},
        {"ResumedAfterHit3", 120, true, 0, 4, 117, {2, 3}, 2, 3},
        {"ResumedAfterTheLastHit", 120, true, 0, 0, 0, {3}, 0, 120},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir copies;
        ASSERT_TRUE(copies.isValid());
        FakeRunContext ctx;
        ctx.copyFolder = copies.path();
        ctx.state.place.startPosition = c.startPosition;
        if (c.resumeHit > 0)
            ctx.state.place.list.seek = Seek{true, c.resumeHit, std::nullopt, {}};
        auto buffer = std::make_unique<QBuffer>();
        buffer->open(QIODevice::WriteOnly);
        // The output file takes over the buffer in the next step. This pointer stays usable
        // because the buffer itself isn't moved, and it must not be used after ctx is gone.
        const QBuffer *csv = buffer.get();
        ctx.state.output.outputFile.attach(std::move(buffer));
        reach(ctx, Await::ResultList);
        // 東京都 alone: the end of its list ends the run.
        ctx.state.place.areaQueue = QStringList{QStringLiteral("12")};

        QList<int> changes;
        QStringList statuses;
        showPage(ctx.browser1, listPage(c.hits, c.selector, 1));
        // The longest case takes 2 * 120 broker pages and 2 page changes, 242 rounds in all. The
        // limit of 1000 is there to end the loop if the run never finishes.
        for (int guard = 0; guard < 1000 && ctx.finishCodes.isEmpty(); ++guard) {
            // Whenever the crawler waits for an answer its timeout must be running, or a page that
            // never comes would hold up the run for good.
            ASSERT_TRUE(ctx.timeoutArmed);
            if (ctx.state.crawlState == CrawlState::ResultPage) {
                // The request is checked before it is answered, so the list supplied next is the
                // page the crawler really asked for.
                ASSERT_EQ(ctx.browser1.scripts.last(), pageChangeScript(ctx.state.place.list.resultPage, HitsPerPage));
                changes << ctx.state.place.list.resultPage;
                showPage(ctx.browser1, listPage(c.hits, c.selector, ctx.state.place.list.resultPage));
            } else if (ctx.state.crawlState == CrawlState::OfficePage) {
                statuses << ctx.window.status;
                showPage(ctx.browser2, CrawlPages::officePage(QStringLiteral("本店")));
            } else {
                showPage(ctx.browser2, CrawlPages::overviewPage(true));
            }
        }

        QStringList expectedKeys;
        for (int n = c.firstRow; n < c.firstRow + c.rows; ++n)
            expectedKeys << hitKey(n);
        EXPECT_EQ(rowKeys(*csv), expectedKeys);
        EXPECT_EQ(changes, c.changes);
        // The only prefecture is over: one hand-over, which ends the run.
        EXPECT_EQ(ctx.finishCodes, QList<StopCode>{StopCode::None});
        // The single navigation is the search page. Result pages are changed by a script within
        // the page and don't count here.
        EXPECT_EQ(ctx.browser1.navigations.size(), 1);
        EXPECT_EQ(ctx.state.place.hitCount, c.hits);
        EXPECT_EQ(QDir(copies.path()).entryList(QDir::Files).size(), c.pageCopies);
        // The status line counts hits from the start position on.
        if (c.rows > 0) {
            const QString head = QStringLiteral("東京都 宅建業者情報 : ");
            EXPECT_EQ(statuses.first(), head + QStringLiteral("%1/%2件 取得中...").arg(c.firstRow).arg(c.hits));
            // arg fills both %1 with the same number, which gives 120/120件. Only the beginning is
            // compared, since an estimate of the time left may follow.
            EXPECT_TRUE(statuses.last().startsWith(head + QStringLiteral("%1/%1件 取得中...").arg(c.hits)));
        }
    }
}

// The script is written out here, so that its text is checked and not just compared with what
// pageChangeScript returns. It sends the change event itself, because setting a value by script
// doesn't raise one.
const QString ToPage2 = QStringLiteral(
    "var s=document.getElementById('pageListNo1');s.value='2';s.dispatchEvent(new Event('change'))");

TEST(ResultPages, AReloadedResultPageIsReachedAgainThroughTheSearch)
{
    FakeRunContext ctx;
    reach(ctx, Await::ResultList);
    showPage(ctx.browser1, listPage(120, true, 1));
    for (int broker = 0; broker < 50; ++broker) {
        showPage(ctx.browser2, CrawlPages::officePage(QStringLiteral("本店")));
        showPage(ctx.browser2, CrawlPages::overviewPage(true));
    }
    ASSERT_EQ(ctx.browser1.scripts.last(), ToPage2);

    // The wait for page 2 runs out. The way back leads over the search page and page 1, which now
    // has to be passed without opening its brokers.
    ctx.expirePageTimeout();
    showPage(ctx.browser1, CrawlPages::searchPage());
    showPage(ctx.browser1, listPage(120, true, 1));

    // The search answers with page 1; its hits were read already.
    EXPECT_EQ(ctx.browser1.scripts.last(), ToPage2);
    EXPECT_EQ(ctx.state.place.list.detailCount, 50);
    // Fifty brokers with two pages each make 100. A higher number would mean that a broker of page
    // 1 was opened again.
    EXPECT_EQ(ctx.browser2.navigations.size(), 100);

    showPage(ctx.browser1, listPage(120, true, 2));

    EXPECT_EQ(ctx.state.place.list.detailCount, 51);
    EXPECT_EQ(ctx.state.health.searchRetryCount, 0);
    EXPECT_EQ(ctx.browser2.navigations.last(),
              QStringLiteral("https://site.test/ZIZORO/tkJimusyo.do?sv_licenseNo=") + hitKey(51));
}

// Position 101 leads straight from page 1 to page 3, whose 20 brokers finish the first prefecture.
// If the position still held for the second one, its first 100 hits would be missed.
TEST(ResultPages, TheStartPositionCountsForTheFirstPrefectureOnly)
{
    FakeRunContext ctx;
    ctx.state.place.startPosition = 101;
    reach(ctx, Await::ResultList); // 東京都, then 大阪府
    showPage(ctx.browser1, listPage(120, true, 1));
    ASSERT_EQ(ctx.browser1.scripts.last(), pageChangeScript(3, HitsPerPage));
    showPage(ctx.browser1, listPage(120, true, 3));
    for (int hit = 101; hit <= 120; ++hit) {
        showPage(ctx.browser2, CrawlPages::officePage(QStringLiteral("本店")));
        showPage(ctx.browser2, CrawlPages::overviewPage(true));
    }
    ASSERT_EQ(ctx.state.place.areaIndex, 1);
    ASSERT_EQ(ctx.state.crawlState, CrawlState::SearchPage);

    showPage(ctx.browser1, CrawlPages::searchPage());
    showPage(ctx.browser1, listPage(120, true, 1));

    // The second prefecture is read from its first hit.
    EXPECT_EQ(ctx.state.crawlState, CrawlState::OfficePage);
    EXPECT_EQ(ctx.state.place.list.detailCount, 1);
    EXPECT_EQ(ctx.browser2.navigations.last(),
              QStringLiteral("https://site.test/ZIZORO/tkJimusyo.do?sv_licenseNo=") + hitKey(1));
}

// The estimate is the average time for each broker done, times those left, rounded up to whole
// minutes and never below 1. With 4 done in 120 s and 100 left, 30 s * 100 gives 50 minutes; 61 s
// for a single one left gives 2. With none done or none left the text is empty.
TEST(ResultPages, TimeLeftText)
{
    struct Case
    {
        const char *name;
        qint64 elapsedMs;
        int done;
        int left;
        const char *text;
    };
    const Case cases[] = {
        {"NothingMeasuredYet", 0, 0, 10, ""},
        {"NothingLeft", 60000, 1, 0, ""},
        {"TwelveMinutes", 60000, 1, 12, " 残り約12分"},
        {"UnderAMinute", 1000, 1, 30, " 残り約1分"},
        {"ThreeDoneInNoTime", 0, 3, 30, " 残り約1分"},
        {"RoundedUp", 61000, 1, 1, " 残り約2分"},
        {"FiftyMinutes", 120000, 4, 100, " 残り約50分"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(timeLeftText(c.elapsedMs, c.done, c.left), QString::fromUtf8(c.text));
    }
}

// The average counts the brokers done in this run, not the position in the list. When hit 52
// begins, one broker has taken two minutes and four are left, 52 itself included, which gives 8
// minutes. Dividing by the 51 hits before it would give far too little.
TEST(ResultPages, EstimateFromTheSecondBrokerFallingAsTheRunAdvances)
{
    FakeRunContext ctx;
    ctx.state.place.startPosition = 51;
    reach(ctx, Await::ResultList);
    showPage(ctx.browser1, listPage(55, true, 1));
    showPage(ctx.browser1, listPage(55, true, 2));
    // Each broker takes two minutes.
    for (int broker = 0; broker < 5; ++broker) {
        // The fake clock moves before the pages arrive, so the two minutes belong to the broker
        // being fetched.
        ctx.nowMs += 120000;
        showPage(ctx.browser2, CrawlPages::officePage(QStringLiteral("本店")));
        showPage(ctx.browser2, CrawlPages::overviewPage(true));
    }

    EXPECT_EQ(ctx.window.statusHistory,
              (QStringList{QStringLiteral("東京都 宅建業者情報 : 51/55件 取得中..."),
                           QStringLiteral("東京都 宅建業者情報 : 52/55件 取得中... 残り約8分"),
                           QStringLiteral("東京都 宅建業者情報 : 53/55件 取得中... 残り約6分"),
                           QStringLiteral("東京都 宅建業者情報 : 54/55件 取得中... 残り約4分"),
                           QStringLiteral("東京都 宅建業者情報 : 55/55件 取得中... 残り約2分")}));
}

} // namespace
