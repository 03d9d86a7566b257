#pragma once

#include "extract/PageText.h"

class RunContext;
struct HarvestRun;

// What a broker's page turned out to be.
enum class PageOutcome {
    Read,         // the office was found, or the row written
    Incomplete,   // the site's page, without what was looked for
    SiteFailed,   // the site's error page, a refusal, a gateway time-out
    Notice,       // a page of no kind the state awaits, which a moment may clear (a notice)
    Unusable,     // a page of another kind: the search form, a list, a page the readers do not know
    OutputFailed, // the row did not reach the output file
};

// Reads the office page of the current hit: its office goes to officeRows.
PageOutcome readOfficePage(RunContext &ctx, const CapturedPage &page);

// Whether the kept pages are those of the current hit's broker and list the
// hit's office, so that its row can be read from them.
bool keptPagesServeHit(const HarvestRun &run);

// Reads the overview page of the current hit into its row and writes the
// row: Incomplete without a licence number.
PageOutcome readOverviewPage(RunContext &ctx, const CapturedPage &page);
