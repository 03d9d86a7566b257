// Start: a new run, or the run that did not complete, from where it stopped.

#include "run/Harvest.h"

#include "crawl/CrawlRoad.h"
#include "crawl/LostHits.h"
#include "extract/CsvFile.h"
#include "extract/RowChanges.h"
#include "platform/BuildSettings.h"
#include "platform/FileInUse.h"
#include "platform/Prompts.h"
#include "platform/Trimmed.h"
#include "run/RunMessages.h"
#include "run/UnfinishedFiles.h"
#include "run/WrittenLists.h"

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

// A list beside the output is as the stopped run left it: at least as long
// as the place says, and (where the place has its CRC) with the same bytes up
// to there. A list the place counts nothing of may be missing.
bool listAsLeft(const QString &path, qint64 length, const std::optional<quint32> &crc)
{
    if (length == 0)
        return true;
    return QFileInfo(path).size() >= length && (!crc || fileStartsWith(path, length, *crc));
}

// The file of the stopped run that is no longer as it left it, if any. The
// output's bytes up to the place must be those the run wrote; behind them may
// stand rows the run wrote after its last place was kept (a crash, a power
// cut that lost the newest place): they are cut and read again.
std::optional<QString> fileChangedSince(const ResumePlace &place)
{
    const QFileInfo output(place.outputPath);
    if (!output.isFile() || output.size() < place.outputLength
        || !fileStartsWith(place.outputPath, place.outputLength, place.outputCrc))
        return place.outputPath;
    const QString lost = lostHitsPath(place.outputPath);
    if (!listAsLeft(lost, place.lostHitsLength, place.lostHitsCrc))
        return lost;
    const QString report = changeReportPath(place.outputPath);
    if (!listAsLeft(report, place.reportLength, place.reportCrc))
        return report;
    return std::nullopt;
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
    const OutputChoices choices = m_view.outputChoices();
    std::optional<BrokerFile> previous;
    QString readFrom;
    if (choices.refresh) {
        const std::optional<QString> source = lastMonthSource(choices.previousPath);
        if (!source || !(previous = readPreviousFile(*source)))
            return;
        readFrom = *source;
    }
    const std::optional<QString> outputPath = askOutputPath();
    if (!outputPath)
        return;
    // The previous file itself as the output: its content is read from a copy
    // kept beside it.
    if (previous && sameExistingFile(*outputPath, choices.previousPath)
        && !keepPreviousBeside(*outputPath, choices.previousPath, readFrom))
        return;
    if (!clearOutputPath(*outputPath))
        return;

    m_runConditions = m_view.conditions();
    m_runChoices = choices;
    m_finalPath = m_nextFinalPath;
    m_run.output.begin(*outputPath);
    m_run.output.gaijiToCharacters = choices.gaijiToCharacters;
    m_run.output.extraColumns = choices.extraColumns;

    lockForRun();
    if (!createOutput()) {
        unlockAfterFailedStart();
        return;
    }
    // The lists beside the file belong to the run that wrote them.
    QFile::remove(lostHitsPath(m_run.output.outputPath));
    if (!beginRefresh(std::move(previous), readFrom)) {
        unlockAfterFailedStart();
        return;
    }
    // The new run's place takes the stopped run's: that run's output stays
    // unfinished for good, and is recorded so. The file this run writes is
    // its own from here.
    if (m_stoppedRun)
        recordUnfinishedFile(m_dataFolder, *m_stoppedRun);
    forgetUnfinishedFile(m_dataFolder, m_run.output.outputPath);
    beginCrawl(0);
}

// A run that did not complete left its place: the user chooses to go on
// from there, to start anew, or (Esc) neither. True when Start is done with:
// the run went on, or nothing is to happen.
bool Harvest::offerResume()
{
    const std::optional<ResumePlace> place = loadPlace();
    m_stoppedRun = place;
    if (!place)
        return false;
    const QStringList areas = tickedAreas(place->conditions.areaTicked);
    if (place->areaIndex >= areas.size()) {
        reportPlaceSetAside(m_resumeFile.setAside());
        recordUnfinishedFile(m_dataFolder, *place);
        return false;
    }
    const QString prefecture = trimmed(m_view.areaItemText(areas.at(place->areaIndex).toInt()));
    const int answer = m_prompts.messageBox(resumeQuestion(place->outputPath, prefecture, place->hitsDone), ResumeTitle,
                                            MessageFlags::QuestionOrCancel);
    // いいえ starts anew; the place stays until the new run has made its file.
    if (answer == MessageAnswer::No)
        return false;
    if (answer != MessageAnswer::Yes)
        return true;
    m_view.setConditions(place->conditions);
    m_view.setOutputChoices(place->choices);
    if (const std::optional<QString> changed = fileChangedSince(*place)) {
        // Left as it stands; the user may start a new run into a file of
        // their choice.
        m_prompts.messageBox(resumeOutputChanged(*changed), ResumeTitle, MessageFlags::Warning);
        return false;
    }
    resume(*place);
    return true;
}

// The place of a run that did not complete, if any. A file that cannot be
// read as one is set aside and the user told once.
std::optional<ResumePlace> Harvest::loadPlace()
{
    if (m_placeCompleted)
        return std::nullopt;
    const ResumeFile::Loaded loaded = m_resumeFile.load();
    reportPlaceSetAside(loaded);
    return loaded.place;
}

void Harvest::reportPlaceSetAside(const ResumeFile::Loaded &loaded)
{
    if (!loaded.setAsidePath.isEmpty() || loaded.setAsideFailed)
        m_prompts.messageBox(resumePlaceUnreadable(m_resumeFile.path(), loaded.setAsidePath), ResumeTitle,
                             MessageFlags::Warning);
}

bool Harvest::resume(const ResumePlace &place)
{
    m_run.place.areaQueue = tickedAreas(place.conditions.areaTicked);
    m_run.place.startPosition = 0;
    // The first prefecture is read from the page of its start position, also
    // when the list is read again from its start.
    if (place.areaIndex == 0 && !readStartPosition(place.conditions))
        return false;
    m_run.output.begin(place.outputPath);
    const QList<BrokerRow> rowsBefore = rowsWrittenBefore(place);
    const QList<DoneHit> doneBefore = hitsDoneBefore(place, rowsBefore);
    for (const DoneHit &hit : doneBefore)
        countDone(m_run.output.doneHits, hit);
    // A row of today's list has the address the list showed.
    for (const BrokerRow &row : rowsBefore) {
        const DoneHit hit{row[Column::LicenseKey], row[Column::OfficeName]};
        ++m_run.output.doneIdentities[*listedIdentity(hit, row[Column::OfficeAddress])];
    }
    m_run.output.lostHits = place.lostHits;
    m_run.output.lastRow = place.lastRow;
    m_run.output.gaijiToCharacters = place.choices.gaijiToCharacters;
    m_run.output.extraColumns = place.choices.extraColumns;
    m_runConditions = place.conditions;
    m_runChoices = place.choices;
    m_finalPath = place.finalPath;

    lockForRun();
    // Whatever followed the last whole row is cut off, in every file.
    if (!openFilesToGoOn(place) || !goOnWithRefresh(place, doneBefore, rowsBefore)) {
        m_run.output.outputFile.close();
        m_run.output.lostHitsFile.close();
        unlockAfterFailedStart();
        m_prompts.messageBox(resumeFileNotOpened(m_run.output.failedPath, m_run.output.failedReason), ResumeTitle,
                             MessageFlags::Information);
        return false;
    }
    // The rows of the earlier part are the run's too.
    m_run.output.rowsWritten = place.outputLength > CsvFile::lineBytes(csvHeader(m_run.output.extraColumns)).size();
    beginCrawl(place.areaIndex, &place);
    return true;
}

bool Harvest::openFilesToGoOn(const ResumePlace &place)
{
    RunOutput &output = m_run.output;
    if (!output.outputFile.openToAppend(place.outputPath, place.outputLength))
        return output.fail(place.outputPath, output.outputFile.errorString());
    const QString lostPath = lostHitsPath(place.outputPath);
    if (place.lostHitsLength == 0) {
        QFile::remove(lostPath);
        return true;
    }
    if (!output.lostHitsFile.openToAppend(lostPath, place.lostHitsLength)) {
        output.outputFile.close();
        return output.fail(lostPath, output.lostHitsFile.errorString());
    }
    return true;
}

bool Harvest::readStartPosition(const SearchConditions &conditions)
{
    m_run.place.startPosition = 0;
    const std::optional<int> position = conditions.startPosition();
    if (!position) {
        m_prompts.messageBox(BadStartPosition, ErrorTitle, MessageFlags::Information);
        return false;
    }
    if (conditions.countTicked)
        m_view.setCountText(QString::number(*position));
    m_run.place.startPosition = *position;
    return true;
}

// The file the user chooses in the save dialog, ".csv" added where it lacks
// it. None when the user cancels.
std::optional<QString> Harvest::askOutputPath()
{
    QString chosen = QStringLiteral("宅建業者一覧.csv");
    if (!m_prompts.executeSaveDialog(chosen))
        return std::nullopt;

    QString path = chosen;
    const bool appended = !hasCsvExtension(chosen);
    if (appended)
        path += QStringLiteral(".csv");
    // The dialog asked about the name as typed; a file that only the added
    // extension names is replaced only with the user's consent.
    if (appended && QFileInfo::exists(path)) {
        const int answer = m_prompts.messageBox(
            QStringLiteral("%1 は既に存在します。\n上書きしますか？").arg(QFileInfo(path).fileName()),
            QStringLiteral("上書き確認"), MessageFlags::Confirmation);
        if (answer != MessageAnswer::Yes)
            return std::nullopt;
    }
    return path;
}

// The file the run is to make is removed, unless another program holds it.
bool Harvest::clearOutputPath(const QString &path)
{
    if (!QFileInfo::exists(path))
        return true;
    if (isHeldByAnotherProgram(path)) {
        m_prompts.messageBox(FileInUse, ErrorTitle, MessageFlags::Information);
        return false;
    }
    QFile existing(path);
    if (!existing.remove()) {
        m_prompts.messageBox(fileNotCreated(path, existing.errorString()), ErrorTitle, MessageFlags::Information);
        return false;
    }
    return true;
}

// The output with its header line.
bool Harvest::createOutput()
{
    if (m_run.output.outputFile.open(m_run.output.outputPath)
        && m_run.output.outputFile.writeLine(csvHeader(m_run.output.extraColumns)))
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

// The prefectures from areaIndex on; those before it count as done. A
// resumed run goes on after the last hit its place names.
void Harvest::beginCrawl(int areaIndex, const ResumePlace *resumed)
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

    RunPlace &place = m_run.place;
    place.areaIndex = areaIndex;
    place.resetArea();
    // Every run asks for large pages first, whatever size an earlier part
    // of it fell back to: its place is kept in hits.
    place.pageSize = listPageSize();
    place.pagesFellBack = false;
    if (resumed && resumed->hitsDone > 0) {
        place.list.hitsDone = resumed->hitsDone;
        place.list.lastDone = resumed->lastHit;
        place.list.seekAfter(resumed->hitsDone, resumed->lastHit, place.pageSize);
    }
    // A reading from the start that stopped begins again: what it passed is
    // done, and passes again.
    if (resumed && resumed->passing) {
        place.list.passing = m_run.output.doneHits;
        place.list.seekAfter(place.firstHitOfArea() - 1, std::nullopt, place.pageSize);
    }
    if (resumed) {
        place.list.repeats = resumed->repeats;
        place.list.readAgain = resumed->readAgain;
    }
    m_run.busyWaits = busyWaitSeconds();
    checkPlaceCanBeKept();
    startCrawl(*this);
}

// A place that cannot be kept is told at Start, before any page is asked
// for: the run goes on, but could not go on after a stop.
void Harvest::checkPlaceCanBeKept()
{
    m_run.output.placeWarning.clear();
    QString error;
    if (m_resumeFile.save(currentPlace(), &error))
        return;
    m_run.output.placeWarning = PlaceNotKeptNote;
    m_prompts.messageBox(placeNotKept(m_resumeFile.path(), error), ResumeTitle, MessageFlags::Warning);
}
