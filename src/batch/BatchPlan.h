#pragma once

#include "batch/BatchConditions.h"
#include "batch/CommandLine.h"
#include "batch/OwedWorkbook.h"

#include <QDate>

#include <optional>

// A batch run ready to start: the conditions it puts into the run, the file
// it names when asked, and its answer to the question whether to go on with
// a run that stopped.
struct BatchPlan
{
    SearchConditions conditions;
    OutputChoices choices;
    QString outputPath; // empty when the run goes on from its kept place
    int resumeAnswer;   // MessageAnswer::Yes or No
    bool monthly = false;
    // The name the output takes once complete (a month's list); empty: it
    // keeps its name.
    QString finalPath;
    // Said once at the end, and in the notification of a monthly run: an
    // earlier month left unfinished.
    QStringList notes;
};

// The plan, or why there is none: the exit code and a line to show
// (standard output for exit code 0, standard error otherwise); or, for a
// month whose list is finished, the workbook it still owes.
struct BatchPlanning
{
    std::optional<BatchPlan> plan;
    std::optional<OwedWorkbook> workbook;
    int exitCode = 0;
    QString message;
    // Said on standard error whatever the outcome: a kept place that could
    // not be read and was set aside.
    QString note;
};

// This month's finished list in the monthly folder the options and the
// settings name, if there is one and owes no workbook: read without the
// lock, as a run that finds another copy running needs say nothing of a
// month already done.
std::optional<QString> finishedMonthList(const BatchOptions &options, const QString &dataFolder, const QDate &today);

// Reads the settings and the kept place of the data folder, and checks the
// files the options name, before anything is written. today: the month of
// a monthly run.
BatchPlanning planBatch(const BatchOptions &options, const QString &dataFolder, const ControlLists &lists,
                        const QDate &today);
