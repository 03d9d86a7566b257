#pragma once

#include <QStringList>

#include <optional>

struct BrokerRow;
struct HarvestRun;
struct SiteAddresses;

// A refresh from the previous file (RunRefresh in HarvestRun.h).

// The list shows the current hit: its row of the previous file is not gone.
void noteHitListed(HarvestRun &run);

// The row of the previous file that the current hit's row is written from:
// the hit's, when what the list shows agrees with it. None in a run that
// fetches every hit.
std::optional<int> previousRowServing(const HarvestRun &run);

// Writes that row, byte for byte but for 詳細ページURL, which gets the site's
// address of today, and the extra columns, which follow the choice of the
// run; or as the gaiji choice writes it where it changes the row. False when
// it could not be written.
bool writePreviousRow(HarvestRun &run, int row, const SiteAddresses &site);

// A row read from the site: a hit the previous file lacks is new, one whose
// row differs is changed; either goes to the change report. False when the
// report could not be written (failedPath and failedReason say why).
bool reportRow(HarvestRun &run, const BrokerRow &row);

// Whether the previous file of a refresh holds a row of the prefecture (by
// its office's address, see reportGoneRows).
bool previousFileHoldsArea(const HarvestRun &run, const QString &prefecture);

// The run has read every prefecture: the rows of the previous file that no
// hit showed go to the change report as gone, but for those whose office
// lies in a prefecture the run did not search.
bool reportGoneRows(HarvestRun &run, const QStringList &prefecturesNotSearched);
