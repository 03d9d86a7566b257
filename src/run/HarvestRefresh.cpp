// Start, resume and end of a refresh from the previous file.

#include "run/Harvest.h"

#include "crawl/LostHits.h"
#include "extract/PageText.h"
#include "extract/RowChanges.h"
#include "platform/AnsiCodePage.h"
#include "platform/Prompts.h"
#include "run/RunMessages.h"

#include <QFile>
#include <QFileInfo>

using namespace RunMessages;

namespace {

// The first `length` bytes of a file the stopped run wrote: what its place
// counts.
QByteArray writtenPart(const QString &path, qint64 length)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(length) : QByteArray();
}

// The fields of each line of a list the program wrote; a line that does not
// read as one (the empty one after the last line end) is passed over.
QList<QStringList> csvLines(const QByteArray &bytes)
{
    QList<QStringList> lines;
    for (const QByteArray &line : bytes.split('\n')) {
        if (std::optional<QStringList> fields = parseCsvLine(fromAnsi(line.trimmed())))
            lines << std::move(*fields);
    }
    return lines;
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

// The hits the earlier part of the run read, its rows and its lost hits,
// count as listed.
void markReadHitsListed(RunRefresh &refresh, const ResumePlace &place)
{
    const QByteArray rows = writtenPart(place.outputPath, place.outputLength);
    if (const std::optional<BrokerFile> written = readBrokerList(rows).file) {
        for (const BrokerRow &row : written->rows)
            refresh.markListed({row[Column::LicenseKey], row[Column::OfficeName]});
    }
    if (place.lostHitsLength == 0)
        return;
    for (const QStringList &fields : csvLines(writtenPart(lostHitsPath(place.outputPath), place.lostHitsLength))) {
        if (fields.size() >= 4)
            refresh.markListed({fields.at(2), fields.at(3)});
    }
}

} // namespace

bool Harvest::sameFile(const QString &a, const QString &b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    return first.exists() && second.exists() && first.canonicalFilePath() == second.canonicalFilePath();
}

std::optional<BrokerFile> Harvest::readPreviousFile(const QString &path)
{
    BrokerFileReading reading = readBrokerFile(path);
    if (!reading.file)
        m_prompts.messageBox(previousFileUnreadable(path, reading.error), ErrorTitle, MessageFlags::Information);
    return std::move(reading.file);
}

bool Harvest::keepPreviousBeside(const QString &outputPath, QString &previousPath)
{
    const QString kept = siblingPath(outputPath, QStringLiteral("_前回.csv"));
    QFile::remove(kept);
    QFile previous(previousPath);
    if (!previous.copy(kept)) {
        m_prompts.messageBox(previousNotKept(kept, previous.errorString()), ErrorTitle, MessageFlags::Information);
        return false;
    }
    previousPath = kept;
    return true;
}

bool Harvest::beginRefresh(std::optional<BrokerFile> previous)
{
    RunRefresh &refresh = m_run.refresh;
    refresh.reportFile.close();
    refresh.active = previous.has_value();
    refresh.fetchAll = m_runChoices.fetchAll;
    refresh.previousPath = m_runChoices.previousPath;
    refresh.reportPath = changeReportPath(m_run.output.outputPath);
    // A report beside the file belongs to the run that wrote it.
    QFile::remove(refresh.reportPath);
    if (!refresh.active)
        return true;
    refresh.begin(std::move(*previous));
    refresh.listReadWhole = m_run.place.startPosition == 0;
    if (refresh.reportFile.open(refresh.reportPath) && refresh.reportFile.writeLine(changeReportHeader()))
        return true;
    m_prompts.messageBox(fileNotCreated(refresh.reportPath, refresh.reportFile.errorString()), ErrorTitle,
                         MessageFlags::Information);
    refresh.reportFile.close();
    m_run.output.outputFile.close();
    return false;
}

// A resumed refresh reads its previous file again and goes on with its
// report; the hits the earlier part of the run read (its rows and its lost
// hits) count as listed.
bool Harvest::goOnWithRefresh(const ResumePlace &place)
{
    RunRefresh &refresh = m_run.refresh;
    refresh.reportFile.close();
    refresh.active = place.choices.refresh;
    refresh.reportPath = changeReportPath(place.outputPath);
    if (!refresh.active)
        return true;
    BrokerFileReading reading = readBrokerFile(place.choices.previousPath);
    if (!reading.file)
        return m_run.output.fail(place.choices.previousPath, reading.error);
    refresh.begin(std::move(*reading.file));
    refresh.fetchAll = place.choices.fetchAll;
    refresh.previousPath = place.choices.previousPath;
    refresh.listReadWhole = !place.conditions.countTicked;
    if (!refresh.reportFile.openToAppend(refresh.reportPath, place.reportLength))
        return m_run.output.fail(refresh.reportPath, refresh.reportFile.errorString());

    markReadHitsListed(refresh, place);
    const QList<QStringList> reported = csvLines(writtenPart(refresh.reportPath, place.reportLength));
    refresh.added = linesOfKind(reported, ChangeKind::Added);
    refresh.changed = linesOfKind(reported, ChangeKind::Changed);
    return true;
}

QString Harvest::refreshSummary() const
{
    const RunRefresh &refresh = m_run.refresh;
    if (!refresh.active)
        return QString();
    return changeSummary(refresh.added, refresh.changed, refresh.gone, refresh.reportPath);
}
