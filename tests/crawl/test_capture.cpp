/*
 * Checks how a completed navigation leads to a capture of the page, and how the captured text
 * moves the crawl on. Each test sets up a fake run, plays the browser's part by completing
 * navigations or delivering script results, then reads back what the run did: scripts,
 * navigations, pauses, finish codes and state. Browser 1 serves the search form and the result
 * list, browser 2 the office and overview pages; an event from the browser that does not belong to
 * the current state moves nothing on. A result counts as a page only if a capture was asked for.
 */
#include "CrawlPages.h"
#include "FakeRunContext.h"

#include "crawl/SearchPageDriver.h"

#include <gtest/gtest.h>

namespace {

// Compared as a whole string with the scripts the browsers were given, so it must match the
// crawler's own script exactly. encodeURI turns quotes, angle brackets, percent signs and line
// breaks into percent escapes, so a genuine capture holds none of them bare.
const QString Capture = QStringLiteral("encodeURI(document.documentElement.outerHTML)");

// Covers the first half of a capture: which browser, in which state, is given the script once its
// navigation completes, and when a pending stop ends the run instead.
TEST(Capture, NavigationCompleted)
{
    using S = CrawlState;
    struct Case
    {
        const char *name;
        // 1 picks browser 1; any other value picks browser 2.
        int browser;
        CrawlState state;
        StopCode stopCode;
        // The complete list of finish codes expected. Empty means the run goes on, and a second
        // finish would fail the case too.
        QList<StopCode> finish;
        int capturedBy; // 0: no capture script
    };
    const Case cases[] = {
        {"Browser1SearchPage", 1, S::SearchPage, StopCode::None, {}, 1},
        {"Browser1ResultPage", 1, S::ResultPage, StopCode::None, {}, 1},
        {"Browser1InOfficeState", 1, S::OfficePage, StopCode::None, {}, 0},
        {"Browser1InOverviewState", 1, S::OverviewPage, StopCode::None, {}, 0},
        {"Browser1Stopped", 1, S::Stopped, StopCode::None, {}, 0},
        {"Browser2OfficePage", 2, S::OfficePage, StopCode::None, {}, 2},
        {"Browser2OverviewPage", 2, S::OverviewPage, StopCode::None, {}, 2},
        {"Browser2InSearchState", 2, S::SearchPage, StopCode::None, {}, 0},
        {"Browser2InResultState", 2, S::ResultPage, StopCode::None, {}, 0},
        {"Browser2Stopped", 2, S::Stopped, StopCode::None, {}, 0},
        // A stop request ends the run at the next completed navigation,
        // whatever the page and browser, even after the run has ended.
        {"CancelBrowser1SearchPage", 1, S::SearchPage, StopCode::Cancel, {StopCode::Cancel}, 0},
        {"CancelBrowser1ResultPage", 1, S::ResultPage, StopCode::Cancel, {StopCode::Cancel}, 0},
        {"CancelBrowser2InResultState", 2, S::ResultPage, StopCode::Cancel, {StopCode::Cancel}, 0},
        {"WindowClosingBrowser2OfficePage", 2, S::OfficePage, StopCode::WindowClosing, {StopCode::WindowClosing}, 0},
        {"CancelBrowser2OverviewPage", 2, S::OverviewPage, StopCode::Cancel, {StopCode::Cancel}, 0},
        {"CancelAfterTheRunEnded", 1, S::Stopped, StopCode::Cancel, {StopCode::Cancel}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new context for each case, since scripts and finish codes pile up in it.
        FakeRunContext ctx;
        ctx.state.crawlState = c.state;
        // Must be set before the navigation completes, because that is the moment the stop takes
        // effect.
        ctx.state.stopCode = c.stopCode;

        (c.browser == 1 ? ctx.browser1 : ctx.browser2).completeNavigation();

        EXPECT_EQ(ctx.finishCodes, c.finish);
        // Both browsers are compared in each case, so a capture sent to the wrong one fails as
        // well as a missing one.
        EXPECT_EQ(ctx.browser1.scripts, c.capturedBy == 1 ? QStringList{Capture} : QStringList{});
        EXPECT_EQ(ctx.browser2.scripts, c.capturedBy == 2 ? QStringList{Capture} : QStringList{});
    }
}

enum class Expect { Nothing, FormFilled, ResultRead, OfficeRead, OverviewRead };

// Gives the state enough data for any of the four pages to be read: one area, one key and that
// key's hit. It does not mark a capture as asked for; the caller does that or completes a
// navigation.
void prepare(FakeRunContext &ctx, CrawlState state)
{
    ctx.state.crawlState = state;
    ctx.state.place.list.requestedResultPage = 1;
    // With a single area and a single key, reading the overview page leaves nothing to do, so the
    // run finishes with StopCode::None.
    ctx.state.place.areaQueue = QStringList{QStringLiteral("12")};
    // Reading the result list must leave two keys here, 13012345 and 13054321, so a queue left as
    // it was cannot pass.
    ctx.state.place.licenseQueue = QStringList{QStringLiteral("13012345")};
    // The office name is the one the office page of these tests is built with, so the hit's office
    // is found there.
    ctx.state.place.hitSummaries = {HitSummary{QStringLiteral("東京都知事"), QStringLiteral("本店"), std::nullopt}};
    ctx.state.place.list.detailCount = 6; // no page copies
}

// Covers the second half: the capture is marked as asked for by hand, without a navigation, so the
// script lists start empty and hold only what the result brought about.
TEST(Capture, ScriptResultsGoToTheStepOfTheState)
{
    using S = CrawlState;
    const QString searchPage = ScriptedBrowser::captureOf(CrawlPages::searchPage());
    const QString resultPage = ScriptedBrowser::captureOf(CrawlPages::resultPage());
    const QString officePage = ScriptedBrowser::captureOf(CrawlPages::officePage(QStringLiteral("本店")));
    const QString overviewPage = ScriptedBrowser::captureOf(CrawlPages::overviewPage(true));
    // Not a possible capture: it has bare quotes, angle brackets and line breaks, and %zz is no
    // valid percent escape.
    const QString undecodable = QStringLiteral("\"<html lang=\n\"ja\">%zz\n</html>\"");
    const QString null = QStringLiteral("null");
    struct Case
    {
        const char *name;
        int browser;
        CrawlState state;
        QString result;
        Expect expect;
        bool captureAsked = true; // the browser's navigation completed and the capture script runs
    };
    const Case cases[] = {
        {"SearchPage", 1, S::SearchPage, searchPage, Expect::FormFilled},
        {"SearchPageNotDecoded", 1, S::SearchPage, undecodable, Expect::Nothing},
        {"ResultPage", 1, S::ResultPage, resultPage, Expect::ResultRead},
        {"OfficePage", 2, S::OfficePage, officePage, Expect::OfficeRead},
        {"OverviewPage", 2, S::OverviewPage, overviewPage, Expect::OverviewRead},
        {"Browser1InOfficeState", 1, S::OfficePage, officePage, Expect::Nothing},
        {"Browser1InOverviewState", 1, S::OverviewPage, overviewPage, Expect::Nothing},
        {"Browser1Stopped", 1, S::Stopped, resultPage, Expect::Nothing},
        {"Browser2InSearchState", 2, S::SearchPage, resultPage, Expect::Nothing},
        {"Browser2InResultState", 2, S::ResultPage, resultPage, Expect::Nothing},
        {"Browser2Stopped", 2, S::Stopped, officePage, Expect::Nothing},
        {"NullSearchPage", 1, S::SearchPage, null, Expect::Nothing},
        {"EmptySearchPage", 1, S::SearchPage, QString(), Expect::Nothing},
        {"NullResultPage", 1, S::ResultPage, null, Expect::Nothing},
        {"NullOfficePage", 2, S::OfficePage, null, Expect::Nothing},
        {"EmptyOverviewPage", 2, S::OverviewPage, QString(), Expect::Nothing},
        {"UndecodableResultPage", 1, S::ResultPage, undecodable, Expect::Nothing},
        {"UndecodableOfficePage", 2, S::OfficePage, undecodable, Expect::Nothing},
        {"UndecodableOverviewPage", 2, S::OverviewPage, undecodable, Expect::Nothing},
        // A result that no capture of the browser's present page asked for
        // comes from a request that was given up.
        {"SearchPageNoCapture", 1, S::SearchPage, searchPage, Expect::Nothing, false},
        {"ResultPageNoCapture", 1, S::ResultPage, resultPage, Expect::Nothing, false},
        {"OfficePageNoCapture", 2, S::OfficePage, officePage, Expect::Nothing, false},
        {"OverviewPageNoCapture", 2, S::OverviewPage, overviewPage, Expect::Nothing, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeRunContext ctx;
        prepare(ctx, c.state);
        (c.browser == 1 ? ctx.state.browser1Wait : ctx.state.browser2Wait).capturing = c.captureAsked;

        (c.browser == 1 ? ctx.browser1 : ctx.browser2).deliverScriptResult(c.result);

        const QString base = QStringLiteral("https://site.test/ZIZORO/");
        switch (c.expect) {
        case Expect::Nothing:
            EXPECT_EQ(ctx.state.crawlState, c.state);
            // Not even the capture script is expected, as no navigation was completed here.
            EXPECT_TRUE(ctx.browser1.scripts.isEmpty());
            EXPECT_TRUE(ctx.browser1.navigations.isEmpty());
            EXPECT_TRUE(ctx.browser2.navigations.isEmpty());
            EXPECT_TRUE(ctx.pausedAfterScripts.isEmpty());
            EXPECT_TRUE(ctx.finishCodes.isEmpty());
            break;
        case Expect::FormFilled:
            // The state moves on when the search is sent, not when the list arrives, so the next
            // page browser 1 completes is captured as a result page.
            EXPECT_EQ(ctx.state.crawlState, S::ResultPage);
            // last() needs a non-empty list, so this has to stop the test.
            ASSERT_FALSE(ctx.browser1.scripts.isEmpty());
            EXPECT_EQ(ctx.browser1.scripts.last(), searchButtonScript());
            break;
        case Expect::ResultRead:
            EXPECT_EQ(ctx.state.place.licenseQueue,
                      (QStringList{QStringLiteral("13012345"), QStringLiteral("13054321")}));
            EXPECT_EQ(ctx.state.place.hitCount, 2);
            // Browser 1 stays on the list while browser 2 is sent to the office page of the first
            // key.
            EXPECT_EQ(ctx.browser2.navigations,
                      QStringList{base + QStringLiteral("tkJimusyo.do?sv_licenseNo=13012345")});
            break;
        case Expect::OfficeRead:
            EXPECT_TRUE(ctx.state.place.officeRows);
            EXPECT_EQ(ctx.browser2.navigations, QStringList{base + QStringLiteral("tkGaiyo.do?sv_licenseNo=13012345")});
            break;
        case Expect::OverviewRead:
            // The row is written only at the overview page, the second of the broker's two pages.
            EXPECT_EQ(ctx.state.output.rowsWritten, 1);
            EXPECT_EQ(ctx.finishCodes, QList<StopCode>{StopCode::None}); // the only key of the only prefecture
            break;
        }
    }
}

TEST(Capture, EchoHoldingAQuoteIsNotTakenForAPage)
{
    // A trade name with a double quote echoes back as JSON with escapes; read
    // as a page it would split into lines without hits and end the run.
    FakeRunContext ctx;
    prepare(ctx, CrawlState::ResultPage);

    // Once the C++ escapes are resolved, the text still has a backslash before each inner quote,
    // as JSON writes them.
    ctx.browser1.deliverScriptResult(QStringLiteral("\"株式会社\\\"テスト\\\"不動産\""));

    EXPECT_TRUE(ctx.finishCodes.isEmpty());
    EXPECT_EQ(ctx.state.stopCode, StopCode::None);
    EXPECT_EQ(ctx.state.crawlState, CrawlState::ResultPage);
}

TEST(Capture, AResultOutOfTurnDoesNotTakeTheSlotOfTheCapture)
{
    // The list's navigation has completed and its capture runs; the echo of a
    // form value and the page change's answer come late, before it.
    FakeRunContext ctx;
    prepare(ctx, CrawlState::ResultPage);
    ctx.browser1.completeNavigation();
    // None of these is a page: a form value, a bare true, an encoded <b> that decodes to markup
    // but no document, and an <html> whose bare < encodeURI would have written as %3C.
    for (const char *late : {"\"50\"", "true", "\"%3Cb%3E\"", "\"\u003Chtml>\""})
        ctx.browser1.deliverScriptResult(QString::fromUtf8(late));
    EXPECT_TRUE(ctx.browser2.navigations.isEmpty());

    // The capture is still awaited after the four strays, so this result is read and browser 2's
    // turn begins.
    ctx.browser1.deliverScriptResult(ScriptedBrowser::captureOf(CrawlPages::resultPage()));

    EXPECT_EQ(ctx.state.place.licenseQueue.size(), 2);
    EXPECT_EQ(ctx.state.crawlState, CrawlState::OfficePage);
}

TEST(Capture, SomethingElseInPlaceOfTheSearchFormIsSearchedAgain)
{
    // Both pages decode without trouble, so only their content tells them from the search form.
    const QString rejected = QStringLiteral(
        "<html><head><title>Request Rejected</title></head><body>The requested URL was rejected. Please consult with "
        "your administrator.<br><br>Your support ID is: 9876543210<br><br><a href='javascript:history.back();'>[Go "
        "Back]</a></body></html>");
    const QString crowded = QStringLiteral("<html lang=\"ja\"><body><p>ただいま混み合っています。</p></body></html>");
    struct Case
    {
        const char *name;
        QString page;
    };
    const Case cases[] = {
        {"RequestRejected", rejected},
        {"Crowded", crowded},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeRunContext ctx;
        prepare(ctx, CrawlState::SearchPage);
        ctx.browser1.completeNavigation();

        ctx.browser1.deliverScriptResult(ScriptedBrowser::captureOf(c.page));

        // Paced like every request, then the search page once more.
        EXPECT_EQ(ctx.pausedAfterScripts, QList<int>{1});
        // The one script is the capture from the completed navigation above.
        EXPECT_EQ(ctx.browser1.scripts, QStringList{Capture}) << "no form script ran";
        EXPECT_EQ(ctx.browser1.navigations, QStringList{QStringLiteral("https://site.test/ZIZORO/zizoroKensaku.do")});
        EXPECT_EQ(ctx.state.health.searchRetryCount, 1);
        // Staying in this state lets the reloaded search page be captured when its navigation
        // completes.
        EXPECT_EQ(ctx.state.crawlState, CrawlState::SearchPage);
    }
}

} // namespace
