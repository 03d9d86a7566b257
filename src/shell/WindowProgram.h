#pragma once

// The program with its window, until the window closes. Returns the exit
// code: 1 when another copy runs.
int runWindowProgram(int argc, char *argv[]);
