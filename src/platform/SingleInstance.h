#pragma once

#include <QList>
#include <QString>

// An exclusive lock on a file in the db folder of a data folder. Two locks
// are kept there, whatever the environment names as the user's runtime
// folder (a timer, cron or su may name none):
// - Data ("Zizoro_Search"): held only while a run works (the window's own
//   run, a --batch or --monthly run). It guards what a run writes: the place
//   in db/resume.json, the output and the lists beside it.
// - Window ("Zizoro_Window"): held by the window for as long as it is open,
//   so that one window at a time is open; an idle window holds no other.
// - Check ("Zizoro_Check"): one site check at a time; a check reads the site
//   only, so it may run beside a run or a window.
// The system drops a lock when the process ends, however it ends.
class SingleInstance
{
public:
    enum class Lock { Data, Window, Check };

    // dataFolder: the folder that holds "db" (see dataFolder()).
    explicit SingleInstance(const QString &dataFolder, Lock lock = Lock::Data);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // False when another process holds the lock, for waitMs milliseconds
    // (a window that looks at the lock holds it for an instant). Without a
    // db folder the lock file cannot be made: there is then nothing of the
    // folder's to protect, and the claim holds (lockUnavailable says so).
    bool claim(int waitMs = 0);
    bool held() const { return m_fd >= 0; }
    bool lockUnavailable() const { return m_unavailable; }
    void release();

    static QString lockPath(const QString &dataFolder, Lock lock = Lock::Data);

    // Who holds the lock, without taking it: the processes of this machine
    // that hold it, from the system's table of locks (empty when none does
    // or the table cannot be read).
    static QList<qint64> holders(const QString &dataFolder, Lock lock = Lock::Data);
    // Whether any process holds the lock, another machine's over a network
    // folder included. It takes the lock shared for an instant when it is
    // free, so it is asked only when the table of locks does not tell.
    static bool heldByAnyone(const QString &dataFolder, Lock lock = Lock::Data);

private:
    QString m_path;
    int m_fd = -1;
    bool m_unavailable = false;
};
