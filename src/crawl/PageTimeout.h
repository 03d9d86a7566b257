#pragma once

class RunContext;

// The page or script result last asked for has not come in time. A pending
// stop request ends the run; a broker's page counts as incomplete and a
// search or result page is loaded again, each under its reload rule.
void pageTimedOut(RunContext &ctx);
