/*
 * Checks what a crawl does when a page it waits for is lost, because the time limit expires or the
 * load ends as failed. A fresh FakeRunContext is brought to one wait by reach(), the loss is
 * played on the browser concerned, and the requests added since are compared with the expected
 * ones. The first test covers the choice between a reload, a wait for the busy site and the end of
 * the run. The other two cover events that arrive after a request was given up: the end of the old
 * load must not be taken for the reload, while a failure of the reload itself must still count.
 */
#include "CrawlDriver.h"

#include <gtest/gtest.h>

namespace {

using CrawlPages::hitKey;

// Objects at namespace scope in one file are initialised in the order of their definitions, so
// Base has to stay above Search, which is built from it.
const QString Base = QStringLiteral("https://site.test/ZIZORO/");
const QString Search = Base + QStringLiteral("zizoroKensaku.do");

QString office(int hit)
{
    return Base + QStringLiteral("tkJimusyo.do?sv_licenseNo=") + hitKey(hit);
}

QString overview(int hit)
{
    return Base + QStringLiteral("tkGaiyo.do?sv_licenseNo=") + hitKey(hit);
}

// Tells which browser a wait belongs to: the search form and the result pages are on browser 1,
// the office and overview pages on browser 2. The tests also choose the retry counter by it, so a
// new wait on browser 1 has to be added here, or its loss would be played on the wrong browser.
bool awaitsBrowser1(Await await)
{
    return await == Await::SearchNavigation || await == Await::SearchCapture || await == Await::ResultList
        || await == Await::PageChange;
}

enum class Loss { TimeOut, FailedLoad };

TEST(LostPages, EveryWaitEndsInAReloadTheNextPageOrTheEndOfTheRun)
{
    using S = CrawlState;
    const Loss T = Loss::TimeOut;
    const Loss F = Loss::FailedLoad;
    // The number in brackets is that of the reload just begun, one more than the reloads made
    // before: reloadsMade 0 gives (1/2) and 1 gives (2/2). With 2 none is left, and firstWait is
    // shown instead.
    const QString searchReload1 = QStringLiteral("東京都 宅建業者情報 : 再読み込み中 (1/2)...");
    const QString searchReload2 = QStringLiteral("東京都 宅建業者情報 : 再読み込み中 (2/2)...");
    const QString officeReload1 = QStringLiteral("東京都 宅建業者情報 : 1/52件 再読み込み中 (1/2)...");
    const QString officeReload2 = QStringLiteral("東京都 宅建業者情報 : 1/52件 再読み込み中 (2/2)...");
    const QString progress1 = QStringLiteral("東京都 宅建業者情報 : 1/52件 取得中...");
    const QString progress2 = QStringLiteral("東京都 宅建業者情報 : 2/52件 取得中... 残り約1分");
    const QString firstWait = QStringLiteral("サイトが混み合っています。30秒後に再試行します (1/2)");
    struct Case
    {
        const char *name;
        Await await;
        Loss loss;
        int reloadsMade;    // of the page awaited
        QStringList loads1; // what browser 1 is then sent to
        QStringList loads2; // the same for browser 2
        CrawlState state;
        QList<StopCode> finish;
        QString status;                     // the status line afterwards
        StopCode stopCode = StopCode::None; // asked for before the loss
    };
    // A lost result list or page change sends browser 1 back to the search form, as the list is
    // reached only through it; that is why those cases expect Search and S::SearchPage and share
    // the search page's counter. A lost office or overview page is asked for again at its own
    // address.
    const Case cases[] = {
        {"SearchPageTimesOut", Await::SearchNavigation, T, 0, {Search}, {}, S::SearchPage, {}, searchReload1},
        {"SearchPageNotCapturedInTime", Await::SearchCapture, T, 1, {Search}, {}, S::SearchPage, {}, searchReload2},
        {"SearchPageFails", Await::SearchNavigation, F, 0, {Search}, {}, S::SearchPage, {}, searchReload1},
        // Reloads used up: the run waits out the busy site.
        {"SearchPageLostAThirdTime", Await::SearchNavigation, T, 2, {}, {}, S::SiteBusy, {}, firstWait},
        {"ResultListTimesOut", Await::ResultList, T, 0, {Search}, {}, S::SearchPage, {}, searchReload1},
        {"ResultListFails", Await::ResultList, F, 1, {Search}, {}, S::SearchPage, {}, searchReload2},
        {"ResultListFailsAThirdTime", Await::ResultList, F, 2, {}, {}, S::SiteBusy, {}, firstWait},
        {"NextResultPageTimesOut", Await::PageChange, T, 0, {Search}, {}, S::SearchPage, {}, searchReload1},
        {"NextResultPageFailsAThirdTime", Await::PageChange, F, 2, {}, {}, S::SiteBusy, {}, firstWait},
        {"OfficePageTimesOut", Await::OfficeNavigation, T, 0, {}, {office(1)}, S::OfficePage, {}, officeReload1},
        {"OfficePageNotCapturedInTime", Await::OfficeCapture, T, 1, {}, {office(1)}, S::OfficePage, {}, officeReload2},
        {"OfficePageFails", Await::OfficeNavigation, F, 0, {}, {office(1)}, S::OfficePage, {}, officeReload1},
        {"OfficePageLostAThirdTime", Await::OfficeNavigation, T, 2, {}, {}, S::SiteBusy, {}, firstWait},
        {"OverviewPageTimesOut",
         Await::OverviewNavigation,
         T,
         0,
         {},
         {overview(1)},
         S::OverviewPage,
         {},
         officeReload1},
        {"OverviewPageFailsAThirdTime", Await::OverviewNavigation, F, 2, {}, {}, S::SiteBusy, {}, firstWait},
        // A stop was asked for and no page will come to end the run.
        {"CancelOfficePageNotCaptured",
         Await::OfficeCapture,
         T,
         0,
         {},
         {},
         S::Stopped,
         {StopCode::Cancel},
         progress1,
         StopCode::Cancel},
        {"WindowClosingSearchPage",
         Await::SearchNavigation,
         T,
         0,
         {},
         {},
         S::Stopped,
         {StopCode::WindowClosing},
         QString(),
         StopCode::WindowClosing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeRunContext ctx;
        reach(ctx, c.await);
        // Makes sure that reach() stopped in a live wait with a limit running; otherwise the loss
        // below would not be the one the case names.
        ASSERT_TRUE(ctx.finishCodes.isEmpty());
        ASSERT_TRUE(ctx.timeoutArmed);
        // The counter is set directly, so that a third loss can be tested without playing the
        // first two.
        if (awaitsBrowser1(c.await))
            ctx.state.health.searchRetryCount = c.reloadsMade;
        else
            ctx.state.health.retryCount = c.reloadsMade;
        // Set only after reach(), so that the run gets to its wait undisturbed and the loss is the
        // first event to meet the stop request.
        ctx.state.stopCode = c.stopCode;
        ScriptedBrowser &awaited = awaitsBrowser1(c.await) ? ctx.browser1 : ctx.browser2;
        // reach() leaves requests and scripts of its own behind. With the counts taken here, mid()
        // below yields just what the loss added.
        const int loads1 = ctx.browser1.navigations.size();
        const int loads2 = ctx.browser2.navigations.size();
        const int scripts = awaited.scripts.size();
        const int rows = ctx.state.output.rowsWritten;

        // With true the browser reports the load as ended in failure; without an argument, as in
        // the next test, the load succeeds.
        if (c.loss == Loss::TimeOut)
            ctx.expirePageTimeout();
        else
            awaited.completeNavigation(true);

        EXPECT_EQ(ctx.browser1.navigations.mid(loads1), c.loads1);
        EXPECT_EQ(ctx.browser2.navigations.mid(loads2), c.loads2);
        EXPECT_EQ(ctx.state.crawlState, c.state);
        EXPECT_EQ(ctx.finishCodes, c.finish);
        // An empty status means that the case makes no claim about the status line, not that the
        // line is expected to be empty.
        if (!c.status.isEmpty()) {
            EXPECT_EQ(ctx.window.status, c.status);
        }
        if (c.finish.value(0) == StopCode::SiteUnreachable) {
            EXPECT_EQ(ctx.state.stopCode, StopCode::SiteUnreachable);
        }
        // A lost page is never read, and a stopped load is not waited for.
        EXPECT_EQ(awaited.scripts.size(), scripts);
        EXPECT_EQ(ctx.state.output.rowsWritten, rows);
        // Only a wait that timed out has something to stop, as a failed load has already ended.
        // SearchPageTimesOut expects 1 and SearchPageFails 0; WindowClosingSearchPage expects 0
        // too, since the run is ending anyway.
        EXPECT_EQ(awaited.stops, c.loss == Loss::TimeOut && c.stopCode == StopCode::None ? 1 : 0);
        // Either the run has ended, or it waits for the next page with a
        // limit, or it counts a wait for the busy site down.
        EXPECT_EQ(ctx.timeoutArmed, c.finish.isEmpty() && c.state != S::SiteBusy);
        EXPECT_EQ(ctx.tickInMs > 0, c.state == S::SiteBusy);
    }
}

// What the given-up request still sends after its time limit: nothing, the end of its stopped
// load, or the page capture that was waited for.
enum class Late { Nothing, StoppedLoadEnds, CaptureArrives };

TEST(LostPages, LateEventsOfAGivenUpRequestAreNotTakenForTheNextPage)
{
    struct Case
    {
        const char *name;
        Await await;
        Late late;
    };
    const Case cases[] = {
        {"StoppedSearchPageLoadEnds", Await::SearchNavigation, Late::StoppedLoadEnds},
        {"StoppedResultListLoadEnds", Await::ResultList, Late::StoppedLoadEnds},
        {"StoppedPageChangeEnds", Await::PageChange, Late::StoppedLoadEnds},
        {"StoppedOfficeLoadEnds", Await::OfficeNavigation, Late::StoppedLoadEnds},
        {"StoppedOverviewLoadEnds", Await::OverviewNavigation, Late::StoppedLoadEnds},
        {"StoppedOfficeLoadNeverAnswers", Await::OfficeNavigation, Late::Nothing},
        {"SearchPageCaptureComesLate", Await::SearchCapture, Late::CaptureArrives},
        {"OfficePageCaptureComesLate", Await::OfficeCapture, Late::CaptureArrives},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeRunContext ctx;
        reach(ctx, c.await);
        ScriptedBrowser &awaited = awaitsBrowser1(c.await) ? ctx.browser1 : ctx.browser2;
        // No reload has been made yet, so the expiry starts the first one at once. The snapshots
        // below therefore already hold the reload's request, and the late event must add nothing
        // to them.
        ctx.expirePageTimeout();
        const QStringList loads1 = ctx.browser1.navigations;
        const QStringList loads2 = ctx.browser2.navigations;
        const QStringList scripts1 = ctx.browser1.scripts;
        const QStringList scripts2 = ctx.browser2.scripts;
        const CrawlState state = ctx.state.crawlState;
        // Adding both counters up serves either browser: the sum is 1 after the expiry and must
        // still be 1 after the late event.
        const int reloads = ctx.state.health.retryCount + ctx.state.health.searchRetryCount;

        // The stopped load ends as a failure while the reload is under way; taken for the reload,
        // it would use up a second try. The late capture is a proper page of the awaited kind, so
        // it has to be ignored for its lateness and not for its content.
        if (c.late == Late::StoppedLoadEnds)
            awaited.completeNavigation(true);
        else if (c.late == Late::CaptureArrives)
            awaited.deliverScriptResult(ScriptedBrowser::captureOf(
                awaitsBrowser1(c.await) ? CrawlPages::searchPage() : CrawlPages::officePage(QStringLiteral("本店"))));

        EXPECT_EQ(ctx.browser1.navigations, loads1);
        EXPECT_EQ(ctx.browser2.navigations, loads2);
        EXPECT_EQ(ctx.browser1.scripts, scripts1);
        EXPECT_EQ(ctx.browser2.scripts, scripts2);
        EXPECT_EQ(ctx.state.crawlState, state);
        EXPECT_EQ(ctx.state.health.retryCount + ctx.state.health.searchRetryCount, reloads);
        EXPECT_TRUE(ctx.finishCodes.isEmpty());

        // The reload itself is taken as it comes.
        awaited.completeNavigation();
        // One more script, the capture, shows that the reload was accepted. In
        // StoppedOfficeLoadNeverAnswers this success is the first event after the expiry, so it
        // must not be swallowed as the end of the stopped load.
        EXPECT_EQ(awaited.scripts.size(), (&awaited == &ctx.browser1 ? scripts1 : scripts2).size() + 1);
        EXPECT_EQ(awaited.scripts.last(), captureScript());
    }
}

TEST(LostPages, AReloadThatFailsAfterTheStoppedLoadEndedIsAFailureOfItsOwn)
{
    FakeRunContext ctx;
    reach(ctx, Await::OfficeNavigation);
    ctx.expirePageTimeout();
    ctx.browser2.completeNavigation(true); // the stopped load
    ctx.browser2.completeNavigation(true); // the reload

    // The expiry counts 1, the first failure belongs to the stopped load and counts nothing, and
    // the second makes it 2. The three requests are the first load and these two reloads.
    EXPECT_EQ(ctx.state.health.retryCount, 2);
    EXPECT_EQ(ctx.browser2.navigations, (QStringList{office(1), office(1), office(1)}));
}

} // namespace
