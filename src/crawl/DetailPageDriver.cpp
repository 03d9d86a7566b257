/*
 * Turns captured broker pages into the current hit's output row. An office page leaves its office
 * in place.officeRows, where the overview page's reading picks it up to build, write and report
 * the row.
 */
#include "crawl/DetailPageDriver.h"

#include "crawl/Refresh.h"
#include "crawl/RunContext.h"
#include "extract/OverviewExtract.h"

PageOutcome readOfficePage(RunContext &ctx, const CapturedPage &page)
{
    RunPlace &place = ctx.run().place;
    place.officeRows = extractOffice(page, place.currentHit().summary.officeName);
    return place.officeRows ? PageOutcome::Read : PageOutcome::Incomplete;
}

bool keptPagesServeHit(const HarvestRun &run)
{
    const HarvestRun::KeptPages &kept = run.keptPages;
    if (kept.overviewPage.isEmpty() || kept.key != run.place.currentKey())
        return false;
    // One broker can have hits for several offices, so a matching key is not enough: the kept
    // office page must also list this hit's office.
    return extractOffice(kept.officePage, run.place.currentHit().summary.officeName).has_value();
}

PageOutcome readOverviewPage(RunContext &ctx, const CapturedPage &page)
{
    HarvestRun &run = ctx.run();
    const BrokerRow read = extractOverview({page, run.place.currentHit(), run.place.officeRows, ctx.site()});
    if (read[Column::LicenseNumber].isEmpty())
        return PageOutcome::Incomplete;
    // Counted only past the licence check, so an incomplete page does not enter the label
    // statistics.
    run.output.overviewLabels |= labelsFound(page);
    ++run.output.overviewPagesRead;
    const BrokerRow row = run.output.asWritten(read);
    if (!run.output.writeRow(row))
        return PageOutcome::OutputFailed;
    run.output.rowsWritten = true;
    return reportRow(run, row) ? PageOutcome::Read : PageOutcome::OutputFailed;
}
