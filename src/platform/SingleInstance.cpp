/*
 * Guards a data folder with flock() on files in its db. claim() opens the file and polls for the
 * exclusive lock, and release() or the destructor gives it back, leaving the file on the disk. The
 * static functions need no object: holders() reads the kernel's table of locks, while
 * heldByAnyone() tries the lock itself.
 */
#include "platform/SingleInstance.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int RetryMs = 50;

} // namespace

SingleInstance::SingleInstance(const QString &dataFolder, Lock lock)
    : m_path(lockPath(dataFolder, lock))
{}

SingleInstance::~SingleInstance()
{
    release();
}

QString SingleInstance::lockPath(const QString &dataFolder, Lock lock)
{
    switch (lock) {
    case Lock::Window:
        return dataFolder + QStringLiteral("/db/Zizoro_Window");
    case Lock::Check:
        return dataFolder + QStringLiteral("/db/Zizoro_Check");
    case Lock::Data:
        break;
    }
    return dataFolder + QStringLiteral("/db/Zizoro_Search");
}

bool SingleInstance::claim(int waitMs)
{
    // A claim already held, or one whose file could not be opened before, is answered without
    // another try.
    if (m_fd >= 0 || m_unavailable)
        return true;
    const QByteArray path = QFile::encodeName(m_path);
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        m_unavailable = true;
        qWarning("permore: cannot lock %s: %s", path.constData(), std::strerror(errno));
        return true;
    }
    QElapsedTimer clock;
    clock.start();
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        // With waitMs 0 one attempt is made; with 100 the tries come at about 0, 50 and 100 ms.
        if (clock.elapsed() >= waitMs) {
            ::close(m_fd);
            m_fd = -1;
            return false;
        }
        QThread::msleep(RetryMs);
    }
    return true;
}

void SingleInstance::release()
{
    // A second call does nothing, so the destructor may follow an explicit release.
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

QList<qint64> SingleInstance::holders(const QString &dataFolder, Lock lock)
{
    QList<qint64> pids;
    struct stat info = {};
    if (::stat(QFile::encodeName(lockPath(dataFolder, lock)).constData(), &info) != 0)
        return pids;
    QFile table(QStringLiteral("/proc/locks"));
    if (!table.open(QIODevice::ReadOnly))
        return pids;
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF": the holder's pid,
    // then the device and the inode of the file.
    const QByteArray inode = QByteArray::number(qulonglong(info.st_ino));
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        const qsizetype kind = fields.indexOf("FLOCK");
        // In the sample line FLOCK is field 1, the pid field 4 and the device with inode field 5,
        // which splits into 08, 01 and 5678.
        if (kind < 0 || fields.size() < kind + 5)
            continue;
        if (fields.at(kind + 4).split(':').value(2) != inode)
            continue;
        bool ok = false;
        const qint64 pid = fields.at(kind + 3).toLongLong(&ok);
        if (ok && !pids.contains(pid))
            pids << pid;
    }
    return pids;
}

bool SingleInstance::heldByAnyone(const QString &dataFolder, Lock lock)
{
    const int fd = ::open(QFile::encodeName(lockPath(dataFolder, lock)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A shared lock is refused only while someone holds an exclusive one, the kind claim() takes.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}
