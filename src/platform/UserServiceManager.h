#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

// What the window needs of the user's service manager (systemd's user
// instance) for one timer and the service it starts: whether a manager runs
// and has the timer, whether the timer is on, turning it on and off, when it
// next elapses and how the service's last run went. Every answer comes later,
// as a signal, so that a slow manager never holds up the window.

// How the manager answered a call.
enum class ManagerAnswer {
    Answered,
    // No manager to ask: no systemctl, or no user instance to connect to.
    NoManager,
    // It did not answer within the time-out.
    TimedOut,
    // It answered with an error; the message gives its words.
    Failed,
};

// The service's last run, as the manager keeps it until it stops itself.
struct ServiceRun
{
    // How the main process ended (ExecMainCode).
    enum class End {
        Exited = 1, // status is the exit code
        Killed = 2, // status is the signal
        Dumped = 3, // killed by the signal in status, with a core dump
    };

    QDateTime started; // invalid when it has not run since the manager started
    QDateTime ended;   // invalid while it runs
    bool running = false;
    // The manager's word for the outcome: "success", "exit-code", "signal",
    // "core-dump", "timeout", "start-limit-hit", …
    QString result;
    End end = End::Exited;
    int status = 0;
    // The manager starts it again at this time after a failure; invalid when
    // it will not.
    QDateTime restartAt;
};

struct UserTimerState
{
    ManagerAnswer answer = ManagerAnswer::Answered;
    // The manager's own words when it did not answer.
    QString message;
    bool installed = false;
    // The unit is enabled: it starts with the user's session.
    bool enabled = false;
    // It is started and counts down to its next elapse.
    bool waiting = false;
    // When it elapses next, its randomised delay included. The manager draws
    // that delay anew each time the timer waits again, so this moment can
    // move within [calendarElapse, calendarElapse + randomizedDelaySecs].
    QDateTime nextElapse;
    QDateTime calendarElapse;
    qint64 randomizedDelaySecs = 0;
    // A persistent timer's stamp, which outlives the manager: when it last
    // started its service, or, where it never has, when the timer itself was
    // first started. Invalid when the timer has never been started.
    QDateTime lastTrigger;
    ServiceRun lastRun;
};

class UserServiceManager : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Answers with timerRead.
    virtual void readTimer() = 0;
    // Enables and starts the timer, or disables and stops it; answers with
    // timerSet.
    virtual void setTimerEnabled(bool enabled) = 0;

signals:
    void timerRead(const UserTimerState &state);
    void timerSet(ManagerAnswer answer, const QString &message);
};
