#include "crawl/CrawlRoad.h"

#include "crawl/CrawlView.h"
#include "crawl/ResultPages.h"
#include "crawl/RoadSteps.h"
#include "crawl/RunContext.h"
#include "crawl/SearchPageDriver.h"
#include "extract/ListForm.h"
#include "platform/Browser.h"

#include <optional>

namespace road {

// ---- Requests: the state is set before the browser is asked, so that every
// event from here on is judged against the page now awaited.

namespace {

// A page asked of the site, for the pace of the time left.
void countPageLoad(HarvestRun &run)
{
    if (run.place.brokerClockFrom > 0)
        ++run.place.pageLoadsSinceClock;
}

// Browser 2 asks for a broker's page as the site wants it: the list's form
// posted with the hit's key, or the key in the address.
void requestBrokerPage(RunContext &ctx, const QString &action, const QString &addressWithKey)
{
    const QString key = ctx.run().place.currentKey();
    if (ctx.site().details == DetailRequest::Post)
        navigatePost(ctx, BrowserId::Browser2, action, encodeForm(detailForm(ctx.run().place.listForm, key)));
    else
        navigate(ctx, BrowserId::Browser2, addressWithKey);
}

} // namespace

void awaitSearchPage(RunContext &ctx)
{
    countPageLoad(ctx.run());
    ctx.run().browser1Shows = HarvestRun::Browser1Shows::Other;
    ctx.run().crawlState = CrawlState::SearchPage;
    navigate(ctx, BrowserId::Browser1, ctx.site().searchPage());
}

// The office found on an earlier page, or for the hit before, is forgotten:
// only this page tells it.
void awaitOfficePage(RunContext &ctx)
{
    countPageLoad(ctx.run());
    ctx.run().place.officeRows.reset();
    ctx.run().crawlState = CrawlState::OfficePage;
    requestBrokerPage(ctx, ctx.site().officeAction(), ctx.site().officePage(ctx.run().place.currentKey()));
}

void awaitOverviewPage(RunContext &ctx)
{
    countPageLoad(ctx.run());
    ctx.run().crawlState = CrawlState::OverviewPage;
    requestBrokerPage(ctx, ctx.site().overviewAction(), ctx.site().overviewPage(ctx.run().place.currentKey()));
}

// Browser 1 moves to page n of the result list through its page selector.
// Where it shows no list, the list is searched for, and the page asked for
// once the search has answered.
void awaitResultPage(RunContext &ctx, int page)
{
    HarvestRun &run = ctx.run();
    run.place.list.resultPage = page;
    switch (run.browser1Shows) {
    case HarvestRun::Browser1Shows::ResultList:
        break;
    case HarvestRun::Browser1Shows::SearchForm:
        searchFromTheForm(ctx);
        return;
    case HarvestRun::Browser1Shows::Other:
        awaitSearchPage(ctx);
        return;
    }
    countPageLoad(run);
    run.browser1Shows = HarvestRun::Browser1Shows::Other;
    run.place.list.requestedResultPage = page;
    run.crawlState = CrawlState::ResultPage;
    navigateByScript(ctx, pageChangeScript(page, run.place.pageSize));
}

// The search form browser 1 shows is filled for the prefecture and sent.
void searchFromTheForm(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    run.browser1Shows = HarvestRun::Browser1Shows::Other;
    // Every result from here on, the form scripts' echoes included, belongs
    // to the result page.
    run.crawlState = CrawlState::ResultPage;
    run.place.areaName = queuedAreaName(ctx);
    fillSearchForm(ctx.webBrowser1(), ctx.view().conditions(), queuedAreaIndex(run), run.place.pageSize);
    beginPause(ctx);
    // The search always answers with the first page of the list.
    run.place.list.requestedResultPage = 1;
    navigateByScript(ctx, searchButtonScript());
}

} // namespace road

using namespace road;

namespace {

// ---- The table: for every state, the browser whose page it awaits, and
// what a captured page, a failed one and a tick of the wait lead to.

struct Stage
{
    CrawlState state;
    std::optional<BrowserId> browser;
    void (*captured)(RunContext &, const QString &);
    void (*failed)(RunContext &);
    void (*ticked)(RunContext &);
};

const Stage stages[] = {
    {CrawlState::SearchPage, BrowserId::Browser1, searchPageCaptured, searchFailed, nullptr},
    {CrawlState::ResultPage, BrowserId::Browser1, resultListCaptured, searchFailed, nullptr},
    {CrawlState::OfficePage, BrowserId::Browser2, officePageCaptured, detailLost, nullptr},
    {CrawlState::OverviewPage, BrowserId::Browser2, overviewPageCaptured, detailLost, nullptr},
    {CrawlState::SiteBusy, std::nullopt, nullptr, nullptr, tickWait},
    {CrawlState::Stopped, std::nullopt, nullptr, nullptr, nullptr},
};

const Stage &stageOf(CrawlState state)
{
    for (const Stage &stage : stages) {
        if (stage.state == state)
            return stage;
    }
    return stages[std::size(stages) - 1];
}

} // namespace

void arrive(RunContext &ctx, BrowserId from, Arrival arrival, const QString &page)
{
    HarvestRun &run = ctx.run();
    // A stop ends the run at whatever comes next; a page that comes is not
    // read, and its hit stays undone.
    if (stopAsked(run)) {
        ctx.finishRun(run.stopCode);
        return;
    }
    // A completion settles what the browser was doing, whatever the state.
    if ((arrival == Arrival::Loaded || arrival == Arrival::LoadFailed) && !acceptCompletion(ctx, from))
        return;

    const Stage &stage = stageOf(run.crawlState);
    switch (arrival) {
    case Arrival::Tick:
        if (stage.ticked)
            stage.ticked(ctx);
        return;
    case Arrival::TimedOut:
        if (!stage.failed)
            return;
        abandonRequest(ctx, *stage.browser);
        ctx.pageSeen({std::nullopt, nullptr, std::nullopt, true});
        stage.failed(ctx);
        return;
    default:
        break;
    }
    if (from != stage.browser)
        return;
    switch (arrival) {
    case Arrival::Loaded:
        startCapture(ctx, from);
        return;
    case Arrival::Captured:
        if (takeCapture(ctx, from))
            stage.captured(ctx, page);
        return;
    case Arrival::LoadFailed:
        // An HTTP error or a network failure shows the browser's own page,
        // which is no answer of the site's.
        ctx.pageSeen({});
        beginPause(ctx);
        stage.failed(ctx);
        return;
    default:
        return;
    }
}

void startCrawl(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    clearBrowserWaits(run);
    run.health = SiteHealth();
    dropKeptPages(run);
    ctx.placeReached();
    awaitSearchPage(ctx);
}

void stopRequested(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    if (run.crawlState == CrawlState::SiteBusy && stopAsked(run))
        ctx.finishRun(run.stopCode);
}

void stopCrawl(RunContext &ctx)
{
    ctx.disarmTick();
    ctx.run().crawlState = CrawlState::Stopped;
    ctx.webBrowser1().Stop();
    ctx.webBrowser2().Stop();
}
