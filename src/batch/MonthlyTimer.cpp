#include "batch/MonthlyTimer.h"

#include <QProcess>

namespace {

// systemctl answers at once, or not at all (no user manager, no bus).
constexpr int AnswerMs = 5000;

QString systemctl(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("systemctl"), QStringList{QStringLiteral("--user")} + arguments);
    if (!process.waitForFinished(AnswerMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

std::optional<QDateTime> nextMonthlyRun()
{
    const QString timer = QStringLiteral("permore-monthly.timer");
    if (systemctl({QStringLiteral("is-enabled"), timer}) != QLatin1String("enabled"))
        return std::nullopt;
    // "@<seconds since the epoch>", whatever the locale and time zone.
    const QString next = systemctl({QStringLiteral("show"), timer, QStringLiteral("--timestamp=unix"),
                                    QStringLiteral("--property=NextElapseUSecRealtime"), QStringLiteral("--value")});
    bool ok = false;
    const qint64 seconds = next.startsWith(QLatin1Char('@')) ? next.mid(1).toLongLong(&ok) : 0;
    if (!ok || seconds <= 0)
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(seconds);
}

QString nextMonthlyRunText()
{
    return goesOnSentence(nextMonthlyRun());
}

QString goesOnSentence(const std::optional<QDateTime> &next)
{
    if (!next)
        return QStringLiteral("続きは、次に permore --batch --monthly を実行したときに再開します。");
    return QStringLiteral("続きは %1 ごろに自動で再開します。")
        .arg(next->toLocalTime().toString(QStringLiteral("M月d日 H:mm")));
}
