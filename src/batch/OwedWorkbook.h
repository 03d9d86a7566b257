#pragma once

#include "batch/BatchOutlets.h"

#include <QString>

// A month whose list is finished without the workbook the run asks for (one
// that could not be written that night, or one chosen since): a later night
// makes it from the finished files alone, and asks nothing of the site.

struct OwedWorkbook
{
    QString listPath;          // the month's finished list
    bool ordinaryGaiji = true; // the gaiji as their characters, as a run writes them
};

// Whether the finished list at listPath lacks its workbook while the run
// asks for one (wanted). Something that is no file under the workbook's name
// (a folder) is no workbook: the month still owes one, and writing it says
// why it cannot be put there.
bool workbookOwed(const QString &listPath, bool wanted);

// Writes the workbook beside the list as a complete run writes it: the list,
// and its change report and lost hits as sheets where they exist, under a
// temporary name, then renamed; the list, the report and the lost hits are
// only read. Says so on the outlets, standard output and a notification;
// the exit code (BatchExit): Completed, or Files with the file and the
// system's reason, no partial file left, when it cannot be written.
int makeOwedWorkbook(const OwedWorkbook &owed, BatchOutlets &outlets);
