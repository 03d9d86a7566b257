/*
 * Chooses what follows a missed deadline by the crawl state, which also tells the browser that was
 * waiting: browser 1 for searches and lists, browser 2 for a broker's pages.
 */
#include "crawl/PageTimeout.h"

#include "crawl/BrowserRequests.h"
#include "crawl/DetailPageDriver.h"
#include "crawl/RunContext.h"
#include "crawl/SearchPageDriver.h"

void pageTimedOut(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    // Nothing more will come that could end the run the usual way.
    if (run.stopCode > 0) {
        ctx.finishRun(run.stopCode);
        return;
    }
    switch (run.crawlState) {
    case CrawlState::SearchPage:
    case CrawlState::ResultPage:
        // The overdue request is given up before the search is loaded again.
        abandonRequest(ctx, BrowserId::Browser1);
        reloadSearch(ctx);
        break;
    case CrawlState::OfficePage:
    case CrawlState::OverviewPage:
        abandonRequest(ctx, BrowserId::Browser2);
        detailPageLost(ctx);
        break;
    case CrawlState::Stopped:
        break;
    }
}
