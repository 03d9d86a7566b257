#pragma once

#include <QString>

class RunContext;

// Reads a captured office page of the current hit, then reloads it (at most
// twice while it comes back incomplete) or goes on to the overview page.
void officePageStep(RunContext &ctx, const QString &pageText);

// Reads a captured overview page into the hit's CSV row, then reloads it (at
// most twice while incomplete) or goes on to the next hit's office page, or to
// the next prefecture after the last hit.
void overviewPageStep(RunContext &ctx, const QString &pageText);
