#pragma once

#include "batch/DesktopNotification.h"
#include "batch/MonthlyTimer.h"
#include "batch/ProgressLine.h"

#include <QString>

#include <functional>

// Where a batch run speaks: the progress line, its lines on standard output,
// the desktop's notifications, and the sentences that say when a monthly run
// that stopped goes on and when a month's workbook not written is made (the
// monthly timer's next start). A test gives its own.
struct BatchOutlets
{
    ProgressLine progress = ProgressLine::standardError();
    std::function<void(const QString &line)> writeOut = writeStandardOutput;
    std::function<void(const QString &summary, const QString &body)> notify = notifyDesktop;
    std::function<QString()> whenItGoesOn = nextMonthlyRunText;
    std::function<QString()> whenWorkbookIsMade = nextMonthlyWorkbookText;

    static void writeStandardOutput(const QString &line);
};
