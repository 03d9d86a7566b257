#pragma once

#include <QString>

class RunContext;

// Starts a run's crawl: nothing is awaited yet from either browser, and
// browser 1 loads the search page for the first prefecture.
void startCrawl(RunContext &ctx);

// Fills the site's search form for the current prefecture of the run and
// submits it. Called when browser 1 has delivered the search page.
void fillSearchForm(RunContext &ctx);

// Starts the next prefecture with the search page, or ends the run after the
// last one.
void advanceArea(RunContext &ctx);

// The search page or the result page now wanted did not come (time-out,
// failed load, a list without hits or hit count): the search page is loaded
// again for the same prefecture and result page, at most twice per page;
// after that the run ends with StopCode 9.
void reloadSearch(RunContext &ctx);

// Trimmed name of the prefecture that the run is at, by its entry in the
// prefecture queue; empty when the entry is not a number.
QString queuedAreaName(RunContext &ctx);
