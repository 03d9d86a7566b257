#include "crawl/DetailPageDriver.h"

#include "crawl/CrawlView.h"
#include "crawl/RunContext.h"
#include "extract/OfficeExtract.h"
#include "extract/OverviewExtract.h"
#include "extract/SiteFailure.h"

namespace {

PageOutcome incompleteOutcome(const QString &pageText)
{
    return isSiteFailurePage(pageText) ? PageOutcome::SiteFailed : PageOutcome::Incomplete;
}

void showPageCopyFailure(RunContext &ctx, const QString &error)
{
    HarvestRun &run = ctx.run();
    if (error.isEmpty() || run.pageCopyFailureShown)
        return;
    run.pageCopyFailureShown = true;
    ctx.view().setStatus(QStringLiteral("ページの控えを保存できませんでした（取得は続けます）: ") + error);
}

} // namespace

PageOutcome readOfficePage(RunContext &ctx, const QString &pageText)
{
    HarvestRun &run = ctx.run();
    run.pageIncomplete = extractOffice(pageText, run.hitSummaries.value(run.queueIndex), stopAsked(run), run.officeRows);
    return run.pageIncomplete ? incompleteOutcome(pageText) : PageOutcome::Read;
}

bool keptPagesServeHit(const HarvestRun &run)
{
    const HarvestRun::KeptPages &kept = run.keptPages;
    if (kept.overviewPage.isEmpty() || kept.key != run.licenseQueue.value(run.queueIndex))
        return false;
    QString officeRows;
    return !extractOffice(kept.officePage, run.hitSummaries.value(run.queueIndex), false, officeRows);
}

PageOutcome readOverviewPage(RunContext &ctx, const QString &pageText)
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
    showPageCopyFailure(ctx, result.pageCopyError);
    run.pageIncomplete = result.pageIncomplete;
    if (result.pageIncomplete)
        return incompleteOutcome(pageText);
    if (!run.outputFile.writeLine(result.fields)) {
        run.failedPath = run.outputPath;
        run.failedReason = run.outputFile.errorString();
        return PageOutcome::OutputFailed;
    }
    run.rowsWritten = true;
    return PageOutcome::Read;
}
