#pragma once

#include <QString>

#include <optional>

// The Excel workbook beside a finished list, "<name>.xlsx": the list as text
// cells, so that Excel and Calc keep every ID, postal code and telephone as
// the file writes them, with a refresh's change report and the lost hits as
// sheets of their own.

// What the workbook is made from: files the run has finished writing.
struct WorkbookSources
{
    QString listPath;     // the finished list
    QString reportPath;   // a refresh's change report; none when it does not exist
    QString lostHitsPath; // the list of lost hits; none when it does not exist
    // The site's gaiji as the characters they stand for, those CP932 lacks
    // (𠮷) included; off, they stay codes, as in the list.
    bool ordinaryGaiji = true;
};

// Why a workbook could not be written: the file, and the system's reason.
struct WorkbookFailure
{
    QString path;
    QString reason;
};

// "<name>.csv" → "<name>.xlsx".
QString workbookPath(const QString &outputPath);

// Writes the workbook at `path`, whole or not at all: under a temporary name
// in the same folder, put on the disk, then renamed over `path`. A workbook
// already there is replaced only by a complete one; on a failure the
// temporary file is removed. The sources are read one record at a time, so
// the memory used does not grow with the list.
std::optional<WorkbookFailure> writeWorkbook(const QString &path, const WorkbookSources &sources);
