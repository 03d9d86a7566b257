#pragma once

class RunContext;

// Fills the site's search form for the current prefecture of the run and
// submits it. Called when browser 1 has delivered the search page.
void fillSearchForm(RunContext &ctx);

// Starts the next prefecture with the search page, or ends the run after the
// last one.
void advanceArea(RunContext &ctx);
