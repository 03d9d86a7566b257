/*
 * Asks the user's systemd about a timer and its service, and switches the timer on or off, by
 * running systemctl. readTimer() and setTimerEnabled() pass their arguments to run(), which starts
 * one process per call and does not wait; the answer comes later through a callback that emits
 * timerRead or timerSet. Output of a read goes through readShownUnits(), which splits it into
 * blocks by unit and builds one UserTimerState. The parsing depends on the time zone and locale
 * that run() sets for the process.
 */
#include "platform/SystemctlServiceManager.h"

#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <memory>

namespace {

using Properties = QHash<QString, QString>;

// systemctl show prints one block of "Name=value" lines per unit, the
// blocks apart by an empty line, in no set order of properties.
QHash<QString, Properties> unitBlocks(const QByteArray &output)
{
    QHash<QString, Properties> units;
    Properties block;
    // Stores the block under its Id and starts a new one; without an Id, as between two empty
    // lines, nothing is stored.
    const auto close = [&] {
        if (block.contains(QStringLiteral("Id")))
            units.insert(block.value(QStringLiteral("Id")), block);
        block.clear();
    };
    for (const QByteArray &line : output.split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.isEmpty()) {
            close();
            continue;
        }
        // Only the first equals sign divides name from value, as values such as TimersCalendar
        // hold more of them.
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (equals > 0)
            block.insert(text.left(equals), text.mid(equals + 1));
    }
    close();
    return units;
}

// "Thu 2026-12-17 17:18:13 UTC"; invalid when empty or "n/a".
QDateTime utcTime(const QString &text)
{
    // Takes the digits alone, here 2026-12-17 17:18:13, and drops weekday and zone, so the text
    // must already be in UTC.
    static const QRegularExpression stamp(QStringLiteral("(\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2})"));
    const QRegularExpressionMatch match = stamp.match(text);
    if (!match.hasMatch())
        return QDateTime();
    QDateTime time = QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Relabels the parsed local time as UTC without moving the clock; a conversion would shift the
    // hours.
    time.setTimeSpec(Qt::UTC);
    return time;
}

// The earliest next_elapse of "{ OnCalendar=… ; next_elapse=… } { … }".
QDateTime earliestCalendarElapse(const QString &timers)
{
    // The value ends at a semicolon or closing brace; n/a has no date and is passed over.
    static const QRegularExpression nextElapse(QStringLiteral("next_elapse=([^;}]*)"));
    QDateTime earliest;
    for (auto match = nextElapse.globalMatch(timers); match.hasNext();) {
        const QDateTime time = utcTime(match.next().captured(1));
        if (time.isValid() && (!earliest.isValid() || time < earliest))
            earliest = time;
    }
    return earliest;
}

ServiceRun serviceRun(const Properties &service)
{
    ServiceRun run;
    run.started = utcTime(service.value(QStringLiteral("ExecMainStartTimestamp")));
    run.ended = utcTime(service.value(QStringLiteral("ExecMainExitTimestamp")));
    run.result = service.value(QStringLiteral("Result"));
    const int code = service.value(QStringLiteral("ExecMainCode")).toInt();
    // Other codes, a normal exit among them, leave run.end at its initial value.
    if (code == int(ServiceRun::End::Killed) || code == int(ServiceRun::End::Dumped))
        run.end = ServiceRun::End(code);
    run.status = service.value(QStringLiteral("ExecMainStatus")).toInt();

    const QString active = service.value(QStringLiteral("ActiveState"));
    // systemd calls a service activating also while it waits to restart, when no process runs, so
    // the substate has to rule that out.
    const bool restartPending = service.value(QStringLiteral("SubState")) == QLatin1String("auto-restart");
    // A oneshot service is "activating" for as long as its process runs.
    run.running = !restartPending
        && (active == QLatin1String("activating") || active == QLatin1String("active")
            || active == QLatin1String("deactivating"));
    if (restartPending) {
        // The wait began at the last state change: 17:18:13 with a RestartUSec of 1min 30s gives
        // 17:19:43.
        const QDateTime waitingSince = utcTime(service.value(QStringLiteral("StateChangeTimestamp")));
        if (waitingSince.isValid())
            run.restartAt = waitingSince.addSecs(timeSpanSeconds(service.value(QStringLiteral("RestartUSec"))));
    }
    return run;
}

// systemctl's message without its trailing line feed; the first line is the
// one that says what went wrong.
QString firstLine(const QByteArray &text)
{
    return QString::fromUtf8(text).trimmed().section(QLatin1Char('\n'), 0, 0);
}

} // namespace

QString shownTimerProperties()
{
    // One list serves both units, since systemctl leaves out what a unit type lacks. Id has to
    // stay in it, or unitBlocks() drops every block; a name read below but not listed here reads
    // as empty.
    return QStringLiteral("Id,LoadState,UnitFileState,ActiveState,SubState,NextElapseUSecRealtime,TimersCalendar,"
                          "RandomizedDelayUSec,LastTriggerUSec,Result,ExecMainCode,ExecMainStatus,"
                          "ExecMainStartTimestamp,ExecMainExitTimestamp,StateChangeTimestamp,RestartUSec");
}

UserTimerState readShownUnits(const QByteArray &output, const QString &timerUnit, const QString &serviceUnit)
{
    const QHash<QString, Properties> units = unitBlocks(output);
    // A unit without a block gives an empty set of properties, which reads as not installed, not
    // enabled and not waiting.
    const Properties timer = units.value(timerUnit);
    UserTimerState state;
    const QString load = timer.value(QStringLiteral("LoadState"));
    state.installed = !load.isEmpty() && load != QLatin1String("not-found");
    const QString unitFile = timer.value(QStringLiteral("UnitFileState"));
    state.enabled = unitFile == QLatin1String("enabled") || unitFile == QLatin1String("enabled-runtime");
    state.waiting = timer.value(QStringLiteral("ActiveState")) == QLatin1String("active");
    // Only an active timer has coming times; otherwise both stay unset.
    if (state.waiting) {
        state.nextElapse = utcTime(timer.value(QStringLiteral("NextElapseUSecRealtime")));
        state.calendarElapse = earliestCalendarElapse(timer.value(QStringLiteral("TimersCalendar")));
    }
    state.randomizedDelaySecs = timeSpanSeconds(timer.value(QStringLiteral("RandomizedDelayUSec")));
    state.lastTrigger = utcTime(timer.value(QStringLiteral("LastTriggerUSec")));
    state.lastRun = serviceRun(units.value(serviceUnit));
    return state;
}

// Adds up the pieces of a span: 1h 30min gives 3600 + 1800 = 5400. One unknown piece, such as
// infinity, makes the whole span 0, and an empty span is 0 too.
qint64 timeSpanSeconds(const QString &span)
{
    static const QRegularExpression part(QStringLiteral("^(\\d+(?:\\.\\d+)?)(y|month|w|d|h|min|s|ms|us|µs)$"));
    // A year counts as 365.25 days and a month as a twelfth of it: 31557600 / 12 = 2629800.
    static const QHash<QString, double> unitSeconds = {
        {QStringLiteral("y"), 31557600}, {QStringLiteral("month"), 2629800}, {QStringLiteral("w"), 604800},
        {QStringLiteral("d"), 86400},    {QStringLiteral("h"), 3600},        {QStringLiteral("min"), 60},
        {QStringLiteral("s"), 1},        {QStringLiteral("ms"), 1e-3},       {QStringLiteral("us"), 1e-6},
        {QStringLiteral("µs"), 1e-6},
    };
    double seconds = 0;
    for (const QString &piece : span.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = part.match(piece);
        if (!match.hasMatch())
            return 0;
        seconds += match.captured(1).toDouble() * unitSeconds.value(match.captured(2));
    }
    // Fractions are cut off, so 900ms becomes 0.
    return qint64(seconds);
}

SystemctlServiceManager::SystemctlServiceManager(const QString &timerUnit, const QString &serviceUnit, QObject *parent)
    : UserServiceManager(parent)
    , m_timerUnit(timerUnit)
    , m_serviceUnit(serviceUnit)
{}

SystemctlServiceManager::~SystemctlServiceManager()
{
    // A call still under way answers no one: its process is killed.
    const QList<QProcess *> processes = findChildren<QProcess *>(QString(), Qt::FindDirectChildrenOnly);
    for (QProcess *process : processes) {
        // Cut off first, so that the kill below cannot call back into an object being destroyed.
        process->disconnect();
        process->kill();
        process->waitForFinished(1000);
        delete process;
    }
}

void SystemctlServiceManager::readTimer()
{
    const QStringList arguments = {QStringLiteral("show"), QStringLiteral("-p"), shownTimerProperties(), m_timerUnit,
                                   m_serviceUnit};
    run(arguments, [this](ManagerAnswer answer, const QString &message, const QByteArray &output) {
        UserTimerState state;
        if (answer == ManagerAnswer::Answered)
            state = readShownUnits(output, m_timerUnit, m_serviceUnit);
        state.answer = answer;
        state.message = message;
        emit timerRead(state);
    });
}

void SystemctlServiceManager::setTimerEnabled(bool enabled)
{
    // With --now the timer is also started or stopped at once, not only for later sessions.
    const QStringList arguments = {enabled ? QStringLiteral("enable") : QStringLiteral("disable"),
                                   QStringLiteral("--now"), m_timerUnit};
    run(arguments,
        [this](ManagerAnswer answer, const QString &message, const QByteArray &) { emit timerSet(answer, message); });
}

void SystemctlServiceManager::run(const QStringList &arguments, const Finished &finished)
{
    auto *process = new QProcess(this);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // utcTime() reads timestamps as UTC, and the check for "Failed to connect" needs untranslated
    // messages, so zone and language are fixed here.
    environment.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("SYSTEMD_COLORS"), QStringLiteral("0"));
    process->setProcessEnvironment(environment);
    process->setProgram(m_program);
    process->setArguments(
        QStringList{QStringLiteral("--user"), QStringLiteral("--no-pager"), QStringLiteral("--no-ask-password")}
        + arguments);

    // The process answers once: by its end, by failing to start, or by the
    // time-out, which kills it. It is deleted once it has ended.
    auto answered = std::make_shared<bool>(false);
    // The slots hold copies of this lambda, so the flag is shared through a pointer.
    const auto answer = [answered, finished](ManagerAnswer how, const QString &message, const QByteArray &output) {
        if (*answered)
            return;
        *answered = true;
        finished(how, message, output);
    };
    auto *deadline = new QTimer(process);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, process, [process, answer] {
        // Answers before the kill, whose finished signal then finds the flag set and only cleans
        // up.
        answer(ManagerAnswer::TimedOut, QString(), QByteArray());
        process->kill();
    });
    // A program that is not there may be told of within start(); the answer
    // still comes later, as every other does.
    QObject::connect(process, &QProcess::errorOccurred, process, [process, answer](QProcess::ProcessError error) {
        // After a failed start no finished signal comes, so this path deletes the process itself;
        // other errors are left to finished.
        if (error != QProcess::FailedToStart)
            return;
        // Runs after start() has returned; the process as context drops the call if it is deleted
        // first.
        QTimer::singleShot(0, process, [process, answer] {
            process->deleteLater();
            answer(ManagerAnswer::NoManager, process->errorString(), QByteArray());
        });
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, answer](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         // deleteLater() waits for the event loop, so the output can still be
                         // read.
                         const QByteArray output = process->readAllStandardOutput();
                         // What systemctl says on success too ("Created symlink …").
                         const QString message = firstLine(process->readAllStandardError());
                         if (status != QProcess::NormalExit)
                             answer(ManagerAnswer::Failed, message, output);
                         else if (exitCode == 0)
                             answer(ManagerAnswer::Answered, message, output);
                         // "Failed to connect to bus: No medium found", or "… to
                         // user scope bus …" in later versions: no user instance.
                         else if (message.startsWith(QLatin1String("Failed to connect")))
                             answer(ManagerAnswer::NoManager, message, output);
                         else
                             answer(ManagerAnswer::Failed, message, output);
                     });
    deadline->start(m_timeoutMs);
    process->start();
}
