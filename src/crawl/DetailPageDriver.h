#pragma once

#include <QString>

class RunContext;

// Reads a captured office page of the current hit: its office goes to
// officeRows, or the page is marked incomplete.
void readOfficePage(RunContext &ctx, const QString &pageText);

// Reads a captured overview page of the current hit into its CSV row and
// writes the row, or marks the page incomplete. Keeps the page copy of the
// prefecture's first brokers.
void readOverviewPage(RunContext &ctx, const QString &pageText);
