#include "run/RunState.h"

#include "platform/ProcessHandle.h"
#include "platform/ProcessIdentity.h"
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSysInfo>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <limits>
#include <sys/types.h>

namespace {

QJsonObject endJson(const PublishedRun::End &end)
{
    return QJsonObject{
        {QStringLiteral("outcome"), end.outcome},   {QStringLiteral("exitCode"), end.exitCode},
        {QStringLiteral("rows"), double(end.rows)}, {QStringLiteral("lostHits"), end.lostHits},
        {QStringLiteral("changes"), end.changes},   {QStringLiteral("lines"), QJsonArray::fromStringList(end.lines)},
    };
}

// Counts, hits and minutes: what an int holds.
constexpr qint64 MaxCount = std::numeric_limits<int>::max();
constexpr qint64 MaxExitCode = 255;
// Rows: every whole number up to here is exact in a JSON number.
constexpr qint64 MaxExactInteger = qint64(1) << 53;

// The fields of a state, read strictly: a field missing, of another type, or
// a number that is not whole or lies outside its range makes the whole state
// unreadable (whole false). A number is compared as the double it is before
// it is converted, so that no value, however large, is converted out of
// range.
class StateFields
{
public:
    StateFields(const QJsonObject &object, bool &whole)
        : m_object(object)
        , m_whole(whole)
    {}

    QJsonValue value(const char *key) const { return m_object.value(QLatin1String(key)); }

    qint64 number(const char *key, qint64 low, qint64 high) const
    {
        const QJsonValue field = value(key);
        if (!field.isDouble())
            return refused(low);
        const double number = field.toDouble();
        // NaN fails both comparisons.
        if (!(number >= double(low) && number <= double(high)) || std::trunc(number) != number)
            return refused(low);
        return qint64(number);
    }

    QString text(const char *key) const
    {
        const QJsonValue field = value(key);
        if (!field.isString())
            return refused(QString());
        return field.toString();
    }

    QStringList texts(const char *key) const
    {
        const QJsonValue field = value(key);
        if (!field.isArray())
            return refused(QStringList());
        QStringList texts;
        for (const QJsonValue &item : field.toArray()) {
            if (!item.isString())
                return refused(QStringList());
            texts << item.toString();
        }
        return texts;
    }

private:
    template <typename T>
    T refused(T fallback) const
    {
        m_whole = false;
        return fallback;
    }

    QJsonObject m_object;
    bool &m_whole;
};

bool processExists(qint64 pid)
{
    if (!isProcessId(pid))
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace

QString runStatePath(const QString &dataFolder)
{
    return dataFolder + QStringLiteral("/db/running.json");
}

QString thisHost()
{
    return QSysInfo::machineHostName();
}

QByteArray runStateJson(const PublishedRun &run)
{
    QJsonObject object{
        {QStringLiteral("format"), PublishedRun::FormatVersion},
        {QStringLiteral("pid"), double(run.pid)},
        {QStringLiteral("host"), run.host},
        {QStringLiteral("kind"), run.kind},
        {QStringLiteral("started"), run.started.toString(Qt::ISODate)},
        {QStringLiteral("prefecture"), run.prefecture},
        {QStringLiteral("hitsDone"), run.hitsDone},
        {QStringLiteral("hitCount"), run.hitCount},
        {QStringLiteral("minutesLeft"), run.minutesLeft},
        {QStringLiteral("wait"), run.wait},
        {QStringLiteral("status"), run.status},
        {QStringLiteral("progressMax"), run.progressMax},
        {QStringLiteral("progressPosition"), run.progressPosition},
        {QStringLiteral("output"), run.outputPath},
        {QStringLiteral("end"), run.end ? QJsonValue(endJson(*run.end)) : QJsonValue()},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

std::optional<PublishedRun> parseRunState(const QByteArray &json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    bool whole = true;
    const StateFields state(document.object(), whole);
    // A file of another version is not read further.
    state.number("format", PublishedRun::FormatVersion, PublishedRun::FormatVersion);
    if (!whole)
        return std::nullopt;
    PublishedRun run;
    // A number that names one process (isProcessId): never a group, all
    // processes or init, whatever pid_t would make of it.
    run.pid = state.number("pid", 2, highestProcessId());
    run.started = QDateTime::fromString(state.text("started"), Qt::ISODate);
    run.host = state.text("host");
    run.kind = state.text("kind");
    run.prefecture = state.text("prefecture");
    run.hitsDone = int(state.number("hitsDone", 0, MaxCount));
    run.hitCount = int(state.number("hitCount", 0, MaxCount));
    run.minutesLeft = int(state.number("minutesLeft", -1, MaxCount));
    run.wait = state.text("wait");
    run.status = state.text("status");
    run.progressMax = int(state.number("progressMax", 0, MaxCount));
    run.progressPosition = qMin(int(state.number("progressPosition", 0, MaxCount)), run.progressMax);
    run.outputPath = state.text("output");
    const QJsonValue end = state.value("end");
    if (end.isObject()) {
        const StateFields e(end.toObject(), whole);
        PublishedRun::End ended;
        ended.outcome = e.text("outcome");
        ended.exitCode = int(e.number("exitCode", 0, MaxExitCode));
        ended.rows = e.number("rows", 0, MaxExactInteger);
        ended.lostHits = int(e.number("lostHits", 0, MaxCount));
        ended.changes = e.text("changes");
        ended.lines = e.texts("lines");
        run.end = ended;
    } else if (!end.isNull()) {
        return std::nullopt;
    }
    if (!whole || !run.started.isValid())
        return std::nullopt;
    return run;
}

std::optional<PublishedRun> readRunState(const QString &path)
{
    QFile file(path);
    // The file is a few hundred bytes; anything far larger is not ours.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1024 * 1024)
        return std::nullopt;
    return parseRunState(file.readAll());
}

bool writeRunState(const QString &path, const PublishedRun &run, QString *reason)
{
    QSaveFile file(path);
    const QByteArray bytes = runStateJson(run);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (reason)
        *reason = file.errorString();
    return false;
}

RunLiveness livenessOf(const PublishedRun &run, const QString &dataFolder)
{
    const bool here = run.host.isEmpty() || run.host == thisHost();
    if (!here) {
        // A run on another machine, over a network folder: only its lock tells.
        return SingleInstance::heldByAnyone(dataFolder) ? RunLiveness::Working : RunLiveness::Gone;
    }
    // This process publishes no state of its own, and a process of another
    // program is no run, whatever a damaged or foreign file names.
    const bool ours = run.pid != QCoreApplication::applicationPid() && isThisProgram(run.pid);
    // The system's table of locks names the holder: a pid used again by
    // another program after a restart holds no lock.
    const QList<qint64> holders = SingleInstance::holders(dataFolder);
    if (ours && holders.contains(run.pid))
        return RunLiveness::Working;
    if (!holders.isEmpty())
        return RunLiveness::Gone;
    if (processExists(run.pid)) {
        // No table to read: this program's process and a lock held will do.
        return ours && SingleInstance::heldByAnyone(dataFolder) ? RunLiveness::Working : RunLiveness::Gone;
    }
    return SingleInstance::heldByAnyone(dataFolder) ? RunLiveness::StaleLock : RunLiveness::Gone;
}

bool askRunToStop(const PublishedRun &run, const QString &dataFolder)
{
    if (!run.host.isEmpty() && run.host != thisHost())
        return false;
    // Held first, so that the process checked is the one signalled.
    ProcessHandle process(run.pid);
    if (!process.isHeld() || livenessOf(run, dataFolder) != RunLiveness::Working)
        return false;
    return process.terminate();
}

RunStatePublisher::RunStatePublisher(const QString &path, QObject *parent)
    : QObject(parent)
    , m_path(path)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &RunStatePublisher::write);
}

void RunStatePublisher::publish(const PublishedRun &run)
{
    m_pending = run;
    if (m_timer.isActive())
        return;
    const qint64 since = m_sinceWrite.isValid() ? m_sinceWrite.elapsed() : IntervalMs;
    if (since >= IntervalMs)
        write();
    else
        m_timer.start(int(IntervalMs - since));
}

void RunStatePublisher::publishNow(const PublishedRun &run)
{
    m_pending = run;
    m_timer.stop();
    write();
}

void RunStatePublisher::write()
{
    m_sinceWrite.start();
    QString reason;
    if (writeRunState(m_path, m_pending, &reason)) {
        m_toldFailure = false;
        return;
    }
    if (!m_toldFailure && failed)
        failed(reason);
    m_toldFailure = true;
}
