#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

// What a run working in its own process (--batch, --monthly) publishes of
// itself in db/running.json, for the window to follow: written whole under a
// temporary name and then renamed, at most about once a second, and once more
// at the end with the outcome. The file stays after the end: the window shows
// the outcome of a run it watched. A killed run leaves its last state behind,
// so a state is taken for a working run only while its process holds the
// data lock (livenessOf).
struct PublishedRun
{
    // The file's format; a file of another version is not read.
    static constexpr int FormatVersion = 1;

    qint64 pid = 0;
    QString host;         // the machine the run works on
    QString kind;         // "monthly" or "batch"
    QDateTime started;    // local time
    QString prefecture;   // the prefecture read now
    int hitsDone = 0;     // hits of that prefecture done ...
    int hitCount = 0;     // ... of all its hits
    int minutesLeft = -1; // the run's estimate for the prefecture; -1: none yet
    QString wait;         // the wait for a busy site, as the status line says it
    QString status;       // the run's status line, as it is
    int progressMax = 0;  // the run's bar: prefectures begun of all
    int progressPosition = 0;
    QString outputPath; // the file written now

    // The end: none while the run works.
    struct End
    {
        QString outcome; // "completed", "stopped", "siteUnreachable", "siteChanged", "outputFailed"
        int exitCode = 0;
        qint64 rows = 0;
        int lostHits = 0;
        QString changes;   // what a refresh found, as the end message says it
        QStringList lines; // the end's lines, as the run wrote them
    };
    std::optional<End> end;

    // One run from its start to its end, whatever it published between.
    bool sameRun(const PublishedRun &other) const { return pid == other.pid && started == other.started; }
};

QString runStatePath(const QString &dataFolder);
QByteArray runStateJson(const PublishedRun &run);
// None for a file that is missing, not whole, or of another format version,
// and for one that is damaged or not ours: a field missing or of another
// type, a number not whole or out of its range (a pid that names no single
// process, counts beyond an int, rows beyond what a JSON number holds
// exactly). Nothing read is converted before it is checked.
std::optional<PublishedRun> parseRunState(const QByteArray &json);
std::optional<PublishedRun> readRunState(const QString &path);
// Whole under a temporary name, then renamed. False, reason given, when the
// file could not be written; the old one then stays as it was.
bool writeRunState(const QString &path, const PublishedRun &run, QString *reason = nullptr);

// Whether the run a state names still works: a process of this program
// other than this one that holds the data lock. Another program's process, or
// this process itself, is never a run, whatever the file names.
enum class RunLiveness {
    Working,
    // Its process has ended (power loss, SIGKILL) or the lock is free: the
    // state is stale, nothing works.
    Gone,
    // Its process has ended, but the data lock is still held by no process of
    // this machine: a network folder's lock, or one a crashed system left.
    StaleLock,
};
RunLiveness livenessOf(const PublishedRun &run, const QString &dataFolder);
QString thisHost();

// Asks the run a state names to stop as SIGTERM asks (its place kept): only
// a working run (livenessOf) of this machine, held before it is checked, so
// that the signal reaches the process checked. False, nothing sent, for any
// other, and when the signal could not be sent.
bool askRunToStop(const PublishedRun &run, const QString &dataFolder);

// The writer of a run's state: each change is kept, and written at once when
// the last write is a second old, else at that second. A write that fails
// never stops the run: it is told once (failed) and tried again with the next
// change.
class RunStatePublisher : public QObject
{
    Q_OBJECT
public:
    static constexpr int IntervalMs = 1000;

    explicit RunStatePublisher(const QString &path, QObject *parent = nullptr);

    void publish(const PublishedRun &run);
    // At once, whenever the last write was.
    void publishNow(const PublishedRun &run);

    std::function<void(const QString &reason)> failed;

private:
    void write();

    QString m_path;
    PublishedRun m_pending;
    QElapsedTimer m_sinceWrite;
    QTimer m_timer;
    bool m_toldFailure = false;
};
