/*
 * Feeds captured result lists to the crawler and checks what it stores and where it goes next. For
 * the list tests, prepare puts a fake run in the state that follows a sent search; a test then
 * calls parseResultList for the reading alone or deliverCapture for the whole reaction. Reading
 * fills two lists that share their indexes, the keys and the hit summaries, and takes the hit
 * count from the page. With hits, browser 2 opens the first broker's office page. Without them,
 * the run turns to the next prefecture, searches again or ends.
 */
#include "FakeRunContext.h"

#include "crawl/ResultList.h"
#include "crawl/StatusLine.h"

#include <gtest/gtest.h>

namespace {

// Empty lines and white space at the line ends are kept, so an index into the result is the line's
// position in the literal, counted from 0. HitCount relies on this when it removes a line by its
// index.
QStringList pageLines(const char *text)
{
    return QString::fromUtf8(text).split(QLatin1Char('\n'));
}

// Two hits in the site's row layout: No., authority, number, the name with
// the detail link, representative, office name, address.
const char *const TwoHits = R"PAGE(<html lang=
ja">
<body>
<div class="result clr">
  検索結果：1,234件
</div>
<table>
<tr>
<td>1</td>
  <td>東京都知事</td>	
<td>(3)第012345号</td>
  <td class="name"><a href="javascript:js_ShowDetail('13012345')">株式会社テスト</a></td>
<td>山田　太郎</td>
   <td><a href="#">本店, 新宿</a></td>  
<td>東京都新宿区</td>
</tr>
<tr>
<td>2</td>
<td>国土交通大臣</td>
<td>(1)第000001号</td>
<td><a href="javascript:js_ShowDetail('00000001')">テスト&amp;商事</a></td>
<td>佐藤</td>
<td>大阪支店</td>
<td>大阪府</td>
</tr>
</table>
</body>
</html>)PAGE";

// The keys, summary, queue index, retry count and office rows are leftovers of an earlier list.
// They differ from what a new list stores, so a test can tell a field that was replaced or cleared
// from one that was never touched.
void prepare(FakeRunContext &ctx)
{
    // The search form has just been sent.
    ctx.state.crawlState = CrawlState::ResultPage;
    ctx.state.place.list.requestedResultPage = 1;
    // With two prefectures queued, areaIndex 0 has a successor and areaIndex 1 is the last.
    // PageWithoutHits needs both situations.
    ctx.state.place.areaQueue = QStringList{QStringLiteral("12"), QStringLiteral("13")};
    ctx.state.place.areaName = QStringLiteral("東京都");
    ctx.state.place.licenseQueue = QStringList{QStringLiteral("old")};
    ctx.state.place.hitSummaries = {HitSummary{QStringLiteral("old"), QStringLiteral("old"), std::nullopt}};
    ctx.state.place.queueIndex = 4;
    ctx.state.health.retryCount = 2;
    ctx.state.place.officeRows = ListedOffice{QStringLiteral("x"), false, {}, {}, QStringLiteral("y")};
}

// A summary joins the cells two lines before and two lines after the link's line, here the
// authority and the office name. Tags inside a cell are dropped, but the comma in 本店, 新宿 stays, so
// the joined text can't be split at its commas again.
TEST(ResultList, TwoHitsStartTheFirstBroker)
{
    FakeRunContext ctx;
    prepare(ctx);

    deliverCapture(ctx, pageLines(TwoHits));

    EXPECT_EQ(ctx.state.place.licenseQueue, (QStringList{QStringLiteral("13012345"), QStringLiteral("00000001")}));
    EXPECT_EQ(summaryTexts(ctx.state.place.hitSummaries),
              (QStringList{QStringLiteral("東京都知事,本店, 新宿"), QStringLiteral("国土交通大臣,大阪支店")}));
    // The count is the site's own figure, 1,234 without its comma, and not the two rows found on
    // this page.
    EXPECT_EQ(ctx.state.place.hitCount, 1234);
    // queueIndex counts from 0 within the queued keys, while detailCount is the position shown in
    // the status line and counts from 1. The first broker therefore has 0 and 1.
    EXPECT_EQ(ctx.state.place.queueIndex, 0);
    EXPECT_EQ(ctx.state.place.list.detailCount, 1);
    EXPECT_EQ(ctx.state.health.retryCount, 0);
    EXPECT_FALSE(ctx.state.place.officeRows);
    EXPECT_EQ(ctx.state.crawlState, CrawlState::OfficePage);
    EXPECT_EQ(ctx.window.statusHistory, QStringList{QStringLiteral("東京都 宅建業者情報 : 1/1234件 取得中...")});
    EXPECT_EQ(ctx.browser2.navigations,
              QStringList{QStringLiteral("https://site.test/ZIZORO/tkJimusyo.do?sv_licenseNo=13012345")});
    EXPECT_EQ(ctx.pausedAfterScripts.size(), 1);
    EXPECT_TRUE(ctx.finishCodes.isEmpty());
}

// A page of plain cells with one detail link at index linkAt and the given
// number of lines after it.
QStringList pageWithLinkAt(int linkAt, int linesAfter, const QString &link)
{
    QStringList lines;
    // Each filler line is named after its distance from the link, so "above 2" is two lines before
    // it wherever the link stands. With linkAt 6, the lines at 0 to 5 read above 6 down to above
    // 1.
    for (int i = 0; i < linkAt; ++i)
        lines << QStringLiteral("<td>above %1</td>").arg(linkAt - i);
    lines << link;
    for (int i = 1; i <= linesAfter; ++i)
        lines << QStringLiteral("<td>below %1</td>").arg(i);
    return lines;
}

// A link counts only from index 3 on and with at least two lines after it. Index2 gives nothing
// although "above 2" exists there, and OneLineAfter gives nothing because "below 2", the office
// cell, is missing. The cases from Indented on vary the text of the line: blanks before the tag
// are allowed, but a tag in capitals, a key without quotes or a missing closing parenthesis makes
// the link count for nothing.
TEST(ResultList, DetailLinksAtTheEdgesAndCutOff)
{
    const char *plain = "<td><a href=\"javascript:js_ShowDetail('ABC123')\">x</a></td>";
    struct Case
    {
        const char *name;
        int linkAt;
        int linesAfter;
        const char *link;
        // An empty list means that the link is skipped. A list with one empty string means a hit
        // whose key is empty, which is queued all the same.
        QStringList keys;
    };
    const Case cases[] = {
        {"Index0", 0, 2, plain, {}},
        {"Index1", 1, 2, plain, {}},
        {"Index2", 2, 2, plain, {}},
        {"Index3", 3, 2, plain, {QStringLiteral("ABC123")}},
        {"OneLineAfter", 3, 1, plain, {}},
        {"DeepInThePage", 6, 4, plain, {QStringLiteral("ABC123")}},
        {"Indented", 3, 2, "  \t<td>js_ShowDetail('ABC123')</td>", {QStringLiteral("ABC123")}},
        {"UpperCaseTag", 3, 2, "<TD>js_ShowDetail('ABC123')</TD>", {}},
        {"NoQuoteParen", 3, 2, "<td>js_ShowDetail(ABC123)</td>", {}},
        {"NoClosingParen", 3, 2, "<td>js_ShowDetail('ABC123'</td>", {}},
        {"EmptyKey", 3, 2, "<td>js_ShowDetail('')</td>", {QString()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeRunContext ctx;
        prepare(ctx);

        parseResultList(ctx, CapturedPage(pageWithLinkAt(c.linkAt, c.linesAfter, QString::fromUtf8(c.link))));

        // In the cases without a key this also shows that the key left by prepare is gone.
        EXPECT_EQ(ctx.state.place.licenseQueue, c.keys);
        // The two lists must have the same length. The assertion also leaves the test before
        // first() could be called on an empty list.
        ASSERT_EQ(ctx.state.place.hitSummaries.size(), c.keys.size());
        if (!c.keys.isEmpty()) {
            EXPECT_EQ(summaryTexts(ctx.state.place.hitSummaries).first(), QStringLiteral("above 2,below 2"));
        }
    }
}

TEST(ResultList, CutOffLinksKeepTheListsAligned)
{
    FakeRunContext ctx;
    prepare(ctx);
    const QStringList lines = {
        QStringLiteral("<td>1</td>"),  QStringLiteral("<td>A1</td>"),
        QStringLiteral("<td>N1</td>"), QStringLiteral("<td>js_ShowDetail(broken</td>"),
        QStringLiteral("<td>R1</td>"), QStringLiteral("<td>O1</td>"),
        QStringLiteral("<td>2</td>"),  QStringLiteral("<td>A2</td>"),
        QStringLiteral("<td>N2</td>"), QStringLiteral("<td>js_ShowDetail('K2')</td>"),
        QStringLiteral("<td>R2</td>"), QStringLiteral("<td>O2</td>"),
    };

    parseResultList(ctx, CapturedPage(lines));

    EXPECT_EQ(ctx.state.place.licenseQueue, QStringList{QStringLiteral("K2")});
    EXPECT_EQ(summaryTexts(ctx.state.place.hitSummaries), QStringList{QStringLiteral("A2,O2")});
}

// The figure is read behind the label, so the 192 in a style attribute before it does no harm.
// Zero stands for no count yet: a figure that can't be read leaves it at 0 and a later line may
// still fill it, whereas a count already set is kept, as 7 is in AlreadySet. The largest figure
// accepted is 9,999,999; one more reads as 0.
TEST(ResultList, HitCount)
{
    struct Case
    {
        const char *name;
        QStringList countLines; // the line after each hit-count line
        int before;
        int expected;
    };
    const Case cases[] = {
        {"FigureWithComma", {QStringLiteral("検索結果：1,234件")}, 0, 1234},
        {"AlreadySet", {QStringLiteral("検索結果：1,234件")}, 7, 7},
        {"TextBeforeTheLabel", {QStringLiteral("全国 検索結果：56件")}, 0, 56},
        {"NotANumber", {QStringLiteral("検索結果：多数")}, 0, 0},
        {"ALaterLineStillCounts", {QStringLiteral("検索結果：--件"), QStringLiteral("検索結果：12件")}, 0, 12},
        {"TheFirstFigureStays", {QStringLiteral("検索結果：3件"), QStringLiteral("検索結果：12件")}, 0, 3},
        {"The2026Paragraph",
         {QStringLiteral("<p style=\"float : left ; line-height : 1 ; width : 192px ;\">検索結果：26906件")},
         0,
         26906},
        // Figures no real list shows read as no count.
        {"TheLargestInt", {QStringLiteral("検索結果：2,147,483,647件")}, 0, 0},
        {"TheSmallestInt", {QStringLiteral("検索結果：-2,147,483,648件")}, 0, 0},
        {"BeyondA64BitNumber", {QStringLiteral("検索結果：99999999999999999999件")}, 0, 0},
        {"TheLargestCount", {QStringLiteral("検索結果：9,999,999件")}, 0, 9999999},
        {"AboveTheLargestCount", {QStringLiteral("検索結果：10,000,000件")}, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeRunContext ctx;
        prepare(ctx);
        ctx.state.place.hitCount = c.before;
        QStringList lines = pageLines(TwoHits);
        for (const QString &figure : c.countLines)
            lines << QStringLiteral("<div class=\"result clr\">") << figure;
        // A hit-count line on the last line has no figure to read.
        lines << QStringLiteral("<div class=\"result clr\">");
        // Index 4 holds 1,234件. If it stayed, it would be the first figure found, and the cases
        // that start at 0 would all come out as 1234. The lines added above lie behind it, so the
        // index still fits. The page's first hit-count line is now followed by a closing tag,
        // which must not count as a figure.
        lines.removeAt(4); // the page's own figure

        parseResultList(ctx, CapturedPage(lines));

        EXPECT_EQ(ctx.state.place.hitCount, c.expected);
    }
}

// A list that comes after a stop was asked for ends the run at once, unread.
TEST(ResultList, AStopRequestEndsTheRunWithoutReadingTheList)
{
    struct Case
    {
        const char *name;
        QStringList lines;
        StopCode stopCode;
    };
    const Case cases[] = {
        {"CancelRequested", pageLines(TwoHits), StopCode::Cancel},
        {"WindowClosing", pageLines(TwoHits), StopCode::WindowClosing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeRunContext ctx;
        prepare(ctx);
        // The code is set before the page is delivered, as when a stop is asked for while the list
        // is still loading.
        ctx.state.stopCode = c.stopCode;

        deliverCapture(ctx, c.lines);

        // The delivered page has two rows and a figure of 1,234. Leftovers that survive and a
        // count that stays 0 show that none of it was read.
        EXPECT_EQ(ctx.state.place.licenseQueue, QStringList{QStringLiteral("old")});
        EXPECT_EQ(summaryTexts(ctx.state.place.hitSummaries), QStringList{QStringLiteral("old,old")});
        EXPECT_EQ(ctx.state.place.queueIndex, 4);
        EXPECT_EQ(ctx.state.place.hitCount, 0);
        EXPECT_EQ(ctx.state.stopCode, c.stopCode);
        EXPECT_TRUE(ctx.pausedAfterScripts.isEmpty());
        // The run ends exactly once, with the code that was already set and not with one derived
        // from the page.
        EXPECT_EQ(ctx.finishCodes, QList<StopCode>{c.stopCode});
        EXPECT_TRUE(ctx.browser2.navigations.isEmpty());
    }
}

// A page can have three outcomes here. If it states that there are no hits, by a figure of 0 or by
// its message, the prefecture is done: areaIndex goes from 0 to 1 and the search page is loaded,
// or after the last prefecture the run ends with None. Other pages without hits keep areaIndex and
// load the search page again as long as fewer than two reloads were made. After two, the run ends
// with a code for the cause.
TEST(ResultList, PageWithoutHits)
{
    struct Case
    {
        const char *name;
        const char *page;
        int areaIndex;          // of two queued prefectures
        int searchRetries;      // reloads already made for this page
        QList<StopCode> finish; // finishRun calls
        int searchPageLoads;    // navigations of browser 1
        int areaAfter;          // areaIndex afterwards
    };
    const char *zeroHits = "<html lang=\n\"ja\">\n<div class=\"result clr\">\n検索結果：0件\n</div>\n</html>";
    const char *noCount = "<html lang=\n\"ja\">\n<p>システムエラーが発生しました</p>\n</html>";
    // The label is there but no number follows it. This must not be taken for zero hits, or the
    // prefecture would be passed over.
    const char *unreadable = "<html lang=\n\"ja\">\n<div class=\"result clr\">\n検索結果：?件\n</div>\n</html>";
    // Five hits are announced but no row has a detail link. Going on to the next prefecture would
    // lose them, so the search is repeated.
    const char *countButNoLinks = "<html lang=\n\"ja\">\n<div class=\"result clr\">\n検索結果：5件\n</div>\n</html>";
    // The site's answer when nothing matches: its search form again, with a message.
    const char *noData = "<html lang=\n\"ja\">\n<form>\n<select id=\"kenCode\"></select>\n</form>\n"
                         "<div id=\"messageText\">該当するデータが存在しません。</div>\n</html>";
    // A long-idle session is sent back to the form, without the message.
    const char *formAgain = "<html lang=\n\"ja\">\n<form>\n<select id=\"kenCode\"></select>\n</form>\n</html>";
    // The firewall writes its whole page on one line.
    const char *oneLine = "<html><head><title>Request Rejected</title></head><body>The requested URL was rejected."
                          "</body></html>";
    const char *rejected = "<html lang=\n\"ja\">\n<body>The requested URL was rejected. Please consult with your "
                           "administrator.<br><br>Your support ID is: 1234<br><br><a href='javascript:history.back();'>"
                           "[Go Back]</a></body>\n</html>";
    const Case cases[] = {
        {"ZeroHitsNextPrefecture", zeroHits, 0, 0, {}, 1, 1},
        {"ZeroHitsLastPrefecture", zeroHits, 1, 0, {StopCode::None}, 0, 1},
        // Anything else without hits is searched again, twice, then the run
        // ends: as a site that changed its list when no attempt failed
        // otherwise, as a site that cannot be reached after its refusals.
        {"NoHitCountLine", noCount, 0, 0, {}, 1, 0},
        {"NoHitCountLineReloadedOnce", noCount, 0, 1, {}, 1, 0},
        {"NoHitCountLineReloadedTwice", noCount, 0, 2, {StopCode::SiteChanged}, 0, 0},
        {"FigureUnreadable", unreadable, 1, 0, {}, 1, 1},
        {"FigureUnreadableReloadedTwice", unreadable, 1, 2, {StopCode::SiteChanged}, 0, 1},
        {"FigureWithoutLinks", countButNoLinks, 0, 0, {}, 1, 0},
        {"FigureWithoutLinksReloadedTwice", countButNoLinks, 0, 2, {StopCode::SiteChanged}, 0, 0},
        {"NoDataMatchesNextPrefecture", noData, 0, 0, {}, 1, 1},
        {"NoDataMatchesLastPrefecture", noData, 1, 0, {StopCode::None}, 0, 1},
        {"TheFormWithoutTheMessage", formAgain, 0, 0, {}, 1, 0},
        {"TheFirewallsRefusal", rejected, 0, 1, {}, 1, 0},
        {"APageOfOneLine", oneLine, 1, 0, {}, 1, 1},
        {"TheFirewallsRefusalReloadedTwice", rejected, 0, 2, {StopCode::SiteUnreachable}, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeRunContext ctx;
        prepare(ctx);
        ctx.state.place.areaIndex = c.areaIndex;
        ctx.state.health.searchRetryCount = c.searchRetries;
        // No waits for the busy site: reloads used up end the run.
        ctx.state.busyWaits.clear();
        ctx.state.output.rowsWritten = true;

        deliverCapture(ctx, pageLines(c.page));

        EXPECT_EQ(ctx.finishCodes, c.finish);
        // value(0, None) yields None for an empty list, so a run that goes on must have no stop
        // code. A run that ends normally after the last prefecture has None as well.
        EXPECT_EQ(ctx.state.stopCode, c.finish.value(0, StopCode::None));
        EXPECT_EQ(ctx.browser1.navigations.size(), c.searchPageLoads);
        // The old key must go even though the page brings no new one, or a broker of the earlier
        // list would remain in the queue.
        EXPECT_TRUE(ctx.state.place.licenseQueue.isEmpty());
        EXPECT_TRUE(ctx.browser2.navigations.isEmpty());
        EXPECT_EQ(ctx.state.place.areaIndex, c.areaAfter);
        // The search page is awaited both for the next prefecture and for a repeated search;
        // areaIndex tells the two apart.
        EXPECT_EQ(ctx.state.crawlState, c.finish.isEmpty() ? CrawlState::SearchPage : CrawlState::Stopped);
    }
}

// showProgress is called directly, with just the area name, the position and the count set. The
// text then has no estimate of the time left at its end.
TEST(ResultList, StatusLine)
{
    FakeRunContext ctx;
    ctx.state.place.areaName = QStringLiteral("東京都");
    ctx.state.place.list.detailCount = 3;
    ctx.state.place.hitCount = 120;

    showProgress(ctx);

    EXPECT_EQ(ctx.window.status, QStringLiteral("東京都 宅建業者情報 : 3/120件 取得中..."));
}

} // namespace
