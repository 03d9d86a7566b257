#include "crawl/BrowserRequests.h"
#include "crawl/ListPlace.h"
#include "crawl/RoadSteps.h"
#include "crawl/RunContext.h"
#include "crawl/StatusLine.h"

namespace road {

// ---- Waiting out a busy site.

namespace {

void retryAfterWait(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    // One attempt each time: a failure leads to the next wait.
    switch (run.health.retry) {
    case Retry::OfficePage:
    case Retry::OfficePageOnce:
        run.health.retryCount = MaxReloads;
        showProgress(ctx);
        awaitOfficePage(ctx);
        break;
    case Retry::OverviewPage:
        run.health.retryCount = MaxReloads;
        showProgress(ctx);
        awaitOverviewPage(ctx);
        break;
    case Retry::Search:
        run.health.searchRetryCount = MaxReloads;
        showSearchReload(ctx);
        awaitSearchPage(ctx);
        break;
    case Retry::Streak:
        // From the first hit of the streak, the hit after the last one done.
        run.health.checkingBrokers = true;
        run.health.searchRetryCount = MaxReloads;
        showSearchReload(ctx);
        seekAgain(ctx, run.place.list.hitsDone, run.place.list.lastDone);
        break;
    }
}

} // namespace

// Counts the wait down in the status line, a tick a second, then asks for
// the page again.
void tickWait(RunContext &ctx)
{
    const qint64 leftMs = ctx.run().health.waitEndsMs - ctx.clockMs();
    if (leftMs <= 0) {
        retryAfterWait(ctx);
        return;
    }
    showBusyWait(ctx, int((leftMs + 999) / 1000));
    const qint64 toNextSecond = leftMs % 1000;
    ctx.armTick(int(toNextSecond > 0 ? toNextSecond : 1000));
}

namespace {

// The run waits `seconds`, counting down in the status line, then asks for
// what `retry` names once more.
void waitThenRetry(RunContext &ctx, Retry retry, int seconds)
{
    HarvestRun &run = ctx.run();
    ctx.disarmPageTimeout();
    run.health.retry = retry;
    run.crawlState = CrawlState::SiteBusy;
    run.health.waitEndsMs = ctx.clockMs() + qint64(seconds) * 1000;
    tickWait(ctx);
}

// The waits are used up on a broker's page. Whether only this broker's
// pages fail or the whole site does, its result list tells: the page of the
// list that holds the hit is asked for again, with no wait left.
void askTheListAboutTheHit(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    RunPlace &place = run.place;
    run.health.suspect = LostHit{place.areaName, place.list.detailCount, place.currentDoneHit(),
                                 QStringLiteral("サイトがこの業者のページを表示しません"), place.currentIdentity()};
    run.health.checkingBrokers = true;
    dropKeptPages(run);
    run.health.searchRetryCount = 0;
    showSearchReload(ctx);
    seekAgain(ctx, place.list.detailCount, place.currentDoneHit());
}

} // namespace

// What `retry` asks for failed, its reloads used up: the run waits, longer
// each time, then asks for it again. After the last wait, a broker's page
// puts the question to the result list, but in a site check; anything else
// gives up.
void waitForSite(RunContext &ctx, Retry retry)
{
    HarvestRun &run = ctx.run();
    if (run.health.siteWaits >= run.busyWaits.size()) {
        const bool brokersPage = retry == Retry::OfficePage || retry == Retry::OverviewPage;
        if (brokersPage && !run.health.suspect && !stopAsked(run) && !run.checkBrokersLeft)
            askTheListAboutTheHit(ctx);
        else if (retry == Retry::Search && run.health.searchFailures == SiteHealth::SearchFailures::OnlyUnknownPages)
            siteChanged(ctx);
        else
            siteUnreachable(ctx);
        return;
    }
    const int seconds = run.busyWaits.at(run.health.siteWaits);
    ++run.health.siteWaits;
    waitThenRetry(ctx, retry, seconds);
}

// A notice in place of the office page gets one wait, the first and
// shortest, and one more try: a moment of busyness never costs a branch its
// office. The waits for a failing site are not counted by it.
void waitOnceForOfficePage(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    run.health.officePages.waitedOnce = true;
    waitThenRetry(ctx, Retry::OfficePageOnce, run.busyWaits.value(0));
}

} // namespace road
