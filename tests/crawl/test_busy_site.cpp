/*
 * Drives a crawl over two scripted browsers into failing pages and checks how it waits, tries
 * again and ends. Each test brings a FakeRunContext to a chosen step with reach(), then plays
 * loads, pages or time-outs by hand. The first attempt and two reloads must fail before the crawl
 * enters SiteBusy. The fake clock then runs the wait out tick by tick, and the page is asked for
 * once more. The waits are the 30 and 60 seconds FakeRunContext sets, so the expected texts and
 * counts here depend on that list.
 */
#include "CrawlDriver.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using CrawlPages::hitKey;

// Has to agree with the host FakeRunContext gives its design addresses, since whole navigation
// addresses are compared.
const QString Base = QStringLiteral("https://site.test/ZIZORO/");

QString office(int hit)
{
    return Base + QStringLiteral("tkJimusyo.do?sv_licenseNo=") + hitKey(hit);
}

// The total of 2 is fixed in the text and stands for the two entries of busyWaits; waitText(60, 2)
// ends in "(2/2)".
QString waitText(int seconds, int wait)
{
    return QStringLiteral("サイトが混み合っています。%1秒後に再試行します (%2/2)").arg(seconds).arg(wait);
}

// The wait runs out, a tick a second; returns the seconds it counted down.
QList<int> tickUntilAsked(FakeRunContext &ctx)
{
    QList<int> shown;
    // A failed assertion inside tick() returns from tick() alone, so the guard is what ends this
    // loop if the state never leaves SiteBusy.
    for (int guard = 0; guard < 1000 && ctx.state.crawlState == CrawlState::SiteBusy; ++guard) {
        const QString status = ctx.window.status;
        // Takes what follows the first "。" and cuts it at "秒": "30秒後に…" gives 30. The status is
        // read before the tick, so the list starts with the full wait and ends with 1. A status of
        // another form gives 0 and fails the comparison with countdown().
        shown << status.section(QStringLiteral("。"), 1).section(QStringLiteral("秒"), 0, 0).toInt();
        ctx.tick();
    }
    return shown;
}

QList<int> countdown(int from)
{
    QList<int> seconds;
    for (int s = from; s >= 1; --s)
        seconds << s;
    return seconds;
}

TEST(BusySite, WaitsGrowAndTheRunGivesUpOnlyAfterTheLast)
{
    FakeRunContext ctx;
    reach(ctx, Await::OfficeNavigation);
    // With the load after the wait these make the four navigations to office(1) expected below.
    for (int load = 0; load < 3; ++load)
        ctx.browser2.completeNavigation(true);

    ASSERT_EQ(ctx.state.crawlState, CrawlState::SiteBusy);
    EXPECT_EQ(ctx.window.status, waitText(30, 1));
    EXPECT_FALSE(ctx.timeoutArmed) << "no page is awaited during the wait";
    EXPECT_EQ(tickUntilAsked(ctx), countdown(30));
    // One more attempt at the same page.
    EXPECT_EQ(ctx.browser2.navigations, QStringList(4, office(1)));
    EXPECT_EQ(ctx.state.crawlState, CrawlState::OfficePage);
    EXPECT_TRUE(ctx.timeoutArmed);

    // After a wait there is a single attempt without reloads, so one time-out is enough to start
    // the second wait.
    ctx.expirePageTimeout();
    ASSERT_EQ(ctx.state.crawlState, CrawlState::SiteBusy);
    ctx.browser2.completeNavigation(true); // the load given up ends
    EXPECT_EQ(ctx.window.status, waitText(60, 2));
    EXPECT_EQ(tickUntilAsked(ctx), countdown(60));
    EXPECT_EQ(ctx.browser2.navigations.size(), 5);
    EXPECT_TRUE(ctx.finishCodes.isEmpty());

    // Waits used up on a broker's page: the result list tells whether the
    // site answers at all. It does not: the run ends.
    ctx.browser2.completeNavigation(true);
    EXPECT_TRUE(ctx.finishCodes.isEmpty());
    EXPECT_EQ(ctx.state.crawlState, CrawlState::SearchPage);
    // Both waits are spent by now, so three failed loads of the search page end the run instead of
    // starting another wait.
    for (int load = 0; load < 3; ++load)
        ctx.browser1.completeNavigation(true);
    EXPECT_EQ(ctx.finishCodes, QList<StopCode>{StopCode::SiteUnreachable});
    EXPECT_EQ(ctx.state.stopCode, StopCode::SiteUnreachable);
    EXPECT_EQ(ctx.state.place.list.hitsDone, 0) << "the hit is tried again when the run goes on";
}

TEST(BusySite, ThePageThatComesAfterAWaitGoesOnAndTheNextStretchStartsWithTheFirstWait)
{
    FakeRunContext ctx;
    reach(ctx, Await::OverviewNavigation);
    const QString errorPage = QStringLiteral(
        "<html lang=\"ja\"><body><div id=\"information_body\">システムエラーが発生しました</div></body></html>");
    // The site's error page counts as the site failing, not as the broker.
    for (int load = 0; load < 3; ++load)
        showPage(ctx.browser2, errorPage);
    ASSERT_EQ(ctx.state.crawlState, CrawlState::SiteBusy);
    tickUntilAsked(ctx);
    ASSERT_EQ(ctx.state.crawlState, CrawlState::OverviewPage);

    // A complete overview page finishes hit 1, which is why the next request is for the office
    // page of hit 2.
    showPage(ctx.browser2, CrawlPages::overviewPage(true));
    EXPECT_EQ(ctx.state.crawlState, CrawlState::OfficePage);
    EXPECT_EQ(ctx.browser2.navigations.last(), office(2));
    EXPECT_EQ(ctx.state.health.retryCount, 0);

    // Three failures are needed again and the wait is 30 seconds, not 60: the page that came has
    // cleared both the retries and the waits used.
    for (int load = 0; load < 3; ++load)
        ctx.browser2.completeNavigation(true);
    EXPECT_EQ(ctx.window.status, waitText(30, 1));
}

TEST(BusySite, TheSearchIsMadeAgainAfterTheWait)
{
    FakeRunContext ctx;
    reach(ctx, Await::ResultList);
    const QString refused = QStringLiteral(
        "<html><head><title>Request Rejected</title></head><body>The requested URL was rejected. Please consult "
        "with your administrator.</body></html>");
    showPage(ctx.browser1, refused);
    // A refused result list sends the crawl back to the search page. The search page loads well
    // each time, yet the refusals still add up to three.
    for (int search = 0; search < 2; ++search) {
        showPage(ctx.browser1, CrawlPages::searchPage());
        showPage(ctx.browser1, refused);
    }
    ASSERT_EQ(ctx.state.crawlState, CrawlState::SiteBusy);
    // Counted here because the repeated searches have already added navigations; the wait may add
    // just one.
    const int loads = ctx.browser1.navigations.size();
    tickUntilAsked(ctx);

    EXPECT_EQ(ctx.browser1.navigations.size(), loads + 1);
    EXPECT_EQ(ctx.browser1.navigations.last(), Base + QStringLiteral("zizoroKensaku.do"));
    // The wait count is back at 0 once the result list is read, here two hits on one page without
    // a selector.
    showPage(ctx.browser1, CrawlPages::searchPage());
    showPage(ctx.browser1, CrawlPages::resultList(1, 2, 2, 0, 1));
    EXPECT_EQ(ctx.state.crawlState, CrawlState::OfficePage);
    EXPECT_EQ(ctx.state.health.siteWaits, 0);
}

// A search page that keeps coming whole, but as a page no reader knows,
// through its reloads and every wait, is a search page the site changed: the
// run ends so, and names its copy. One failure of the site's own among the
// attempts leaves it a site that cannot be reached.
TEST(BusySite, ASearchPageOfNoKnownKindThroughEveryWaitIsASiteThatChanged)
{
    const QString unknown = QStringLiteral("<html lang=\"ja\">\n<body>\n<form id=\"newSearch\">\n<input "
                                           "id=\"prefectureCode\">\n</form>\n</body>\n</html>");
    struct Case
    {
        const char *name;
        // Attempts count from 1, so 0 matches none. Attempt 3 is the second reload, the last
        // before the first wait.
        int failedLoadAt; // the attempt that fails to load; 0: none
        StopCode end;
    } cases[] = {
        {"EveryAttemptAPageOfNoKnownKind", 0, StopCode::SiteChanged},
        {"OneAttemptFailedToLoad", 3, StopCode::SiteUnreachable},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so a copy found there was written by that case's run.
        QTemporaryDir copies;
        FakeRunContext ctx;
        ctx.copyFolder = copies.path();
        reach(ctx, Await::SearchNavigation);
        int attempts = 0;
        for (int guard = 0; guard < 100 && ctx.state.crawlState != CrawlState::Stopped; ++guard) {
            if (ctx.state.crawlState == CrawlState::SiteBusy) {
                tickUntilAsked(ctx);
                continue;
            }
            if (++attempts == c.failedLoadAt)
                ctx.browser1.completeNavigation(true);
            else
                showPage(ctx.browser1, unknown);
        }
        EXPECT_EQ(attempts, 1 + 2 + 2) << "the first, two reloads, one after each wait";
        EXPECT_EQ(ctx.finishCodes, QList<StopCode>{c.end});
        if (c.end == StopCode::SiteChanged) {
            EXPECT_EQ(ctx.state.output.unknownPageName, QStringLiteral("検索ページ"));
            EXPECT_EQ(ctx.state.output.unknownPagePath, copies.filePath(QStringLiteral("読めない検索ページ.txt")));
            EXPECT_TRUE(QFileInfo::exists(ctx.state.output.unknownPagePath));
        }
    }
}

TEST(BusySite, AStopDuringTheWaitEndsTheRunAtOnce)
{
    struct Case
    {
        const char *name;
        StopCode code;
    };
    const Case cases[] = {
        {"Cancel", StopCode::Cancel},
        {"WindowClosing", StopCode::WindowClosing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeRunContext ctx;
        reach(ctx, Await::SearchNavigation);
        for (int load = 0; load < 3; ++load)
            ctx.browser1.completeNavigation(true);
        ASSERT_EQ(ctx.state.crawlState, CrawlState::SiteBusy);

        // The code is set before the stop is requested, and finishRun must receive that same code,
        // once, with no tick played.
        ctx.state.stopCode = c.code;
        stopRequested(ctx);

        EXPECT_EQ(ctx.finishCodes, QList<StopCode>{c.code});
    }
}

TEST(BusySite, LateEventsDuringTheWaitAreNoArrivals)
{
    FakeRunContext ctx;
    reach(ctx, Await::OfficeCapture);
    // Stands for two reloads already used, so the one time-out below leads straight to the wait.
    ctx.state.health.retryCount = 2;
    ctx.expirePageTimeout();
    ASSERT_EQ(ctx.state.crawlState, CrawlState::SiteBusy);

    // The stopped load ends, and the capture it had started comes late.
    ctx.browser2.completeNavigation(true);
    // This is a readable office page, so officeRows would be filled if the late capture were
    // taken. The single navigation shows that the late events caused no new request either.
    ctx.browser2.deliverScriptResult(ScriptedBrowser::captureOf(CrawlPages::officePage(QStringLiteral("本店"))));

    EXPECT_EQ(ctx.state.crawlState, CrawlState::SiteBusy);
    EXPECT_FALSE(ctx.state.place.officeRows);
    EXPECT_EQ(ctx.browser2.navigations.size(), 1);
    EXPECT_TRUE(ctx.finishCodes.isEmpty());
}

} // namespace
