#include "crawl/DetailPageDriver.h"

#include "crawl/BrowserRequests.h"
#include "crawl/ResultList.h"
#include "crawl/ResultPages.h"
#include "crawl/RunContext.h"
#include "crawl/SearchPageDriver.h"
#include "extract/OfficeExtract.h"
#include "extract/OverviewExtract.h"
#include "extract/SiteAddresses.h"
#include "platform/Browser.h"

namespace {

QString currentKey(const HarvestRun &run)
{
    return run.licenseQueue.value(run.queueIndex);
}

void loadOfficePage(RunContext &ctx)
{
    navigate(ctx, BrowserId::Browser2, officeAddress(ctx.siteBaseAddress(), currentKey(ctx.run())));
}

void loadOverviewPage(RunContext &ctx)
{
    navigate(ctx, BrowserId::Browser2, overviewAddress(ctx.siteBaseAddress(), currentKey(ctx.run())));
}

bool reloadAllowed(const HarvestRun &run)
{
    return run.pageIncomplete && run.retryCount < MaxReloads;
}

// A page that needed reloads leaves the reload note in the status line.
void moveOnFromPage(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    if (run.retryCount > 0)
        showProgress(ctx);
    run.retryCount = 0;
}

void reloadPage(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    ++run.retryCount;
    showDetailReload(ctx);
    if (run.crawlState == CrawlState::OfficePage) {
        run.officeRows.clear();
        loadOfficePage(ctx);
    } else {
        // The office found before is read again with the new attempt.
        loadOverviewPage(ctx);
    }
}

void startNextBroker(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    ++run.queueIndex;
    if (run.queueIndex >= run.licenseQueue.size()) {
        if (run.resultPage < run.resultPageCount)
            goToResultPage(ctx, run.resultPage + 1);
        else
            advanceArea(ctx);
        return;
    }
    startBroker(ctx);
}

void writeOverview(RunContext &ctx, const QString &pageText)
{
    HarvestRun &run = ctx.run();
    OverviewInput input;
    input.pageText = pageText;
    input.licenseKey = currentKey(run);
    input.hitSummary = run.hitSummaries.value(run.queueIndex);
    input.officeRows = run.officeRows;
    input.detailCount = run.detailCount;
    input.stopCode = run.stopCode;
    input.siteBaseAddress = ctx.siteBaseAddress();
    input.pageCopyFolder = ctx.pageCopyFolder();

    const OverviewResult result = extractOverview(input);
    run.pageIncomplete = result.pageIncomplete;
    if (result.pageIncomplete)
        return;
    run.outputFile.writeLine(result.fields);
    run.rowsWritten = 1;
}

void afterOfficePage(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    if (reloadAllowed(run)) {
        reloadPage(ctx);
        return;
    }
    // Without its office the row still gets the overview page's address.
    moveOnFromPage(ctx);
    run.crawlState = CrawlState::OverviewPage;
    loadOverviewPage(ctx);
}

void afterOverviewPage(RunContext &ctx)
{
    if (reloadAllowed(ctx.run())) {
        reloadPage(ctx);
        return;
    }
    moveOnFromPage(ctx);
    startNextBroker(ctx);
}

} // namespace

void startBroker(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    run.crawlState = CrawlState::OfficePage;
    ++run.detailCount;
    run.retryCount = 0;
    run.officeRows.clear();
    showProgress(ctx);
    loadOfficePage(ctx);
}

void officePageStep(RunContext &ctx, const QString &pageText)
{
    HarvestRun &run = ctx.run();
    run.pageIncomplete = extractOffice(pageText, run.hitSummaries.value(run.queueIndex), run.stopCode, run.officeRows);
    ctx.pause();
    afterOfficePage(ctx);
}

void overviewPageStep(RunContext &ctx, const QString &pageText)
{
    writeOverview(ctx, pageText);
    ctx.pause();
    afterOverviewPage(ctx);
}

void detailPageLost(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    run.pageIncomplete = true;
    if (run.crawlState == CrawlState::OfficePage)
        afterOfficePage(ctx);
    else if (run.crawlState == CrawlState::OverviewPage)
        afterOverviewPage(ctx);
}
