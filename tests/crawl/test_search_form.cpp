/*
 * Checks how the crawler fills in and sends the site's search form, and how it goes from one
 * prefecture to the next. The conditions come from the window and the prefecture from the queue
 * entry at areaIndex; they become scripts run in browser 1 in a fixed order, ending with the page
 * size, a pause and the click on the search button. After that the results of these scripts must
 * be ignored until the list has loaded. A finished prefecture leads back to the search page, or to
 * the end of the run after the last one.
 */
#include "CrawlPages.h"
#include "FakeRunContext.h"

#include "crawl/SearchPageDriver.h"

#include <gtest/gtest.h>

namespace {

const QString Click = searchButtonScript();
const QString Fifty = QStringLiteral("document.getElementById('dispCount').value='50'");

// The value is appended as it stands, so a case has to write it the way it appears inside the
// script's quotes, escapes included. Only the id goes through arg, which leaves a percent sign in
// the value alone.
QString set(const char *id, const QString &value)
{
    return QStringLiteral("document.getElementById('%1').value='").arg(QLatin1String(id)) + value + QLatin1Char('\'');
}

QString click(const char *id)
{
    return QStringLiteral("document.getElementById('%1').click()").arg(QLatin1String(id));
}

// The defaults leave every condition unset, so a case names only what it tests. An unset condition
// produces no script of its own.
SearchConditions conditions(const QString &name, bool kana = false, int licenseIndex = 0,
                            const QString &licenseText = QString(), int sortIndex = 0, const QString &from = QString(),
                            const QString &to = QString())
{
    SearchConditions c;
    c.name = name;
    c.kana = kana;
    c.licenseIndex = licenseIndex;
    c.licenseItemText = licenseText;
    c.sortIndex = sortIndex;
    c.numberFrom = from;
    c.numberTo = to;
    return c;
}

const QString Hokkaido = QStringLiteral("北海道");

// The name and the number range are trimmed, and a blank one counts as unset. The licence value
// comes from the digits at the start of the item's text and not from its index: index 15 with 13
// 東京都 gives 13. The sort index holds key and direction: index / 2 + 1 is the key and an odd index
// means descending, so 9 gives key 5 descending and 4 gives key 3. Key 1 and ascending order need
// no script.
TEST(SearchForm, ScriptsForConditions)
{
    struct Case
    {
        const char *name;
        SearchConditions conditions;
        QString areaEntry;
        // The order matters, since the whole list is compared: name, licence, number range, sort,
        // prefecture.
        QStringList expected; // the scripts before dispCount
        QString areaName;
    };
    const QString kenHokkaido = set("kenCode", QStringLiteral("01"));
    const Case cases[] = {
        {"NothingSet", conditions(QString()), QStringLiteral("0"), {kenHokkaido}, Hokkaido},
        {"BlankName", conditions(QStringLiteral(" \t \r\n")), QStringLiteral("0"), {kenHokkaido}, Hokkaido},
        {"KanjiNameClickedFirst",
         conditions(QStringLiteral(" テスト不動産 ")),
         QStringLiteral("0"),
         {click("rdoSelectKanji"), set("comNameKanjiOnly", QStringLiteral("テスト不動産")), kenHokkaido},
         Hokkaido},
        {"KanaNameOnly",
         conditions(QStringLiteral("テスト"), true),
         QStringLiteral("0"),
         {set("comNameKanaOnly", QStringLiteral("テスト")), kenHokkaido},
         Hokkaido},
        {"QuoteAndBackslash",
         conditions(QStringLiteral("O'Neil\\不動産"), true),
         QStringLiteral("0"),
         {set("comNameKanaOnly", QStringLiteral("O\\'Neil\\\\不動産")), kenHokkaido},
         Hokkaido},
        {"ScriptEndTag",
         conditions(QStringLiteral("a</script><script>b"), true),
         QStringLiteral("0"),
         {set("comNameKanaOnly", QStringLiteral("a\\x3C/script>\\x3Cscript>b")), kenHokkaido},
         Hokkaido},
        {"LineBreaksInside",
         conditions(QStringLiteral("a\r\nb\u2028c\u2029d\u0001e\u007f"), true),
         QStringLiteral("0"),
         {set("comNameKanaOnly", QStringLiteral("a\\r\\nb\\u2028c\\u2029d\\u0001e\\u007F")), kenHokkaido},
         Hokkaido},
        {"TrustCompanies",
         conditions(QString(), false, 1, QStringLiteral("信託会社等")),
         QStringLiteral("0"),
         {set("licenseNoKbn", QStringLiteral("-1")), kenHokkaido},
         Hokkaido},
        {"TokyoGovernor",
         conditions(QString(), false, 15, QStringLiteral("13 東京都")),
         QStringLiteral("0"),
         {set("licenseNoKbn", QStringLiteral("13")), kenHokkaido},
         Hokkaido},
        {"NemuroBureau",
         conditions(QString(), false, 63, QStringLiteral("64 北海道（根室）")),
         QStringLiteral("0"),
         {set("licenseNoKbn", QStringLiteral("64")), kenHokkaido},
         Hokkaido},
        {"NumberRange",
         conditions(QString(), false, 0, QString(), 0, QStringLiteral(" 000123 "), QStringLiteral("456")),
         QStringLiteral("0"),
         {set("licenseNoFrom", QStringLiteral("000123")), set("licenseNoTo", QStringLiteral("456")), kenHokkaido},
         Hokkaido},
        {"RangeEndOnly",
         conditions(QString(), false, 0, QString(), 0, QStringLiteral("  "), QStringLiteral("9")),
         QStringLiteral("0"),
         {set("licenseNoTo", QStringLiteral("9")), kenHokkaido},
         Hokkaido},
        {"Sort1DescendingOnly",
         conditions(QString(), false, 0, QString(), 1),
         QStringLiteral("0"),
         {click("rdoSelectKo"), kenHokkaido},
         Hokkaido},
        {"Sort2Key2",
         conditions(QString(), false, 0, QString(), 2),
         QStringLiteral("0"),
         {set("sortValue", QStringLiteral("2")), kenHokkaido},
         Hokkaido},
        {"Sort9Key5Descending",
         conditions(QString(), false, 0, QString(), 9),
         QStringLiteral("0"),
         {set("sortValue", QStringLiteral("5")), click("rdoSelectKo"), kenHokkaido},
         Hokkaido},
        {"SortNegative", conditions(QString(), false, 0, QString(), -1), QStringLiteral("0"), {kenHokkaido}, Hokkaido},
        {"Tokyo",
         conditions(QString()),
         QStringLiteral("12"),
         {set("kenCode", QStringLiteral("13"))},
         QStringLiteral("東京都")},
        {"Okinawa",
         conditions(QString()),
         QStringLiteral("46"),
         {set("kenCode", QStringLiteral("47"))},
         QStringLiteral("沖縄県")},
        {"NotANumber", conditions(QString()), QStringLiteral("x"), {}, QString()},
        {"EverythingInOrder",
         conditions(QStringLiteral("株式会社"), false, 3, QStringLiteral("01 北海道"), 4, QStringLiteral("1"),
                    QStringLiteral("2")),
         QStringLiteral("12"),
         {click("rdoSelectKanji"), set("comNameKanjiOnly", QStringLiteral("株式会社")),
          set("licenseNoKbn", QStringLiteral("01")), set("licenseNoFrom", QStringLiteral("1")),
          set("licenseNoTo", QStringLiteral("2")), set("sortValue", QStringLiteral("3")),
          set("kenCode", QStringLiteral("13"))},
         QStringLiteral("東京都")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeRunContext ctx;
        ctx.window.conditionsValue = c.conditions;
        // The entry under test is the second one, so a driver that took the first entry, not the
        // one at areaIndex, would fail. Entries count from 0 and the form's codes from 01, so 12
        // becomes 13 and 0 becomes 01.
        ctx.state.place.areaQueue = QStringList{QStringLiteral("5"), c.areaEntry};
        ctx.state.place.areaIndex = 1;
        // The old name must be replaced in each case. With an entry that isn't a number it becomes
        // empty, and no prefecture is set, but the form is still sent.
        ctx.state.place.areaName = QStringLiteral("old");
        ctx.state.crawlState = CrawlState::SearchPage;

        // The search page has come.
        deliverCapture(ctx, {CrawlPages::searchPage()});

        // Both scripts close every search, even one without conditions.
        const QStringList expected = c.expected + QStringList{Fifty, Click};
        EXPECT_EQ(ctx.browser1.scripts, expected);
        EXPECT_EQ(ctx.state.place.areaName, c.areaName);
        EXPECT_EQ(ctx.state.crawlState, CrawlState::ResultPage);
        // The pause lies between the last form value and the click.
        EXPECT_EQ(ctx.pausedAfterScripts, QList<int>{int(expected.size()) - 1});
        // The click sends the form, so browser 1 isn't told to navigate, and browser 2 takes no
        // part yet.
        EXPECT_TRUE(ctx.browser1.navigations.isEmpty());
        EXPECT_TRUE(ctx.browser2.scripts.isEmpty());
    }
}

// ResultPage is entered as soon as the button is clicked, while the form's scripts are still
// returning their values. Taking one of these for the list would look like a page without hits and
// start a needless reload.
TEST(SearchForm, ScriptResultsAfterTheFormChangeNothing)
{
    // The echoes of the form scripts arrive in ResultPage and must be ignored.
    FakeRunContext ctx;
    // The quote in the name makes its echo arrive escaped, which is the third value delivered
    // below.
    ctx.window.conditionsValue = conditions(QStringLiteral("a\"b"), true);
    ctx.state.place.areaQueue = QStringList{QStringLiteral("0")};
    ctx.state.crawlState = CrawlState::SearchPage;
    // The navigation has to complete first; the script result that follows it is then taken as the
    // captured page.
    ctx.browser1.completeNavigation();
    ctx.browser1.deliverScriptResult(ScriptedBrowser::captureOf(CrawlPages::searchPage()));
    ASSERT_EQ(ctx.state.crawlState, CrawlState::ResultPage);

    // These are script results in JSON form: null, a boolean, and strings with quotes, line
    // breaks, a percent sign or Japanese text. None of them may be mistaken for a page.
    for (const char *echo : {"null", "\"50\"", "\"a\\\"b\"", "\"テスト\"", "\"100%\"", "\"\\\"\\n\\\"\"", "true"})
        ctx.browser1.deliverScriptResult(QString::fromUtf8(echo));
    // Not even a value that reads like a page without hits: the list's
    // navigation has not completed yet.
    ctx.browser1.deliverScriptResult(
        ScriptedBrowser::captureOf(QStringLiteral("<html lang=\"ja\">\n<p>x</p>\n</html>")));

    EXPECT_TRUE(ctx.finishCodes.isEmpty());
    EXPECT_EQ(ctx.state.crawlState, CrawlState::ResultPage);
    EXPECT_EQ(ctx.state.stopCode, StopCode::None);
    EXPECT_EQ(ctx.pausedAfterScripts.size(), 1); // only the form's own pause
    EXPECT_TRUE(ctx.browser1.navigations.isEmpty());
}

// A search for the second of three prefectures, whose result list is awaited.
void awaitSecondList(FakeRunContext &ctx)
{
    ctx.state.place.areaQueue = QStringList{QStringLiteral("0"), QStringLiteral("12"), QStringLiteral("46")};
    ctx.state.place.areaIndex = 1;
    // The number left from the list before. StartsTheNextPrefecture checks that it goes back to 0,
    // as the next prefecture counts its hits anew.
    ctx.state.place.list.detailCount = 120;
    ctx.state.crawlState = CrawlState::ResultPage;
}

// The figure of 0 stands on the line after the hit-count line. It states that there are no hits,
// so the prefecture is finished at once and not searched again.
const QStringList NoHits = {QStringLiteral("<html lang=\"ja\">"), QStringLiteral("<div class=\"result clr\">"),
                            QStringLiteral("検索結果：0件"), QStringLiteral("</div></html>")};

// The progress value is areaIndex + 1: it is 2 while the second of three prefectures is searched
// and 3, the maximum, as soon as the third one starts. It therefore shows the prefecture in work,
// not the number completed.
TEST(AdvanceArea, StartsTheNextPrefecture)
{
    struct Case
    {
        const char *name;
        bool taskbar;
    };
    const Case cases[] = {
        {"WithTaskbar", true},
        {"WithoutTaskbar", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeRunContext ctx;
        awaitSecondList(ctx);
        ctx.state.taskbarProgress = c.taskbar;
        ctx.window.progressMaxValue = 3;
        ctx.window.progress = 2;
        ctx.window.taskbarValue = 2;

        deliverCapture(ctx, NoHits);

        EXPECT_EQ(ctx.state.place.areaIndex, 2);
        EXPECT_EQ(ctx.state.place.hitCount, 0);
        EXPECT_EQ(ctx.state.place.list.detailCount, 0);
        EXPECT_EQ(ctx.state.crawlState, CrawlState::SearchPage);
        EXPECT_EQ(ctx.window.progress, 3);
        // The taskbar follows the window's progress only when it is switched on. Otherwise it
        // keeps the 2 set above.
        EXPECT_EQ(ctx.window.taskbarValue, c.taskbar ? 3 : 2);
        EXPECT_EQ(ctx.browser1.navigations, QStringList{QStringLiteral("https://site.test/ZIZORO/zizoroKensaku.do")});
        EXPECT_TRUE(ctx.finishCodes.isEmpty());
    }
}

// The queue holds one hit on result page 1 of 1 and areaIndex points at the last of two
// prefectures, so nothing is left to move on to. With both reloads used up, an overview page
// without content is passed over and not loaded again, and the run ends. A stop code that was
// already set is handed on; otherwise the code is None.
TEST(AdvanceArea, EndsTheRunAfterTheLastPrefecture)
{
    struct Case
    {
        const char *name;
        StopCode stopCode;
    };
    const Case cases[] = {
        {"Completed", StopCode::None},
        {"Cancelled", StopCode::Cancel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeRunContext ctx;
        // The last hit of the last prefecture, its overview page reloaded
        // twice already.
        ctx.state.place.areaQueue = QStringList{QStringLiteral("0"), QStringLiteral("12")};
        ctx.state.place.areaIndex = 1;
        ctx.state.place.licenseQueue = QStringList{QStringLiteral("13000001")};
        ctx.state.place.hitSummaries = {HitSummary{QStringLiteral("東京都知事"), QStringLiteral("本店"), std::nullopt}};
        ctx.state.place.list.resultPage = 1;
        ctx.state.place.list.resultPageCount = 1;
        ctx.state.health.retryCount = 2;
        ctx.state.crawlState = CrawlState::OverviewPage;
        ctx.state.stopCode = c.stopCode;
        ctx.window.progress = 2;

        // Tells the crawler that a capture of browser 2 is under way, since no navigation
        // completes in this test. It has to be set before the result is delivered.
        ctx.state.browser2Wait.capturing = true;
        ctx.browser2.deliverScriptResult(ScriptedBrowser::captureOf(QStringLiteral("<html lang=\"ja\"></html>")));

        EXPECT_EQ(ctx.finishCodes, QList<StopCode>{c.stopCode});
        // Index and progress stay on the last prefecture. Raising areaIndex to 2 would point past
        // the end of the queue.
        EXPECT_EQ(ctx.state.place.areaIndex, 1);
        EXPECT_EQ(ctx.window.progress, 2);
        // Neither browser may be given another page once the run is over.
        EXPECT_TRUE(ctx.browser1.navigations.isEmpty());
        EXPECT_TRUE(ctx.browser2.navigations.isEmpty());
    }
}

} // namespace
