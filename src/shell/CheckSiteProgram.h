#pragma once

#include <QString>

// The site check from the command line: the search page, the first result
// page and the pages of its first hits, read and reported without a window.
// Returns the exit code of the check.
int runCheckSiteProgram(int argc, char *argv[], const QString &prefecture);
