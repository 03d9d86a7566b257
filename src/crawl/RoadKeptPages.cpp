// Rows that cost no request: from the pages kept of the broker read last, or
// from the previous file of a refresh.

#include "crawl/DetailPageDriver.h"
#include "crawl/PageCopies.h"
#include "crawl/Refresh.h"
#include "crawl/RoadSteps.h"
#include "crawl/RunContext.h"

namespace road {

// ---- The pages kept of the broker read last.

// The office page of the current hit came complete: it is kept, its overview
// page to follow; the pages of the broker before are let go.
void keepOfficePage(HarvestRun &run, const CapturedPage &page)
{
    run.keptPages = {run.place.currentKey(), page, CapturedPage()};
}

void keepOverviewPage(HarvestRun &run, const CapturedPage &page)
{
    if (run.keptPages.key == run.place.currentKey() && !run.keptPages.officePage.isEmpty())
        run.keptPages.overviewPage = page;
}

void dropKeptPages(HarvestRun &run)
{
    run.keptPages = HarvestRun::KeptPages();
}

// The hit at queueIndex is of the broker read just before: its row is read
// from the kept pages, without loading them again and without the pauses.
// False when the run has ended.
bool rowFromKeptPages(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    countHit(ctx);
    readOfficePage(ctx, run.keptPages.officePage);
    keepPageCopy(ctx, run.keptPages.overviewPage.lines());
    if (readOverviewPage(ctx, run.keptPages.overviewPage) == PageOutcome::OutputFailed) {
        outputFailed(ctx);
        return false;
    }
    return rowDone(ctx, RowSource::Site);
}

// The hit's row is the previous file's: written from it at once, without a
// request and without a pause.
PreviousRow rowFromPreviousFile(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    const std::optional<int> row = previousRowServing(run);
    if (!row)
        return PreviousRow::NotServed;
    ++run.place.list.detailCount;
    if (!writePreviousRow(run, *row, ctx.site())) {
        outputFailed(ctx);
        return PreviousRow::RunEnded;
    }
    run.output.rowsWritten = true;
    return rowDone(ctx, RowSource::PreviousFile) ? PreviousRow::Written : PreviousRow::RunEnded;
}

bool keptPagesServe(const HarvestRun &run)
{
    return run.reuseBrokerPages && keptPagesServeHit(run);
}

} // namespace road
