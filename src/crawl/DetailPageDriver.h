#pragma once

#include <QString>

class RunContext;

// Begins the hit at queueIndex: counts it, shows the progress and asks for
// its office page.
void startBroker(RunContext &ctx);

// Reads a captured office page of the current hit, then reloads it (at most
// twice while it comes back incomplete) or goes on to the overview page.
void officePageStep(RunContext &ctx, const QString &pageText);

// Reads a captured overview page into the hit's CSV row, then reloads it (at
// most twice while incomplete) or goes on to the next hit's office page; after
// the last hit of a result page, to the next result page, and after the last
// page to the next prefecture.
void overviewPageStep(RunContext &ctx, const QString &pageText);

// The office or overview page now awaited did not come (time-out, failed
// load): it counts as incomplete, and the same reload rule applies.
void detailPageLost(RunContext &ctx);
