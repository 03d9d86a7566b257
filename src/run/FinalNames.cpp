/*
 * Renames a run's files between two sets of names, each derived from an output path. Both
 * directions share one loop, which stops at the first failure and undoes nothing. Names without a
 * regular file are skipped, so a repeated call moves just what is left.
 */
#include "run/FinalNames.h"

#include "crawl/LostHits.h"
#include "extract/RowChanges.h"
#include "extract/Workbook.h"
#include "platform/FileRename.h"

#include <QFileInfo>

#include <utility>
#include <vector>

namespace {

// The files of a run named after its output, the output last.
std::vector<QString> filesOf(const QString &outputPath)
{
    return {lostHitsPath(outputPath), changeReportPath(outputPath), workbookPath(outputPath), outputPath};
}

bool moveAll(const QString &fromOutput, const QString &toOutput, bool withWorkbook, QString *failedPath,
             QString *reason)
{
    const std::vector<QString> from = filesOf(fromOutput);
    const std::vector<QString> to = filesOf(toOutput);
    // Both lists come from filesOf, so index k is the same kind of file in each.
    for (size_t k = 0; k < from.size(); ++k) {
        if (!QFileInfo(from[k]).isFile() || (!withWorkbook && from[k] == workbookPath(fromOutput)))
            continue;
        if (!renameWithoutReplacing(from[k], to[k], reason)) {
            if (failedPath)
                *failedPath = to[k];
            return false;
        }
    }
    // The new names survive a power cut before the run counts as done.
    if (!syncFolder(QFileInfo(toOutput).absolutePath(), reason)) {
        // Here the renames are already done; false means only that the folder could not be synced.
        if (failedPath)
            *failedPath = QFileInfo(toOutput).absolutePath();
        return false;
    }
    return true;
}

} // namespace

bool takeFinalNames(const QString &workingPath, const QString &finalPath, bool withWorkbook, QString *failedPath,
                    QString *reason)
{
    return moveAll(workingPath, finalPath, withWorkbook, failedPath, reason);
}

QStringList leftAtWorkingNames(const QString &workingPath)
{
    QStringList left;
    for (const QString &file : filesOf(workingPath)) {
        // exists() follows links, so a link whose target is gone shows up only through
        // isSymLink().
        if (QFileInfo::exists(file) || QFileInfo(file).isSymLink())
            left << file;
    }
    return left;
}

bool finalNamesBegun(const QString &finalPath)
{
    // A folder under a final name is nobody's move.
    for (const QString &file : filesOf(finalPath)) {
        if (QFileInfo(file).isFile())
            return true;
    }
    return false;
}

bool takeWorkingNames(const QString &finalPath, const QString &workingPath)
{
    // The workbook always goes back too, and the caller learns of a failure but not which file or
    // why.
    return moveAll(finalPath, workingPath, true, nullptr, nullptr);
}
