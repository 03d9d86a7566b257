#pragma once

#include <QString>

// One copy of the program for one data folder: an exclusive lock on the file
// "Zizoro_Search" in its db folder, beside the place of a run under way and
// the settings, which are what the lock protects. The window, every
// command-line run and the site check take the same lock, whatever the
// environment names as the user's runtime folder (a timer, cron or su may
// name none). The system drops the lock when the process ends, however it
// ends.
class SingleInstance
{
public:
    // dataFolder: the folder that holds "db" (see dataFolder()).
    explicit SingleInstance(const QString &dataFolder);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // False when another copy holds the lock. Without a db folder the lock
    // file cannot be made: there is then nothing of the folder's to protect,
    // and the claim holds (lockUnavailable says so).
    bool claim();
    bool lockUnavailable() const { return m_unavailable; }
    void release();

    static QString lockPath(const QString &dataFolder);

private:
    QString m_path;
    int m_fd = -1;
    bool m_unavailable = false;
};
