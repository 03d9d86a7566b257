// Start: a new run, or the run that did not complete, from where it stopped.

#include "run/Harvest.h"

#include "crawl/CrawlRoad.h"
#include "crawl/LostHits.h"
#include "extract/CsvFile.h"
#include "platform/BuildSettings.h"
#include "platform/FileInUse.h"
#include "platform/Prompts.h"
#include "platform/Trimmed.h"
#include "run/RunMessages.h"

#include <QFile>
#include <QFileInfo>

using namespace RunMessages;

namespace {

QStringList tickedAreas(const QVector<bool> &ticked)
{
    QStringList queue;
    for (int row = 0; row < ticked.size(); ++row) {
        if (ticked.at(row))
            queue << QString::number(row);
    }
    return queue;
}

// The extension is the text from the last "." after the last folder
// separator; the file gets ".csv" unless it already ends so, in any case.
bool hasCsvExtension(const QString &path)
{
    const int separator = path.lastIndexOf(QLatin1Char('/'));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot <= separator)
        return false;
    return path.mid(dot).compare(QLatin1String(".csv"), Qt::CaseInsensitive) == 0;
}

// The run can go on where it stopped: its prefecture is still one of its
// conditions, and its output holds every row it wrote.
bool outputKept(const ResumePlace &place)
{
    const QFileInfo output(place.outputPath);
    return output.isFile() && output.size() >= place.outputLength;
}

} // namespace

void Harvest::btnActionClick()
{
    if (offerResume())
        return;

    const SearchConditions conditions = m_view.conditions();
    m_run.place.areaQueue = tickedAreas(conditions.areaTicked);
    if (m_run.place.areaQueue.isEmpty()) {
        m_prompts.messageBox(NoPrefecture, ErrorTitle, MessageFlags::Information);
        return;
    }
    if (!readStartPosition(conditions))
        return;
    const std::optional<QString> outputPath = chooseOutputPath();
    if (!outputPath)
        return;

    m_runConditions = m_view.conditions();
    m_run.place.resumeHit = 0;
    m_run.output.begin(*outputPath);

    lockForRun();
    if (!createOutput()) {
        unlockAfterFailedStart();
        return;
    }
    // A list of lost hits beside the file belongs to the run that wrote it.
    QFile::remove(lostHitsPath(m_run.output.outputPath));
    beginCrawl(0);
}

// A run that did not complete left its place: the user chooses to go on
// from there, or to start anew. True when the run went on.
bool Harvest::offerResume()
{
    const std::optional<ResumePlace> place = m_resumeFile.load();
    if (!place)
        return false;
    const QStringList areas = tickedAreas(place->conditions.areaTicked);
    if (place->areaIndex < 0 || place->areaIndex >= areas.size()) {
        m_resumeFile.remove();
        return false;
    }
    const QString prefecture = trimmed(m_view.areaItemText(areas.at(place->areaIndex).toInt()));
    const int answer = m_prompts.messageBox(resumeQuestion(place->outputPath, prefecture, place->hitsDone),
                                            ResumeTitle, MessageFlags::Confirmation);
    if (answer != MessageAnswer::Yes) {
        m_resumeFile.remove();
        return false;
    }
    m_view.setConditions(place->conditions);
    if (!outputKept(*place)) {
        // The run the user wanted, from its first hit.
        m_resumeFile.remove();
        m_prompts.messageBox(resumeOutputLost(place->outputPath), ResumeTitle, MessageFlags::Information);
        return false;
    }
    resume(*place);
    return true;
}

bool Harvest::resume(const ResumePlace &place)
{
    m_run.place.areaQueue = tickedAreas(place.conditions.areaTicked);
    m_run.place.startPosition = 0;
    // Before its first hit ended the run still stood at its start position.
    if (place.areaIndex == 0 && place.hitsDone == 0 && !readStartPosition(place.conditions))
        return false;
    m_run.place.resumeHit = place.hitsDone;
    m_run.output.begin(place.outputPath);
    m_run.output.lostHits = place.lostHits;
    m_runConditions = place.conditions;

    lockForRun();
    // Whatever followed the last whole row is cut off.
    if (!m_run.output.outputFile.openToAppend(m_run.output.outputPath, place.outputLength)) {
        unlockAfterFailedStart();
        m_prompts.messageBox(fileNotCreated(m_run.output.outputPath, m_run.output.outputFile.errorString()), ErrorTitle,
                             MessageFlags::Information);
        return false;
    }
    beginCrawl(place.areaIndex);
    return true;
}

bool Harvest::readStartPosition(const SearchConditions &conditions)
{
    m_run.place.startPosition = 0;
    if (!conditions.countTicked)
        return true;
    bool ok = false;
    const int position = trimmed(conditions.countText).toInt(&ok);
    if (!ok || position <= 0) {
        m_prompts.messageBox(BadStartPosition, ErrorTitle, MessageFlags::Information);
        return false;
    }
    m_view.setCountText(QString::number(position));
    m_run.place.startPosition = position;
    return true;
}

std::optional<QString> Harvest::chooseOutputPath()
{
    QString chosen = QStringLiteral("宅建業者一覧.csv");
    if (!m_prompts.executeSaveDialog(chosen))
        return std::nullopt;

    QString path = chosen;
    const bool appended = !hasCsvExtension(chosen);
    if (appended)
        path += QStringLiteral(".csv");

    if (!QFileInfo::exists(path))
        return path;
    // The dialog asked about the name as typed; a file that only the added
    // extension names is replaced only with the user's consent.
    if (appended) {
        const int answer = m_prompts.messageBox(
            QStringLiteral("%1 は既に存在します。\n上書きしますか？").arg(QFileInfo(path).fileName()),
            QStringLiteral("上書き確認"), MessageFlags::Confirmation);
        if (answer != MessageAnswer::Yes)
            return std::nullopt;
    }
    if (isHeldByAnotherProgram(path)) {
        m_prompts.messageBox(FileInUse, ErrorTitle, MessageFlags::Information);
        return std::nullopt;
    }
    QFile existing(path);
    if (!existing.remove()) {
        m_prompts.messageBox(fileNotCreated(path, existing.errorString()), ErrorTitle, MessageFlags::Information);
        return std::nullopt;
    }
    return path;
}

// The output with its header line.
bool Harvest::createOutput()
{
    if (m_run.output.outputFile.open(m_run.output.outputPath) && m_run.output.outputFile.writeLine(csvHeader()))
        return true;
    const QString reason = m_run.output.outputFile.errorString();
    m_run.output.outputFile.close();
    m_prompts.messageBox(fileNotCreated(m_run.output.outputPath, reason), ErrorTitle, MessageFlags::Information);
    return false;
}

void Harvest::lockForRun()
{
    m_run.stopCode = StopCode::None;
    m_view.setBusyCursor();
    m_view.lockInputs();
    m_view.resetStatusColour();
    m_view.setStatus(QStringLiteral("ページ情報を取得中です。しばらくお待ちください。"));
    m_view.setProgressPosition(0);
}

// Nothing stays locked when the file could not be made: there is no run.
void Harvest::unlockAfterFailedStart()
{
    m_view.restoreCursor();
    m_view.setStatus(QString());
    m_view.releaseInputs();
}

// The prefectures from areaIndex on; those before it count as done.
void Harvest::beginCrawl(int areaIndex)
{
    const int areas = m_run.place.areaQueue.size();
    m_view.setProgressMax(areas);
    m_view.setProgressPosition(areaIndex);
    // The first prefecture of the run counts as begun.
    m_view.stepProgress();
    if (m_run.taskbarProgress) {
        m_view.setTaskbarProgressMax(areas);
        m_view.setTaskbarProgressValue(m_view.taskbarProgressValue() + areaIndex + 1);
    }

    m_run.place.areaIndex = areaIndex;
    m_run.busyWaits = busyWaitSeconds();
    startCrawl(*this);
}
