#pragma once

#include <QString>

// One copy of the program per logon: an exclusive lock on a file named
// "Zizoro_Search" in the user's runtime folder (without one, in the user's
// data folder). The system drops the lock when the process ends, however it
// ends.
class SingleInstance
{
public:
    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // False when another copy holds the lock, or the lock cannot be taken.
    bool claim();
    void release();

    static QString lockPath();

private:
    int m_fd = -1;
};
