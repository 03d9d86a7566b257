/*
 * Makes the Excel workbook for a month whose list is already finished. workbookOwed tells from the
 * disk alone whether one is due, and makeOwedWorkbook gathers the paths that derive from the
 * list's path, has the workbook written and reports the result on the outlets. Its return value is
 * the exit code of the run.
 */
#include "batch/OwedWorkbook.h"

#include "batch/BatchExit.h"
#include "crawl/LostHits.h"
#include "extract/RowChanges.h"
#include "extract/Workbook.h"
#include "run/RunMessages.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The file beside the list where there is one; none otherwise.
QString ifThere(const QString &path)
{
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace

bool workbookOwed(const QString &listPath, bool wanted)
{
    // wanted comes first, so a run that asks for no workbook does not look at the disk.
    return wanted && QFileInfo(listPath).isFile() && !QFileInfo(workbookPath(listPath)).isFile();
}

int makeOwedWorkbook(const OwedWorkbook &owed, BatchOutlets &outlets)
{
    WorkbookSources sources;
    sources.listPath = owed.listPath;
    sources.reportPath = ifThere(changeReportPath(owed.listPath));
    sources.lostHitsPath = ifThere(lostHitsPath(owed.listPath));
    sources.ordinaryGaiji = owed.ordinaryGaiji;
    const QString path = workbookPath(owed.listPath);
    // Told before the attempt, so the path of the finished list is on the output even when the
    // workbook fails.
    outlets.writeOut(QStringLiteral("今月の一覧は作成済みです: %1").arg(native(owed.listPath)));
    outlets.progress.writeLine(RunMessages::SavingWorkbook);
    if (const std::optional<WorkbookFailure> failure = writeWorkbook(path, sources)) {
        // The reason is flattened to one line: it is written as a single progress line, and in the
        // notification the line break then separates it from the sentence about when.
        const QString why = RunMessages::workbookNotWritten(failure->path, failure->reason)
                                .replace(QLatin1Char('\n'), QLatin1Char(' '));
        const QString when = outlets.whenWorkbookIsMade();
        outlets.progress.writeLine(why);
        outlets.progress.writeLine(when);
        outlets.notify(QStringLiteral("今月の一覧の Excel ブックを作成できませんでした"),
                       why + QLatin1Char('\n') + when);
        return BatchExit::Files;
    }
    outlets.writeOut(QStringLiteral("Excel ブックを作成しました: %1").arg(native(path)));
    outlets.notify(QStringLiteral("今月の一覧の Excel ブックを作成しました"), native(path));
    return BatchExit::Completed;
}
