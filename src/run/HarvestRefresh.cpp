// Start, resume and end of a refresh from the previous file.

#include "run/Harvest.h"

#include "crawl/LostHits.h"
#include "crawl/Refresh.h"
#include "crawl/ResultPages.h"
#include "extract/PageText.h"
#include "extract/RowChanges.h"
#include "platform/Prompts.h"
#include "run/RunMessages.h"
#include "run/UnfinishedFiles.h"
#include "run/WrittenLists.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace RunMessages;

namespace {

// Whether a run with this start position reads its first prefecture from
// the first hit: only then can a row of the previous file be told gone.
bool readsTheWholeList(int startPosition)
{
    return firstHitOfStartPage(startPosition) == 1;
}

int linesOfKind(const QList<QStringList> &report, const QString &kind)
{
    int count = 0;
    for (const QStringList &fields : report) {
        if (fields.value(0) == kind)
            ++count;
    }
    return count;
}

// A previous file without the extra columns has no staff counts to take its
// rows over with: with the columns chosen, every hit is read from the site,
// once, and the file written then has them.
bool readsEveryHit(const OutputChoices &choices, const BrokerFile &previous)
{
    return choices.fetchAll || (choices.extraColumns && !previous.extraColumns);
}

} // namespace

std::optional<QString> Harvest::lastMonthSource(const QString &previousPath)
{
    // The unfinished file of a stopped run: its place is kept, or it was
    // recorded when the place was dropped.
    QString stoppedReadFrom;
    if (m_stoppedRun && sameExistingFile(m_stoppedRun->outputPath, previousPath)) {
        stoppedReadFrom = m_stoppedRun->choices.refresh ? m_stoppedRun->lastMonthPath() : QString();
    } else if (const std::optional<UnfinishedFile> unfinished = unfinishedFile(m_dataFolder, previousPath)) {
        stoppedReadFrom = unfinished->lastMonthPath;
    } else {
        return previousPath;
    }
    const QString kept = keptPreviousPath(previousPath);
    if (sameExistingFile(stoppedReadFrom, kept))
        return kept;
    m_prompts.messageBox(previousFileUnfinished(previousPath), ErrorTitle, MessageFlags::Information);
    return std::nullopt;
}

std::optional<BrokerFile> Harvest::readPreviousFile(const QString &path)
{
    BrokerFileReading reading = readBrokerFile(path);
    if (!reading.file) {
        m_prompts.messageBox(previousFileUnreadable(path, reading.error), ErrorTitle, MessageFlags::Information);
        return std::nullopt;
    }
    // Every broker of it would be reported gone.
    if (reading.file->rows.isEmpty()) {
        m_prompts.messageBox(previousFileEmpty(path), ErrorTitle, MessageFlags::Information);
        return std::nullopt;
    }
    return std::move(reading.file);
}

QString Harvest::keptPreviousPath(const QString &outputPath)
{
    return siblingPath(outputPath, QStringLiteral("_前回.csv"));
}

bool Harvest::keepPreviousBeside(const QString &outputPath, const QString &previousPath, QString &readFrom)
{
    const QString kept = keptPreviousPath(outputPath);
    // Already last month's: kept when a refresh into the file began.
    if (sameExistingFile(readFrom, kept))
        return true;
    // Written whole under another name, then put in place: a failure leaves
    // the copy there was.
    QFile previous(previousPath);
    QSaveFile copy(kept);
    if (!previous.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly)) {
        const QString reason = previous.isOpen() ? copy.errorString() : previous.errorString();
        m_prompts.messageBox(previousNotKept(kept, reason), ErrorTitle, MessageFlags::Information);
        return false;
    }
    const QByteArray bytes = previous.readAll();
    if (copy.write(bytes) != bytes.size() || !copy.commit()) {
        m_prompts.messageBox(previousNotKept(kept, copy.errorString()), ErrorTitle, MessageFlags::Information);
        return false;
    }
    readFrom = kept;
    return true;
}

bool Harvest::beginRefresh(std::optional<BrokerFile> previous, const QString &readFrom)
{
    RunRefresh &refresh = m_run.refresh;
    refresh.reportFile.close();
    refresh.active = previous.has_value();
    refresh.previousPath = readFrom;
    refresh.reportPath = changeReportPath(m_run.output.outputPath);
    // A report beside the file belongs to the run that wrote it.
    QFile::remove(refresh.reportPath);
    if (!refresh.active)
        return true;
    refresh.begin(std::move(*previous));
    refresh.fetchAll = readsEveryHit(m_runChoices, refresh.previous);
    refresh.listReadWhole = readsTheWholeList(m_run.place.startPosition);
    if (refresh.reportFile.open(refresh.reportPath) && refresh.reportFile.writeLine(changeReportHeader())) {
        // That run takes hours where a refresh takes minutes.
        if (refresh.fetchAll && !m_runChoices.fetchAll)
            m_prompts.messageBox(previousWithoutExtraColumns(m_runChoices.previousPath), CompletedTitle,
                                 MessageFlags::Information);
        return true;
    }
    m_prompts.messageBox(fileNotCreated(refresh.reportPath, refresh.reportFile.errorString()), ErrorTitle,
                         MessageFlags::Information);
    refresh.reportFile.close();
    m_run.output.outputFile.close();
    return false;
}

// A resumed refresh reads last month again and goes on with its report; the
// hits the earlier part of the run read (its rows and its lost hits) count as
// listed, and its rows take the rows of last month they had.
bool Harvest::goOnWithRefresh(const ResumePlace &place, const QList<DoneHit> &doneBefore,
                              const QList<BrokerRow> &rowsBefore)
{
    RunRefresh &refresh = m_run.refresh;
    refresh.reportFile.close();
    refresh.active = place.choices.refresh;
    refresh.reportPath = changeReportPath(place.outputPath);
    if (!refresh.active)
        return true;
    const QString readFrom = place.lastMonthPath();
    BrokerFileReading reading = readBrokerFile(readFrom);
    if (!reading.file)
        return m_run.output.fail(readFrom, reading.error);
    refresh.begin(std::move(*reading.file));
    refresh.fetchAll = readsEveryHit(place.choices, refresh.previous);
    refresh.previousPath = readFrom;
    // The place's conditions were read when its run began.
    refresh.listReadWhole = readsTheWholeList(place.conditions.startPosition().value_or(0)) && !place.listShort;
    refresh.listShort = place.listShort;
    if (!refresh.reportFile.openToAppend(refresh.reportPath, place.reportLength))
        return m_run.output.fail(refresh.reportPath, refresh.reportFile.errorString());

    // The new rows of the earlier part are told at the end, as this part's.
    takeUpEarlierPart(refresh, doneBefore, rowsBefore);
    const QList<QStringList> reported = csvLines(writtenPart(refresh.reportPath, place.reportLength));
    refresh.changed = linesOfKind(reported, ChangeKind::Changed);
    refresh.renewed = linesOfKind(reported, ChangeKind::Renewed);
    return true;
}

QString Harvest::refreshSummary() const
{
    const RunRefresh &refresh = m_run.refresh;
    if (!refresh.active)
        return QString();
    if (!refresh.listReadWhole)
        return changeSummaryWithoutGone(refresh.added(), refresh.changed, refresh.renewed, refresh.reportPath);
    return changeSummary({refresh.added(), refresh.changed, refresh.renewed, refresh.moved, refresh.gone},
                         refresh.reportPath);
}
