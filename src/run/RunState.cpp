#include "run/RunState.h"

#include "platform/SingleInstance.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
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

bool processExists(qint64 pid)
{
    if (pid <= 0)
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
    const QJsonObject object = document.object();
    if (object.value(QStringLiteral("format")).toInt(-1) != PublishedRun::FormatVersion)
        return std::nullopt;
    PublishedRun run;
    run.pid = qint64(object.value(QStringLiteral("pid")).toDouble());
    run.started = QDateTime::fromString(object.value(QStringLiteral("started")).toString(), Qt::ISODate);
    if (run.pid <= 0 || !run.started.isValid())
        return std::nullopt;
    run.host = object.value(QStringLiteral("host")).toString();
    run.kind = object.value(QStringLiteral("kind")).toString();
    run.prefecture = object.value(QStringLiteral("prefecture")).toString();
    run.hitsDone = object.value(QStringLiteral("hitsDone")).toInt();
    run.hitCount = object.value(QStringLiteral("hitCount")).toInt();
    run.minutesLeft = object.value(QStringLiteral("minutesLeft")).toInt(-1);
    run.wait = object.value(QStringLiteral("wait")).toString();
    run.status = object.value(QStringLiteral("status")).toString();
    run.progressMax = qMax(0, object.value(QStringLiteral("progressMax")).toInt());
    run.progressPosition = qBound(0, object.value(QStringLiteral("progressPosition")).toInt(), run.progressMax);
    run.outputPath = object.value(QStringLiteral("output")).toString();
    const QJsonValue end = object.value(QStringLiteral("end"));
    if (end.isObject()) {
        const QJsonObject e = end.toObject();
        PublishedRun::End ended;
        ended.outcome = e.value(QStringLiteral("outcome")).toString();
        ended.exitCode = e.value(QStringLiteral("exitCode")).toInt();
        ended.rows = qint64(e.value(QStringLiteral("rows")).toDouble());
        ended.lostHits = e.value(QStringLiteral("lostHits")).toInt();
        ended.changes = e.value(QStringLiteral("changes")).toString();
        for (const QJsonValue &line : e.value(QStringLiteral("lines")).toArray())
            ended.lines << line.toString();
        run.end = ended;
    }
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
    const QList<qint64> holders = SingleInstance::holders(dataFolder);
    const bool here = run.host.isEmpty() || run.host == thisHost();
    if (here) {
        // The system's table of locks names the holder: a pid used again by
        // another program after a restart holds no lock.
        if (holders.contains(run.pid))
            return RunLiveness::Working;
        if (!holders.isEmpty())
            return RunLiveness::Gone;
        if (processExists(run.pid)) {
            // No table to read: the process and a lock held will do.
            return SingleInstance::heldByAnyone(dataFolder) ? RunLiveness::Working : RunLiveness::Gone;
        }
        return SingleInstance::heldByAnyone(dataFolder) ? RunLiveness::StaleLock : RunLiveness::Gone;
    }
    // A run on another machine, over a network folder: only its lock tells.
    return SingleInstance::heldByAnyone(dataFolder) ? RunLiveness::Working : RunLiveness::Gone;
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
