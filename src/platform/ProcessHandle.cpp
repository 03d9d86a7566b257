/*
 * Holds a process through a pidfd that lives as long as the object, or through its bare number
 * where the system offers none.
 */
#include "platform/ProcessHandle.h"

#include "platform/ProcessIdentity.h"

#include <cerrno>
#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

ProcessHandle::ProcessHandle(qint64 pid)
{
    if (!isProcessId(pid))
        return;
    m_pid = pid;
    // A process that has ended gives ESRCH, which leaves the handle unheld.
    m_fd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (m_fd >= 0) {
        m_held = true;
        return;
    }
    // A system without process file descriptors: the number alone, as long
    // as it names a process.
    m_held = (errno == ENOSYS || errno == EPERM) && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

ProcessHandle::~ProcessHandle()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ProcessHandle::terminate()
{
    if (!m_held)
        return false;
    if (m_fd >= 0)
        return ::syscall(SYS_pidfd_send_signal, m_fd, SIGTERM, nullptr, 0) == 0;
    // To kill(), 0 and negative numbers mean groups.
    return isProcessId(m_pid) && ::kill(pid_t(m_pid), SIGTERM) == 0;
}
