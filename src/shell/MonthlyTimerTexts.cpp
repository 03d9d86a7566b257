/*
 * Turns the state of the timer and its service into Japanese lines, working from the arguments
 * alone and keeping nothing between calls. For a finished run, outcomeText looks at how the
 * process ended and at the manager's result first, and falls back to exitText for the program's
 * own exit code. The order of the tests decides which reason the user reads when several apply.
 */
#include "shell/MonthlyTimerTexts.h"

#include "batch/BatchExit.h"
#include "batch/MonthlyTimer.h"

namespace {

QString exitText(int code)
{
    switch (code) {
    case BatchExit::Completed:
        return QStringLiteral("完了しました（その月の一覧ができています）");
    case BatchExit::Usage:
        return QStringLiteral("コマンドラインの誤りで実行できませんでした");
    case BatchExit::Files:
        return QStringLiteral("ファイルを読み書きできないか、ペルモアが既に実行中でした");
    case BatchExit::SiteUnreachable:
        return QStringLiteral("サイトに接続できず中断しました（続きは次回）");
    case BatchExit::Stopped:
        return QStringLiteral("途中で止められました（続きは次回）");
    case BatchExit::SiteChanged:
        return QStringLiteral("サイトの形が変わりました。permore --check-site で確認してください");
    default:
        return QStringLiteral("終了コード %1 で終了しました").arg(code);
    }
}

QString outcomeText(const ServiceRun &run)
{
    // In this case status is a signal number, so it must not reach exitText, which would read it
    // as an exit code.
    if (run.end != ServiceRun::End::Exited)
        return QStringLiteral("シグナル %1 で強制終了されました").arg(run.status);
    if (run.result == QLatin1String("timeout"))
        return QStringLiteral("時間がかかりすぎたため止められました");
    if (run.result == QLatin1String("start-limit-hit"))
        return QStringLiteral("起動が多すぎるため実行されませんでした");
    // A run that never got as far as the program: the manager's word for it.
    if (run.status == 0 && !run.result.isEmpty() && run.result != QLatin1String("success"))
        return QStringLiteral("実行できませんでした（%1）").arg(run.result);
    // A nonzero status comes here even when result names a failure, as the program's own code says
    // more. Status 0 comes here only with an empty result or "success".
    return exitText(run.status);
}

} // namespace

QString monthlyUnavailableLine(const UserTimerState &state)
{
    switch (state.answer) {
    case ManagerAnswer::NoManager:
        return QStringLiteral("この環境ではユーザーの systemd が動いていないため使えません");
    case ManagerAnswer::TimedOut:
        return QStringLiteral("systemd が応答しないため、状態を確かめられません");
    case ManagerAnswer::Failed:
        return QStringLiteral("systemd から状態を読めません: ") + state.message;
    case ManagerAnswer::Answered:
        break;
    }
    // Looked at only once the manager has answered; the other answers have returned by now.
    if (!state.installed)
        return QStringLiteral("タイマー permore-monthly.timer がインストールされていないため使えません");
    return QString();
}

QString monthlyNextLine(const UserTimerState &state, const QDateTime &now, bool monthListMade)
{
    // A timer started but not enabled still elapses, until the user's
    // session ends; one enabled but stopped waits for the next session.
    if (!state.waiting || !state.nextElapse.isValid())
        return state.enabled ? QStringLiteral("次回: 未定（タイマーが止まっています）") : QStringLiteral("次回: なし");
    // Tested after the waiting check, so a stopped timer is reported even when the list exists.
    // addMonths clips the day and carries the year: 31 January gives month 2, and any day in
    // December gives month 1.
    if (monthListMade)
        return QStringLiteral("次回: 今月の一覧は作成済みです。次は %1 月の一覧を作成します")
            .arg(now.date().addMonths(1).month());
    return QStringLiteral("次回: ") + timerElapseText(state, now);
}

QString monthlyLastLine(const UserTimerState &state, const QDateTime &now, bool workbookOwed)
{
    const ServiceRun &run = state.lastRun;
    // Returns before the workbook sentence below, so workbookOwed has no effect while a run is
    // going.
    if (run.running)
        return QStringLiteral("前回: %1 に開始、実行中です").arg(timerMomentText(run.started, now));
    QString text;
    if (!run.started.isValid()) {
        // The manager forgets a run when it stops (the user logged out). A
        // timer that has a stamp has been started before, but the stamp does
        // not say whether it ever started a run.
        text = state.lastTrigger.isValid() ? QStringLiteral("前回: 今回のログイン以降、実行されていません")
                                           : QStringLiteral("前回: まだ実行されていません");
    } else {
        // The start stands in for an end that was not recorded, so the line has a moment to show.
        const QDateTime ended = run.ended.isValid() ? run.ended : run.started;
        text = QStringLiteral("前回: %1 ").arg(timerMomentText(ended, now)) + outcomeText(run);
        if (run.restartAt.isValid())
            text += QStringLiteral("。%1 ごろ再実行します").arg(timerMomentText(run.restartAt, now));
    }
    if (workbookOwed)
        text += QStringLiteral("。今月の一覧はできていますが、Excel ブックがありません。次回の実行で作成します");
    return text;
}

QString monthlyRefusalLine(bool enable, ManagerAnswer answer, const QString &message)
{
    QString text = enable ? QStringLiteral("有効にできませんでした") : QStringLiteral("無効にできませんでした");
    // A timeout takes precedence over any message; with neither, the bare refusal is returned.
    if (answer == ManagerAnswer::TimedOut)
        return text + QStringLiteral("（systemd が応答しません）");
    if (!message.isEmpty())
        return text + QStringLiteral(": ") + message;
    return text;
}
