#pragma once

#include <QString>
#include <QStringList>

// A run that writes under a working name and gives its files their final
// names only once it is complete (the monthly list: an unfinished month is
// never taken for a finished one). The lists beside the output follow it:
// "<working>_未取得.csv" becomes "<final>_未取得.csv", and so on; so does
// the workbook, "<working>.xlsx".

// The files of a complete run, working → final: the lists beside it first,
// the output last, so that a final output always has its final lists. Only
// what the run wrote moves: a list it did not make (no hit was lost, no
// refresh) is passed over, the workbook moves only where the run wrote it
// (withWorkbook), and what is no file (a folder in the way) never moves. One
// that has its final name already (a move cut short) is passed over too. No
// final name is ever replaced. False, with the file and the system's reason,
// when a move fails.
bool takeFinalNames(const QString &workingPath, const QString &finalPath, bool withWorkbook, QString *failedPath,
                    QString *reason);

// What is left at the working names of a run once its files have their final
// names: what the run did not write and could not clear.
QStringList leftAtWorkingNames(const QString &workingPath);

// Whether the moves of takeFinalNames began: some file has its final name.
// Only a complete run moves its files, so such a run completed.
bool finalNamesBegun(const QString &finalPath);

// The files of an unfinished run, final → working: for a run of an earlier
// release, which wrote under the final name. False when a move fails.
bool takeWorkingNames(const QString &finalPath, const QString &workingPath);
