#pragma once

#include "BenchmarkRun.h"
#include "ProcFigures.h"

// Prints the figures of every N side by side, and how they stand against the targets.
void printReport(const MachineFigures &machine, const BenchmarkOptions &options, const QList<RunFigures> &runs);
