// A run working in another process (a --batch or --monthly run), followed
// from the state it publishes in db/running.json; and the window's own run
// under the data lock.

#include "platform/Prompts.h"
#include "run/RunMessages.h"
#include "shell/uniZizoro.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using namespace RunMessages;

namespace {

// A working run writes its state with every change of its status line, at
// least every page time-out and reload; a state this old while its process
// works is one the run cannot write (a full disk).
constexpr qint64 QuietStateSecs = 180;

// Looks in a row that find the data lock held for a run whose process is
// gone before the user is told: a run that has just taken the lock writes
// its state a moment later.
constexpr int StaleLockLooks = 3;

QString kindWords(const PublishedRun &state)
{
    return state.kind == QStringLiteral("monthly") ? QStringLiteral("毎月の一覧の作成")
                                                   : QStringLiteral("コマンドラインの取得");
}

QByteArray stateKey(const std::optional<PublishedRun> &state)
{
    if (!state)
        return QByteArray();
    return QByteArray::number(state->pid) + ' ' + state->started.toString(Qt::ISODate).toUtf8() + ' '
        + (state->end ? "end" : "working");
}

} // namespace

void TFrmMain::btnActionClick()
{
    if (m_background)
        return;
    // The run works on the place, the output and its lists: under the data
    // lock, which a run of another process may hold.
    if (!m_dataLock.claim()) {
        m_prompts.messageBox(QStringLiteral("別の取得（毎月の一覧の作成、またはコマンドラインの取得）が実行中のため、"
                                            "取得を開始できません。\n終了してから実行してください。"),
                             QStringLiteral("確認"), MessageFlags::Information);
        watchRuns();
        return;
    }
    m_harvest.btnActionClick();
    // A Start that began no run holds nothing.
    if (!m_inputsLocked)
        m_dataLock.release();
}

void TFrmMain::btnCancelClick()
{
    if (!m_background) {
        m_harvest.btnCancelClick();
        return;
    }
    const PublishedRun shown = *m_background;
    const int answer = m_prompts.messageBox(
        QStringLiteral("実行中の%1を中断します。\n中断した位置は保存され、次の実行で続きから再開します。\n"
                       "よろしいですか？")
            .arg(kindWords(shown)),
        QStringLiteral("終了確認"), MessageFlags::Confirmation);
    if (answer != MessageAnswer::Yes)
        return;
    // The process is asked as SIGTERM asks: the run keeps its place and ends
    // with 5. Only this program's process that still holds the data lock for
    // this run.
    const std::optional<PublishedRun> now = readRunState(runStatePath(m_dataFolder));
    if (!now || !now->sameRun(shown) || now->end || now->host != thisHost() || !askRunToStop(*now, m_dataFolder)) {
        watchRuns();
        return;
    }
    m_backgroundStopAsked = true;
    btnCancel->setEnabled(false);
    setStatus(QStringLiteral("%1を中断しています...").arg(kindWords(shown)));
}

void TFrmMain::watchRuns()
{
    // The window's own run holds the lock itself; an end on screen is read
    // to its close first.
    if (m_inputsLocked || m_showingEnd)
        return;
    const std::optional<PublishedRun> state = readRunState(runStatePath(m_dataFolder));
    const QByteArray key = stateKey(state);
    const bool stateChanged = key != m_lastStateKey;
    m_lastStateKey = key;

    if (state && !state->end) {
        switch (livenessOf(*state, m_dataFolder)) {
        case RunLiveness::Working:
            m_staleLockLooks = 0;
            showBackgroundRun(*state);
            return;
        case RunLiveness::StaleLock:
            ++m_staleLockLooks;
            break;
        case RunLiveness::Gone:
            m_staleLockLooks = 0;
            break;
        }
    } else {
        m_staleLockLooks = 0;
    }

    if (m_background) {
        const PublishedRun shown = *m_background;
        if (state && state->end && state->sameRun(shown))
            showBackgroundEnd(*state);
        else
            // Killed, or its state gone: nothing works any more.
            releaseBackground();
    } else if (state && state->end && stateChanged) {
        // A run that ended unseen (the window looked away, or opened after
        // it): its list shows in the monthly lines.
        readMonthlyTimer();
    }

    if (m_staleLockLooks >= StaleLockLooks)
        lblRunNote->setText(
            QStringLiteral("取得（プロセス %1）は終了していますが、db/Zizoro_Search のロックが残っています"
                           "（ネットワーク上のフォルダ等）。別のコンピューターで実行中でなければ、再起動してください。")
                .arg(state ? state->pid : 0));
    else if (!m_background)
        lblRunNote->clear();
}

void TFrmMain::showBackgroundRun(const PublishedRun &state)
{
    if (!m_background || !m_background->sameRun(state)) {
        m_backgroundStopAsked = false;
        m_watchTimer.start(WatchShownMs);
    }
    m_background = state;
    btnAction->setEnabled(false);
    btnCancel->setEnabled(!m_backgroundStopAsked);
    // One line under Start, as short as the window is narrow.
    const QString since = state.started.date() == QDate::currentDate()
        ? state.started.toString(QStringLiteral("H:mm"))
        : state.started.toString(QStringLiteral("M/d H:mm"));
    const QDateTime written = QFileInfo(runStatePath(m_dataFolder)).lastModified();
    if (written.isValid() && written.secsTo(QDateTime::currentDateTime()) > QuietStateSecs)
        lblRunNote->setText(
            QStringLiteral("進み具合（db/running.json）が %1 から更新されていません（ディスクがいっぱい等）")
                .arg(written.toString(QStringLiteral("H:mm"))));
    else
        lblRunNote->setText(
            state.kind == QStringLiteral("monthly")
                ? QStringLiteral("取得開始は使えません：毎月の一覧を作成中です（%1 開始）").arg(since)
                : QStringLiteral("取得開始は使えません：コマンドラインの取得が実行中です（%1 開始）").arg(since));
    if (!m_backgroundStopAsked) {
        resetStatusColour();
        lblStatus->setText(state.status.isEmpty() ? kindWords(state) + QStringLiteral("が実行中です...")
                                                  : state.status);
    }
    prgBar->setMaximum(qMax(1, state.progressMax));
    setProgressPosition(state.progressPosition);
    if (m_taskbar.isAvailable()) {
        m_taskbar.setMaximum(qMax(1, state.progressMax));
        m_taskbar.setValue(state.progressPosition);
    }
    showMonthlyMaking();
}

// The monthly group says the month's list is being made, in place of the
// timer's next run.
void TFrmMain::showMonthlyMaking()
{
    if (!m_background || m_background->kind != QStringLiteral("monthly"))
        return;
    const QString name = QFileInfo(m_background->outputPath).fileName();
    lblMonthlyNext->setText(name.isEmpty() ? QStringLiteral("今月の一覧を作成中です")
                                           : QStringLiteral("今月の一覧を作成中です: %1").arg(name));
    // Without the timer's lines (no user service manager) the reason why
    // stands where they would: it moves under this line until the run ends.
    if (lblMonthlyNext->isHidden()) {
        lblMonthlyNext->setVisible(true);
        lblMonthlyNote->move(lblMonthlyNote->x(), lblMonthlyLast->geometry().top());
    }
}

void TFrmMain::releaseBackground()
{
    if (!m_background)
        return;
    m_background.reset();
    m_backgroundStopAsked = false;
    m_watchTimer.start(WatchIdleMs);
    lblRunNote->clear();
    setStatus(QString());
    setProgressPosition(0);
    if (m_taskbar.isAvailable())
        m_taskbar.setValue(0);
    btnAction->setEnabled(true);
    btnCancel->setEnabled(false);
    // The monthly lines as the timer has them now: the list just made, the
    // run just ended.
    readMonthlyTimer();
}

// The end of the run shown, as the end of the window's own run shows:
// nothing more for a run stopped, the rows, the lost hits and the changes
// for one completed, the reason for one that could not go on. The file is
// offered only to a user who watched the end.
void TFrmMain::showBackgroundEnd(const PublishedRun &state)
{
    const bool watching = isActiveWindow() && !isMinimized();
    releaseBackground();
    const PublishedRun::End &end = *state.end;
    if (end.outcome == QStringLiteral("stopped"))
        return;
    m_showingEnd = true;
    const QString lines = end.lines.join(QLatin1Char('\n'));
    if (end.outcome == QStringLiteral("completed")) {
        m_prompts.messageBeep();
        flashWindow();
        const QString done = QStringLiteral("業者情報の取得処理が完了しました。\n") + lines;
        if (watching && end.rows > 0) {
            if (m_prompts.messageBox(done + QStringLiteral("\n\n保存したファイルを開きますか？"), CompletedTitle,
                                     MessageFlags::ClosingQuestion)
                == MessageAnswer::Yes) {
                if (QFileInfo::exists(state.outputPath))
                    m_prompts.openDocument(state.outputPath);
                else
                    m_prompts.messageBox(FileGone, ErrorTitle, MessageFlags::Information);
            }
        } else {
            m_prompts.messageBox(done, CompletedTitle, MessageFlags::Information);
        }
    } else {
        flashWindow();
        m_prompts.messageBox(lines, ErrorTitle, MessageFlags::Information);
    }
    m_showingEnd = false;
}
