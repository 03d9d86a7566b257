#include "crawl/DetailPageDriver.h"

#include "crawl/RunContext.h"
#include "extract/OfficeExtract.h"
#include "extract/OverviewExtract.h"

void readOfficePage(RunContext &ctx, const QString &pageText)
{
    HarvestRun &run = ctx.run();
    run.pageIncomplete = extractOffice(pageText, run.hitSummaries.value(run.queueIndex), stopAsked(run), run.officeRows);
}

void readOverviewPage(RunContext &ctx, const QString &pageText)
{
    HarvestRun &run = ctx.run();
    OverviewInput input;
    input.pageText = pageText;
    input.licenseKey = run.licenseQueue.value(run.queueIndex);
    input.hitSummary = run.hitSummaries.value(run.queueIndex);
    input.officeRows = run.officeRows;
    input.detailCount = run.detailCount;
    input.stopAsked = stopAsked(run);
    input.site = ctx.site();
    input.pageCopyFolder = ctx.pageCopyFolder();

    const OverviewResult result = extractOverview(input);
    run.pageIncomplete = result.pageIncomplete;
    if (result.pageIncomplete)
        return;
    run.outputFile.writeLine(result.fields);
    run.rowsWritten = true;
}
