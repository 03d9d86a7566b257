#include "platform/SingleInstance.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

SingleInstance::SingleInstance(const QString &dataFolder)
    : m_path(lockPath(dataFolder))
{}

SingleInstance::~SingleInstance()
{
    release();
}

QString SingleInstance::lockPath(const QString &dataFolder)
{
    return dataFolder + QStringLiteral("/db/Zizoro_Search");
}

bool SingleInstance::claim()
{
    if (m_fd >= 0 || m_unavailable)
        return true;
    const QByteArray path = QFile::encodeName(m_path);
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        m_unavailable = true;
        qWarning("permore: cannot lock %s: %s", path.constData(), std::strerror(errno));
        return true;
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    return true;
}

void SingleInstance::release()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}
