#pragma once

#include <QList>
#include <QStringList>

#include <optional>

struct BrokerRow;
struct DoneHit;
struct HarvestRun;
struct RunRefresh;
struct SiteAddresses;

// A refresh from the previous file (RunRefresh in HarvestRun.h).

// The list shows the current hit: its row of the previous file is not gone.
void noteHitListed(HarvestRun &run);

// The row of the previous file that the current hit's row is written from:
// one of the hit's that no hit has had yet, when what the list shows agrees
// with it. None in a run that fetches every hit.
std::optional<int> previousRowServing(const HarvestRun &run);

// Writes that row, byte for byte but for 詳細ページURL, which gets the site's
// address of today, and the extra columns, which follow the choice of the
// run; or as the gaiji choice writes it where it changes the row. False when
// it could not be written.
bool writePreviousRow(HarvestRun &run, int row, const SiteAddresses &site);

// A row read from the site takes a row of its hit's id from the previous
// file that no hit has had yet (the one nearest it): it is changed when it
// differs from it, and new when there is none, a new office of a known name
// included; either goes to the change report. False when the report could
// not be written (failedPath and failedReason say why).
bool reportRow(HarvestRun &run, const BrokerRow &row);

// Whether the previous file of a refresh holds a row of the prefecture (by
// its office's address, see reportAddedAndGoneRows).
bool previousFileHoldsArea(const HarvestRun &run, const QString &prefecture);

// The run has read every prefecture: the new rows go to the change report,
// and the rows of the previous file that no hit showed as gone, but for those
// whose office lies in a prefecture the run did not search. A gone row and a
// new row of one broker (brokerIdentity) are one line: its licence moved.
// Without the whole list read (a start position), nothing is gone and every
// new row is new.
bool reportAddedAndGoneRows(HarvestRun &run, const QStringList &prefecturesNotSearched);

// A refresh goes on after a stop: the hits its earlier part had done (its
// rows and its lost hits) were listed, and the rows it wrote, in file order,
// take the previous rows they had when they were written. Nothing of this is
// kept with the place: the written part of the output tells it.
void takeUpEarlierPart(RunRefresh &refresh, const QList<DoneHit> &hitsDone, const QList<BrokerRow> &rows);
