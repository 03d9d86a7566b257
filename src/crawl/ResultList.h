#pragma once

#include "extract/PageText.h"

class RunContext;

// Takes a captured result page into the run: every hit's licence key and
// summary, with queueIndex back at 0, the hit count (while it is still 0) and
// the number of result pages.
void parseResultList(RunContext &ctx, const CapturedPage &page);
