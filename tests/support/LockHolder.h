#pragma once

#include "platform/SingleInstance.h"

#include <QFile>
#include <QString>

#include <optional>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// A process of its own that holds the data lock of a data folder, as a run
// of another process does: a copy of this test program (the same executable
// as the window the test shows), or, given a program, one that becomes that
// program with the lock kept. It ends with the test, however the test ends.
class LockHolder
{
public:
    explicit LockHolder(const QString &dataFolder, const char *program = nullptr)
    {
        const QByteArray lock = QFile::encodeName(SingleInstance::lockPath(dataFolder));
        // Its end closes on exec: read to its end, the process has become
        // the program.
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            // Only what is safe between fork and exec in a process of threads.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::signal(SIGTERM, SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::close(ready[0]);
            // Not closed on exec: the lock goes with the open file.
            const int fd = ::open(lock.constData(), O_RDWR | O_CREAT, 0644);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
                ::_exit(1);
            if (::write(ready[1], "1", 1) != 1)
                ::_exit(1);
            if (program)
                ::execl(program, program, "600", static_cast<char *>(nullptr));
            ::close(ready[1]);
            while (true)
                ::pause();
        }
        ::close(ready[1]);
        char byte = 0;
        m_holding = m_pid > 0 && ::read(ready[0], &byte, 1) == 1 && ::read(ready[0], &byte, 1) == 0;
        ::close(ready[0]);
    }

    ~LockHolder()
    {
        if (m_pid <= 0 || m_ended)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }

    LockHolder(const LockHolder &) = delete;
    LockHolder &operator=(const LockHolder &) = delete;

    bool holding() const { return m_holding; }
    qint64 pid() const { return m_pid; }

    // The signal that ended it, once it has ended within waitMs; none while
    // it runs.
    std::optional<int> endedBy(int waitMs)
    {
        for (int waited = 0; !m_ended && waited <= waitMs; waited += 10) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_ended = true;
                m_signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
                break;
            }
            ::usleep(10000);
        }
        return m_ended ? std::optional<int>(m_signal) : std::nullopt;
    }

private:
    pid_t m_pid = -1;
    bool m_holding = false;
    bool m_ended = false;
    int m_signal = 0;
};
