#include "run/Harvest.h"

#include "crawl/CaptureHandlers.h"
#include "crawl/CrawlRoad.h"
#include "extract/CsvFile.h"
#include "platform/Browser.h"
#include "platform/BuildSettings.h"
#include "platform/Prompts.h"
#include "platform/Trimmed.h"
#include "run/RunView.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

const QString ErrorTitle = QStringLiteral("Error");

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

} // namespace

Harvest::Harvest(Browser &browser1, Browser &browser2, RunView &view, Prompts &prompts,
                 const QString &executableDir, QObject *parent)
    : QObject(parent)
    , m_browser1(browser1)
    , m_browser2(browser2)
    , m_view(view)
    , m_prompts(prompts)
    , m_executableDir(executableDir)
{
    connect(&m_browser1, &Browser::NavigationCompleted, this, [this] { webBrowser1NavigationCompleted(*this); });
    connect(&m_browser2, &Browser::NavigationCompleted, this, [this] { webBrowser2NavigationCompleted(*this); });
    connect(&m_browser1, &Browser::ExecuteScriptCompleted, this,
            [this](const QString &json) { webBrowser1ExecuteScript(*this, json); });
    connect(&m_browser2, &Browser::ExecuteScriptCompleted, this,
            [this](const QString &json) { webBrowser2ExecuteScript(*this, json); });
    m_pageTimer.setSingleShot(true);
    connect(&m_pageTimer, &QTimer::timeout, this, [this] { pageTimedOut(*this); });
    m_clock.start();
}

void Harvest::FormCreate()
{
    m_run.taskbarProgress = false;
    m_run.crawlState = CrawlState::SearchPage;
    m_run.areaQueue.clear();
    m_run.licenseQueue.clear();
    m_run.hitSummaries.clear();
    m_run.taskbarProgress = m_view.taskbarProgressAvailable();
    if (m_run.taskbarProgress)
        m_view.setTaskbarProgressValue(0);
}

void Harvest::btnActionClick()
{
    const SearchConditions conditions = m_view.conditions();

    m_run.areaQueue = tickedAreas(conditions.areaTicked);
    if (m_run.areaQueue.isEmpty()) {
        m_prompts.messageBox(QStringLiteral("都道府県は１つ以上を選択してください。"), ErrorTitle,
                             MessageFlags::Information);
        return;
    }

    if (!readStartPosition(conditions))
        return;

    if (!chooseOutputPath())
        return;

    m_run.stopCode = StopCode::None;
    m_view.setBusyCursor();
    m_view.lockInputs();
    m_view.resetStatusColour();
    m_view.setStatus(QStringLiteral("ページ情報を取得中です。しばらくお待ちください。"));
    m_view.setProgressPosition(0);
    m_run.rowsWritten = false;

    if (!m_run.outputFile.open(m_run.outputPath)) {
        // Nothing is locked for long: the file could not be created, so
        // there is no run to start.
        m_view.restoreCursor();
        m_view.setStatus(QString());
        m_view.releaseInputs();
        reportFileInUse();
        return;
    }
    m_run.outputFile.writeLine(csvHeader());

    const int areas = m_run.areaQueue.size();
    m_view.setProgressMax(areas);
    m_view.setProgressPosition(0);
    // The first prefecture counts as begun.
    m_view.stepProgress();
    if (m_run.taskbarProgress) {
        m_view.setTaskbarProgressMax(areas);
        m_view.setTaskbarProgressValue(m_view.taskbarProgressValue() + 1);
    }

    m_run.hitCount = 0;
    m_run.detailCount = 0;
    m_run.areaIndex = 0;
    startCrawl(*this);
}

bool Harvest::readStartPosition(const SearchConditions &conditions)
{
    m_run.startPosition = 0;
    if (!conditions.countTicked)
        return true;
    bool ok = false;
    const int position = trimmed(conditions.countText).toInt(&ok);
    if (!ok || position <= 0) {
        m_prompts.messageBox(QStringLiteral("開始位置の指定は0より大きい数値を入力してください。"), ErrorTitle,
                             MessageFlags::Information);
        return false;
    }
    m_view.setCountText(QString::number(position));
    m_run.startPosition = position;
    return true;
}

bool Harvest::chooseOutputPath()
{
    QString chosen = QStringLiteral("宅建業者一覧.csv");
    if (!m_prompts.executeSaveDialog(chosen))
        return false;

    m_run.outputPath = chosen;
    const bool appended = !hasCsvExtension(chosen);
    if (appended)
        m_run.outputPath += QStringLiteral(".csv");

    if (!QFileInfo::exists(m_run.outputPath))
        return true;
    // The dialog asked about the name as typed; a file that only the added
    // extension names is replaced only with the user's consent.
    if (appended) {
        const int answer = m_prompts.messageBox(
            QStringLiteral("%1 は既に存在します。\n上書きしますか？").arg(QFileInfo(m_run.outputPath).fileName()),
            QStringLiteral("上書き確認"), MessageFlags::Confirmation);
        if (answer != MessageAnswer::Yes)
            return false;
    }
    if (!QFile::remove(m_run.outputPath)) {
        reportFileInUse();
        return false;
    }
    return true;
}

void Harvest::reportFileInUse()
{
    m_prompts.messageBox(QStringLiteral("選択されたファイルが他のアプリケーションで使用中の為\n開くことができませんでした。"),
                         ErrorTitle, MessageFlags::Information);
}

void Harvest::btnCancelClick()
{
    const int answer = m_prompts.messageBox(QStringLiteral("取得処理を終了します。\nよろしいですか？"),
                                            QStringLiteral("終了確認"), MessageFlags::Confirmation);
    if (answer != MessageAnswer::Yes)
        return;
    if (m_run.stopCode == StopCode::Cancel) {
        stopCrawl(*this);
        finishRun(StopCode::Cancel);
        return;
    }
    // The run ends at the next completed navigation of either browser.
    m_run.stopCode = StopCode::Cancel;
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
    }
    stopCrawl(*this);
    m_run.areaQueue.clear();
    m_run.licenseQueue.clear();
    m_run.hitSummaries.clear();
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
    const bool alreadyEnded = !m_run.outputFile.isOpen() && m_run.crawlState == CrawlState::Stopped;
    m_run.outputFile.close();
    m_view.restoreCursor();
    // Nothing is awaited any more, also while the outcome message is open.
    disarmPageTimeout();
    stopCrawl(*this);
    m_view.setProgressPosition(m_view.progressMax());
    if (m_run.taskbarProgress)
        m_view.setTaskbarProgressValue(m_view.taskbarProgressMax());

    switch (code) {
    case StopCode::None:
        if (!alreadyEnded)
            reportCompletedRun();
        break;
    case StopCode::SiteUnreachable:
        if (!alreadyEnded)
            m_prompts.messageBox(QStringLiteral("サイトへのアクセスができませんでした。\nしばらく時間を置いてから再度実行してください。"),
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
}

void Harvest::reportCompletedRun()
{
    m_prompts.messageBeep();
    if (!m_run.rowsWritten) {
        m_prompts.messageBox(QStringLiteral("該当する業者情報は見つかりませんでした。"), QStringLiteral("検索終了"),
                             MessageFlags::Information);
        return;
    }
    m_view.flashWindow();
    const int answer = m_prompts.messageBox(QStringLiteral("業者情報の取得処理が完了しました。\n保存したファイルを開きますか？"),
                                            QStringLiteral("処理確認"), MessageFlags::ClosingQuestion);
    if (answer != MessageAnswer::Yes)
        return;
    if (QFileInfo::exists(m_run.outputPath))
        m_prompts.openDocument(m_run.outputPath);
    else
        m_prompts.messageBox(QStringLiteral("該当するファイルが見つかりませんでした。"), ErrorTitle,
                             MessageFlags::Information);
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
    return m_executableDir + QStringLiteral("/db");
}

void Harvest::armPageTimeout()
{
    m_pageTimer.start(pageTimeoutMs());
}

void Harvest::disarmPageTimeout()
{
    m_pageTimer.stop();
}

void Harvest::pause()
{
    if (m_run.pauseMs > 0)
        QThread::msleep(static_cast<unsigned long>(m_run.pauseMs));
}
