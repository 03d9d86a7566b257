#include "LiveSite.h"

#include "crawl/LostHits.h"
#include "crawl/StatusLine.h"
#include "platform/AnsiCodePage.h"

#include <QFile>

namespace {

using namespace LiveSite;

// The site of today, but for the answers `odd` gives: the page it shows for
// the page asked for, in the search given (1 the first); empty for the page
// asked for.
Site todaysSite(int hits, std::function<QString(int page, int size, int search)> odd = {})
{
    Site site;
    site.list = [hits, odd](int page, int size, int search) {
        const QString answer = odd ? odd(page, size, search) : QString();
        return answer.isEmpty() ? registerPage(page, size, hits) : answer;
    };
    return site;
}

// Only the page asked for is read. Another page is asked for once more, and
// then, like a page short of the rows its range names, fails: the search is
// made again, and no hit is read twice or passed over.
TEST(ListPages, OnlyThePageAskedForIsRead)
{
    struct Case
    {
        const char *name;
        std::function<QString(int page, int size, int search)> odd;
        QList<int> pagesAsked;
        int searches;
    };
    int answers = 0;
    const auto pageOneForTwo = [&answers](int times) {
        return [&answers, times](int page, int size, int) {
            return page == 2 && answers++ < times ? registerPage(1, size, 5) : QString();
        };
    };
    const Case cases[] = {
        {"AnotherPageOnce", pageOneForTwo(1), {1, 2, 2, 3}, 1},
        {"AnotherPageTwice", pageOneForTwo(2), {1, 2, 2, 1, 2, 3}, 2},
        {"FewerRowsThanItsRange",
         [](int page, int size, int search) {
             QString short2 = livePage(keysOf(3, 3), 3, 5, size, 2);
             return page == 2 && search == 1
                 ? short2.replace(QStringLiteral("3件目～3件目"), QStringLiteral("3件目～4件目"))
                 : QString();
         },
         {1, 2, 1, 2, 3},
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        answers = 0;
        FakeRunContext ctx;
        const QBuffer *rows = attachRows(ctx);
        startLive(ctx, 2);
        Site site = todaysSite(5, c.odd);
        site.serve(ctx);

        EXPECT_EQ(ctx.finishCodes, QList<StopCode>{StopCode::None});
        EXPECT_EQ(rowKeys(rows), keysOf(1, 5));
        EXPECT_EQ(site.pagesAsked, c.pagesAsked);
        EXPECT_EQ(site.searches, c.searches);
        EXPECT_FALSE(ctx.state.place.pagesFellBack) << "small pages never fall back";
    }
}

// A site that gives fewer hits a page than asked, as whole pages of its own
// size, is read at that size from its first page on, and asked for nothing
// twice; the search asked for the large page with the form's own list.
TEST(ListPages, TheSiteGivesPagesOfItsOwnSize)
{
    struct Case
    {
        const char *name;
        bool today; // the list says the range it shows; the design's does not
    };
    for (const Case &c : {Case{"TodaysPages", true}, Case{"TheDesignsPages", false}}) {
        SCOPED_TRACE(c.name);
        FakeRunContext ctx;
        const QBuffer *rows = attachRows(ctx);
        startLive(ctx, 1000);
        Site site;
        site.list = [&c](int page, int, int) {
            const int first = (page - 1) * 50 + 1;
            return c.today ? registerPage(page, 50, 120)
                           : CrawlPages::resultList(first, qMin(50, 121 - first), 120, 3, page);
        };
        site.serve(ctx);

        EXPECT_EQ(ctx.finishCodes, QList<StopCode>{StopCode::None});
        EXPECT_EQ(rowKeys(rows), keysOf(1, 120));
        EXPECT_EQ(site.pagesAsked, (QList<int>{1, 2, 3}));
        EXPECT_EQ(ctx.state.place.pageSize, 50);
        EXPECT_FALSE(ctx.state.place.pagesFellBack);
        EXPECT_TRUE(ctx.browser1.scripts.contains(pageSizeScript(1000)));
        EXPECT_TRUE(ctx.browser1.scripts.contains(pageChangeScript(2, 50)));
    }
}

// A large page that fails makes the run ask for pages of 50 from then on: it
// goes on at the hit it was to read, and reads none twice. Pages of 50 fail
// as they always did.
TEST(ListPages, LargePagesThatFailFallBackTo50)
{
    struct Case
    {
        const char *name;
        int pageSize;
        int hits;
        std::function<QString(int page, int size, int search)> odd;
        QList<int> pagesAsked;
    };
    const Case cases[] = {
        {"AGatewayTimeOutAtTheSearch",
         1000,
         120,
         [](int, int size, int) { return size > 50 ? GatewayTimeOut : QString(); },
         {1, 1, 2, 3}},
        {"FewerRowsThanItsRange",
         100,
         150,
         [](int page, int size, int) {
             return page == 1 && size == 100
                 ? livePage(keysOf(1, 80), 1, 150, 100, 1)
                       .replace(QStringLiteral("1件目～80件目"), QStringLiteral("1件目～100件目"))
                 : QString();
         },
         {1, 1, 2, 3}},
        {"ALaterPageFails",
         100,
         150,
         [](int page, int size, int) { return page == 2 && size == 100 ? GatewayTimeOut : QString(); },
         {1, 2, 1, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeRunContext ctx;
        const QBuffer *rows = attachRows(ctx);
        startLive(ctx, c.pageSize);
        Site site = todaysSite(c.hits, c.odd);
        site.serve(ctx);

        EXPECT_EQ(ctx.finishCodes, QList<StopCode>{StopCode::None});
        EXPECT_EQ(rowKeys(rows), keysOf(1, c.hits));
        EXPECT_EQ(site.pagesAsked, c.pagesAsked);
        EXPECT_EQ(site.searches, 2);
        EXPECT_TRUE(ctx.state.place.pagesFellBack);
        EXPECT_EQ(ctx.state.place.pageSize, 50);
        EXPECT_EQ(ctx.state.health.siteWaits, 0);
        EXPECT_TRUE(ctx.browser1.scripts.contains(pageSizeScript(50)));
        EXPECT_TRUE(ctx.window.statusHistory.contains(
            QStringLiteral("東京都 宅建業者情報 : 一覧の大きなページを読めないため、1ページ50件で読み直します...")));
        EXPECT_TRUE(ctx.window.status.contains(QStringLiteral(" ※一覧を1ページ50件で取得中")));
    }

    // Pages of 50 that fail are searched for again, and waited for.
    FakeRunContext ctx;
    startLive(ctx, 50);
    Site site = todaysSite(10, [](int, int, int search) { return search == 1 ? GatewayTimeOut : QString(); });
    site.serve(ctx);
    EXPECT_EQ(ctx.finishCodes, QList<StopCode>{StopCode::None});
    EXPECT_FALSE(ctx.state.place.pagesFellBack);
    EXPECT_EQ(site.searches, 2);
}

// The lines of the list of lost hits beside the run's output.
QStringList lostLines(FakeRunContext &ctx)
{
    ctx.state.output.lostHitsFile.close();
    QFile file(lostHitsPath(ctx.state.output.outputPath));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return fromAnsi(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// The hits read of a prefecture are checked against its hit count. A row
// the list shows again after it was done is not read twice; it stands for a
// hit the list did not show, so the list is read once more, done hits
// passing. Hits still missing then are counted with the lost hits.
TEST(ListPages, HitsAreCheckedAgainstTheHitCount)
{
    struct Case
    {
        const char *name;
        int readingsShort; // searches whose second page repeats hit 2 in place of hit 3
        QStringList rows;
        int lostHits;
    };
    const Case cases[] = {
        {"ARepeatedRowReadAgain", 1, QStringList{hitKey(1), hitKey(2), hitKey(4), hitKey(3)}, 0},
        {"StillMissing", 2, QStringList{hitKey(1), hitKey(2), hitKey(4)}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeRunContext ctx;
        const QBuffer *rows = attachRows(ctx);
        startLive(ctx, 2);
        Site site = todaysSite(4, [&c](int page, int size, int search) {
            return page == 2 && search <= c.readingsShort ? livePage({hitKey(2), hitKey(4)}, 3, 4, size, 2) : QString();
        });
        site.serve(ctx);

        EXPECT_EQ(ctx.finishCodes, QList<StopCode>{StopCode::None});
        EXPECT_EQ(rowKeys(rows), c.rows);
        EXPECT_EQ(site.officesAsked, c.rows) << "no broker read twice";
        EXPECT_EQ(site.searches, 2);
        EXPECT_EQ(ctx.state.output.lostHits, c.lostHits);
        const QStringList lost = lostLines(ctx);
        if (c.lostHits == 0) {
            EXPECT_TRUE(lost.isEmpty());
            continue;
        }
        ASSERT_EQ(lost.size(), 2);
        EXPECT_EQ(lost.at(1),
                  QStringLiteral("\"東京都\",\"\",\"\",\"\",\"一覧に表示されませんでした（1件：一覧を2回読んで"
                                 "も、検索結果の4件より少なかったため）\""));
    }
}

// Another office of one name, at another address, on a later page is a hit
// of its own, not a row shown again.
TEST(ListPages, AnotherOfficeOfOneNameOnALaterPageIsRead)
{
    FakeRunContext ctx;
    const QBuffer *rows = attachRows(ctx);
    startLive(ctx, 2);
    Site site = todaysSite(4, [](int page, int size, int) {
        return page == 2 ? livePage({hitKey(1), hitKey(4)}, 3, 4, size, 2)
                               .replace(QStringLiteral("新宿１－２－３"), QStringLiteral("西新宿１－１"))
                         : QString();
    });
    site.serve(ctx);

    EXPECT_EQ(ctx.finishCodes, QList<StopCode>{StopCode::None});
    EXPECT_EQ(rowKeys(rows), (QStringList{hitKey(1), hitKey(2), hitKey(1), hitKey(4)}));
    EXPECT_EQ(site.searches, 1) << "the list added up";
    EXPECT_EQ(ctx.state.output.lostHits, 0);
}

} // namespace
