#pragma once

#include "extract/PageText.h"
#include "extract/ResultListReader.h"

class RunContext;

// Takes a captured result page into the run: every hit's licence key and
// summary, with queueIndex back at 0, the list's form, the hit count (the
// first stays while it is not 0; the latest is kept beside it) and the
// number of result pages. Returns what the page showed.
ResultListPage parseResultList(RunContext &ctx, const CapturedPage &page);
