#pragma once

struct BatchOptions;

// A harvest run without a window, from the command line, to its end.
// Returns the exit code (BatchExit).
int runBatchProgram(int argc, char *argv[], const BatchOptions &options);
