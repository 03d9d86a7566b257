#pragma once

#include <QtGlobal>

// One process, held from before it is looked at until it is signalled: where
// the system has process file descriptors, a signal reaches the process that
// was held, never one that took its number after it ended. Only a number
// that names one process is held (isProcessId): never a group, never all.
class ProcessHandle
{
public:
    explicit ProcessHandle(qint64 pid);
    ~ProcessHandle();
    ProcessHandle(const ProcessHandle &) = delete;
    ProcessHandle &operator=(const ProcessHandle &) = delete;

    // False for a number that names no single process, or a process that
    // has ended.
    bool isHeld() const { return m_held; }
    // Asks the process to end as the session's end does (SIGTERM). False
    // when it is not held or has ended since.
    bool terminate();

private:
    qint64 m_pid = 0;
    int m_fd = -1;
    bool m_held = false;
};
