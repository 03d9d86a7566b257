#include "crawl/DetailPageDriver.h"

#include "crawl/ResultList.h"
#include "crawl/RunContext.h"
#include "crawl/SearchPageDriver.h"
#include "extract/OfficeExtract.h"
#include "extract/OverviewExtract.h"
#include "extract/SiteAddresses.h"
#include "platform/Browser.h"

namespace {

// Two reloads: a page is requested at most three times.
constexpr int MaxReloads = 2;

QString currentKey(const HarvestRun &run)
{
    return run.licenseQueue.value(run.queueIndex);
}

void loadOfficePage(RunContext &ctx)
{
    ctx.webBrowser2().Navigate(officeAddress(ctx.siteBaseAddress(), currentKey(ctx.run())));
}

void loadOverviewPage(RunContext &ctx)
{
    ctx.webBrowser2().Navigate(overviewAddress(ctx.siteBaseAddress(), currentKey(ctx.run())));
}

bool reloadAllowed(const HarvestRun &run)
{
    return run.pageIncomplete && run.retryCount < MaxReloads;
}

void startNextBroker(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    ++run.queueIndex;
    if (run.queueIndex >= run.licenseQueue.size()) {
        advanceArea(ctx);
        return;
    }
    run.crawlState = CrawlState::OfficePage;
    ++run.detailCount;
    run.retryCount = 0;
    run.officeRows.clear();
    showProgress(ctx);
    loadOfficePage(ctx);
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

} // namespace

void officePageStep(RunContext &ctx, const QString &pageText)
{
    HarvestRun &run = ctx.run();
    run.pageIncomplete = extractOffice(pageText, run.hitSummaries.value(run.queueIndex), run.stopCode, run.officeRows);
    ctx.pause();

    if (reloadAllowed(run)) {
        ++run.retryCount;
        run.officeRows.clear();
        loadOfficePage(ctx);
        return;
    }
    // Without its office the row still gets the overview page's address.
    run.crawlState = CrawlState::OverviewPage;
    run.retryCount = 0;
    loadOverviewPage(ctx);
}

void overviewPageStep(RunContext &ctx, const QString &pageText)
{
    writeOverview(ctx, pageText);
    ctx.pause();

    HarvestRun &run = ctx.run();
    if (reloadAllowed(run)) {
        ++run.retryCount;
        loadOverviewPage(ctx);
        return;
    }
    startNextBroker(ctx);
}
