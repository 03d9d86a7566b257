#include "run/Harvest.h"

#include "crawl/CaptureHandlers.h"
#include "crawl/CrawlRoad.h"
#include "crawl/LostHits.h"
#include "extract/OverviewExtract.h"
#include "extract/RowChanges.h"
#include "platform/Browser.h"
#include "platform/BuildSettings.h"
#include "platform/FileRename.h"
#include "platform/Prompts.h"
#include "run/FinalNames.h"
#include "run/RunMessages.h"

#include <QFileInfo>

using namespace RunMessages;

namespace {

// The status line while the outcome of a run is on screen.
QString endStatus(StopCode code)
{
    switch (code) {
    case StopCode::None:
        return QStringLiteral("取得が終了しました。");
    case StopCode::SiteUnreachable:
        return QStringLiteral("サイトにアクセスできないため、取得を中止しました。");
    case StopCode::OutputFailed:
        return QStringLiteral("ファイルに書き込めないため、取得を中止しました。");
    case StopCode::SiteChanged:
        return QStringLiteral("サイトのページを読み取れなくなったため、取得を中止しました。");
    case StopCode::Cancel:
    case StopCode::WindowClosing:
        break;
    }
    return QString();
}

} // namespace

Harvest::Harvest(Browser &browser1, Browser &browser2, RunView &view, Prompts &prompts, const QString &dataFolder,
                 QObject *parent)
    : QObject(parent)
    , m_browser1(browser1)
    , m_browser2(browser2)
    , m_view(view)
    , m_prompts(prompts)
    , m_dataFolder(dataFolder)
    , m_resumeFile(dataFolder + QStringLiteral("/db/resume.json"))
{
    m_run.pauseMs = pagePauseMs();
    connect(&m_browser1, &Browser::NavigationCompleted, this, [this] { webBrowser1NavigationCompleted(*this); });
    connect(&m_browser2, &Browser::NavigationCompleted, this, [this] { webBrowser2NavigationCompleted(*this); });
    connect(&m_browser1, &Browser::ExecuteScriptCompleted, this,
            [this](const QString &json) { webBrowser1ExecuteScript(*this, json); });
    connect(&m_browser2, &Browser::ExecuteScriptCompleted, this,
            [this](const QString &json) { webBrowser2ExecuteScript(*this, json); });
    m_pageTimer.setSingleShot(true);
    connect(&m_pageTimer, &QTimer::timeout, this, [this] { pageTimedOut(*this); });
    m_tickTimer.setSingleShot(true);
    connect(&m_tickTimer, &QTimer::timeout, this, [this] { waitTicked(*this); });
    m_clock.start();
}

void Harvest::FormCreate()
{
    m_run.taskbarProgress = false;
    m_run.crawlState = CrawlState::SearchPage;
    m_run.place.areaQueue.clear();
    m_run.place.licenseQueue.clear();
    m_run.place.hitSummaries.clear();
    m_run.taskbarProgress = m_view.taskbarProgressAvailable();
    if (m_run.taskbarProgress)
        m_view.setTaskbarProgressValue(0);
}

void Harvest::btnCancelClick()
{
    const int answer = m_prompts.messageBox(QStringLiteral("取得処理を終了します。\nよろしいですか？"),
                                            QStringLiteral("終了確認"), MessageFlags::Confirmation);
    if (answer == MessageAnswer::Yes)
        stopRun();
}

void Harvest::stopRun()
{
    if (m_run.stopCode == StopCode::Cancel) {
        stopCrawl(*this);
        finishRun(StopCode::Cancel);
        return;
    }
    // The run ends at the next completed navigation of either browser.
    m_run.stopCode = StopCode::Cancel;
    stopRequested(*this);
}

bool Harvest::windowClosing()
{
    if (m_view.inputsLocked()) {
        const int answer = m_prompts.messageBox(QStringLiteral("取得処理の実行中ですが終了しますか？"),
                                                QStringLiteral("終了確認"), MessageFlags::Confirmation);
        if (answer != MessageAnswer::Yes)
            return false;
        // A navigation still under way ends the run when it completes.
        m_run.stopCode = StopCode::WindowClosing;
        stopRequested(*this);
    }
    stopCrawl(*this);
    m_run.place.areaQueue.clear();
    m_run.place.licenseQueue.clear();
    m_run.place.hitSummaries.clear();
    return true;
}

void Harvest::finishRun(StopCode code)
{
    // An event that comes while the outcome is on screen finds the run
    // already ending; the window stays locked until the user has read it.
    if (m_finishing)
        return;
    m_finishing = true;
    // A navigation of a run that has already ended can still bring its stop
    // code here; the user has been told the outcome once.
    const bool alreadyEnded = !m_run.output.outputFile.isOpen() && m_run.crawlState == CrawlState::Stopped;
    // What the run wrote is on the disk before its place goes: a power cut
    // after the end never leaves a completed run without its last rows.
    const bool onDisk = m_run.output.outputFile.sync() && m_run.output.lostHitsFile.sync()
        && m_run.refresh.reportFile.sync();
    m_run.output.outputFile.close();
    m_run.output.lostHitsFile.close();
    m_run.refresh.reportFile.close();
    // A complete run takes its final names before its place goes; one whose
    // files cannot be moved keeps its place, and goes on to the end again.
    // Its workbook is written first, to take them with the list.
    if (!alreadyEnded) {
        m_workbookFailure.reset();
        m_workbookWritten.clear();
        m_leftAtWorkingNames.clear();
    }
    if (code == StopCode::None && !alreadyEnded && onDisk) {
        writeRunWorkbook();
        if (!takeFinalNames())
            code = StopCode::OutputFailed;
    }
    m_view.restoreCursor();
    if (!alreadyEnded)
        m_view.setStatus(endStatus(code));
    // Nothing is awaited any more, also while the outcome message is open.
    disarmPageTimeout();
    stopCrawl(*this);
    m_view.setProgressPosition(m_view.progressMax());
    if (m_run.taskbarProgress)
        m_view.setTaskbarProgressValue(m_view.taskbarProgressMax());

    switch (code) {
    case StopCode::None:
        if (!alreadyEnded) {
            // A run that completed has no place to go on from; one whose
            // files could not be synced keeps it, and would go on to the end.
            if (onDisk)
                m_placeCompleted = !m_resumeFile.remove();
            reportCompletedRun();
        }
        break;
    case StopCode::SiteUnreachable:
        if (!alreadyEnded)
            m_prompts.messageBox(SiteUnreachable, ErrorTitle, MessageFlags::Information);
        break;
    case StopCode::OutputFailed:
        if (!alreadyEnded)
            m_prompts.messageBox(writeFailed(m_run.output.failedPath, m_run.output.failedReason), ErrorTitle,
                                 MessageFlags::Information);
        break;
    case StopCode::SiteChanged:
        if (!alreadyEnded)
            m_prompts.messageBox(m_run.output.sessionsKeptEnding
                                     ? sessionsKeepEnding()
                                     : siteChanged(m_run.output.unknownPageName, m_run.output.unknownPagePath),
                                 ErrorTitle, MessageFlags::Information);
        break;
    case StopCode::WindowClosing:
        m_view.disableCancel();
        m_view.saveSettings();
        m_view.terminateApplication();
        m_finishing = false;
        return;
    case StopCode::Cancel:
        break;
    }
    releaseWindow();
    m_finishing = false;
    if (!alreadyEnded)
        emit runEnded(code);
}

bool Harvest::takeFinalNames()
{
    if (m_finalPath.isEmpty())
        return true;
    RunOutput &output = m_run.output;
    const QString working = output.outputPath;
    if (!::takeFinalNames(working, m_finalPath, !m_workbookWritten.isEmpty(), &output.failedPath, &output.failedReason))
        return false;
    output.outputPath = m_finalPath;
    m_run.refresh.reportPath = changeReportPath(m_finalPath);
    m_leftAtWorkingNames = ::leftAtWorkingNames(working);
    if (!m_workbookWritten.isEmpty())
        m_workbookWritten = workbookPath(m_finalPath);
    // The workbook is named where it will be, unless what stood in its way
    // is still there.
    if (m_workbookFailure && !m_leftAtWorkingNames.contains(m_workbookFailure->path))
        m_workbookFailure->path = workbookPath(m_finalPath);
    return true;
}

void Harvest::writeRunWorkbook()
{
    const RunOutput &output = m_run.output;
    const QString path = workbookPath(output.outputPath);
    // One under the working name is an earlier attempt's at the month: it
    // must not take the final name as this list's. What cannot be cleared
    // (a folder, a file that may not be removed) is left where it is, and no
    // workbook can be put there.
    QString blocked;
    if (!m_finalPath.isEmpty() && (QFileInfo::exists(path) || QFileInfo(path).isSymLink()))
        removeFileName(path, &blocked);
    if (!m_runChoices.workbook)
        return;
    if (!blocked.isEmpty()) {
        m_workbookFailure = WorkbookFailure{path, blocked};
        return;
    }
    m_view.setStatus(SavingWorkbook);
    WorkbookSources sources;
    sources.listPath = output.outputPath;
    if (m_run.refresh.active)
        sources.reportPath = m_run.refresh.reportPath;
    if (output.lostHits > 0)
        sources.lostHitsPath = lostHitsPath(output.outputPath);
    sources.ordinaryGaiji = m_runChoices.gaijiToCharacters;
    m_workbookFailure = writeWorkbook(path, sources);
    if (!m_workbookFailure)
        m_workbookWritten = path;
}

void Harvest::reportCompletedRun()
{
    m_prompts.messageBeep();
    if (m_run.output.lostHits > 0) {
        reportLostHits();
        return;
    }
    if (!m_run.output.rowsWritten) {
        m_prompts.messageBox(withRunSummary(NothingFound), QStringLiteral("検索終了"), MessageFlags::Information);
        return;
    }
    offerToOpenFile(withRunSummary(Completed), MessageFlags::ClosingQuestion);
}

// The end message of a refresh says what changed, after its first line.
QString Harvest::withRunSummary(const QString &text) const
{
    QStringList sentences;
    if (const QString refresh = refreshSummary(); !refresh.isEmpty())
        sentences << refresh;
    // Only a run that read overview pages can tell a label that none had.
    const RunOutput &output = m_run.output;
    if (output.rowsWithoutOffice > 0)
        sentences << rowsWithoutOffice(output.rowsWithoutOffice);
    if (output.expiriesUnread > 0)
        sentences << expiriesUnread(output.expiriesUnread, output.expiryUnreadExample);
    if (output.overviewPagesRead > 0) {
        if (const QString labels = labelsNeverFound(labelledColumns() & ~output.overviewLabels); !labels.isEmpty())
            sentences << labels;
    }
    if (m_workbookFailure)
        sentences << workbookNotWritten(m_workbookFailure->path, m_workbookFailure->reason);
    for (const QString &left : m_leftAtWorkingNames)
        sentences << leftAtWorkingName(left);
    const QString summary = sentences.join(QLatin1Char('\n'));
    if (summary.isEmpty())
        return text;
    const int lineEnd = text.indexOf(QLatin1Char('\n'));
    if (lineEnd < 0)
        return text + QLatin1Char('\n') + summary;
    return text.left(lineEnd + 1) + summary + text.mid(lineEnd);
}

// The end message of a run with rows asks whether to open the file.
void Harvest::offerToOpenFile(const QString &text, unsigned flags)
{
    m_view.flashWindow();
    if (m_prompts.messageBox(text, CompletedTitle, flags) != MessageAnswer::Yes)
        return;
    // The workbook, where the user chose one: it is what Excel shows as
    // the file holds it.
    const QString file = m_workbookWritten.isEmpty() ? m_run.output.outputPath : m_workbookWritten;
    if (QFileInfo::exists(file))
        m_prompts.openDocument(file);
    else
        m_prompts.messageBox(FileGone, ErrorTitle, MessageFlags::Information);
}

// The run completed, but some hits have no row: the message says how many
// and where they are listed.
void Harvest::reportLostHits()
{
    const QString text = withRunSummary(
        completedWithLostHits(m_run.output.lostHits, lostHitsPath(m_run.output.outputPath), m_run.output.rowsWritten));
    if (m_run.output.rowsWritten)
        offerToOpenFile(text, MessageFlags::WarningQuestion);
    else
        m_prompts.messageBox(text, CompletedTitle, MessageFlags::Warning);
}

void Harvest::releaseWindow()
{
    if (m_run.taskbarProgress)
        m_view.setTaskbarProgressValue(0);
    m_view.setStatus(QString());
    m_view.setProgressPosition(0);
    m_view.releaseInputs();
}

SiteAddresses Harvest::site() const
{
    return SiteAddresses::configured();
}

QString Harvest::pageCopyFolder() const
{
    return m_dataFolder + QStringLiteral("/db");
}

void Harvest::armPageTimeout()
{
    m_pageTimer.start(pageTimeoutMs());
}

void Harvest::disarmPageTimeout()
{
    m_pageTimer.stop();
}

void Harvest::armTick(int ms)
{
    m_tickTimer.start(ms);
}

void Harvest::disarmTick()
{
    m_tickTimer.stop();
}

ResumePlace Harvest::currentPlace() const
{
    const RunOutput &output = m_run.output;
    ResumePlace place;
    place.outputPath = output.outputPath;
    place.conditions = m_runConditions;
    place.choices = m_runChoices;
    place.areaIndex = m_run.place.areaIndex;
    place.hitsDone = m_run.place.list.hitsDone;
    place.lastHit = m_run.place.list.lastDone;
    place.outputLength = output.outputFile.length();
    place.outputCrc = output.outputFile.crc();
    place.lastRow = output.lastRow;
    place.lostHits = output.lostHits;
    place.lostHitsLength = output.lostHitsFile.isOpen() ? output.lostHitsFile.length() : 0;
    place.reportLength = m_run.refresh.reportFile.isOpen() ? m_run.refresh.reportFile.length() : 0;
    if (output.lostHitsFile.isOpen())
        place.lostHitsCrc = output.lostHitsFile.crc();
    if (m_run.refresh.reportFile.isOpen())
        place.reportCrc = m_run.refresh.reportFile.crc();
    place.passing = m_run.place.list.passing.has_value();
    place.repeats = m_run.place.list.repeats;
    place.readAgain = m_run.place.list.readAgain;
    place.listShort = m_run.refresh.listShort;
    place.previousReadFrom = m_run.refresh.active ? m_run.refresh.previousPath : QString();
    place.finalPath = m_finalPath;
    return place;
}

void Harvest::placeReached()
{
    RunOutput &output = m_run.output;
    // What the place counts is on the disk before the place is, so that after
    // a power cut the files are never shorter than it says.
    if (!output.outputFile.sync() || !output.lostHitsFile.sync() || !m_run.refresh.reportFile.sync()) {
        markPlaceNotKept();
        return;
    }
    emit rowsOnDisk(output.outputFile.length());
    if (!m_resumeFile.save(currentPlace())) {
        markPlaceNotKept();
        return;
    }
    emit placeSaved();
    m_placeCompleted = false;
    output.placeWarning.clear();
}

// Told in the status line: a message box would let the browsers' events in
// halfway through a step of the crawl.
void Harvest::markPlaceNotKept()
{
    m_run.output.placeWarning = PlaceNotKeptNote;
}
