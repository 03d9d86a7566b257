/*
 * Checks a file for signs of use, first the office lock file by its name, then kernel locks, which
 * it probes without keeping one.
 */
#include "platform/FileInUse.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

bool hasOfficeLockFile(const QFileInfo &file)
{
    return QFileInfo::exists(file.absolutePath() + QStringLiteral("/.~lock.") + file.fileName() + QLatin1Char('#'));
}

// A record lock (fcntl) or a whole-file lock (flock) that some program holds.
bool isLocked(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock record = {};
    record.l_type = F_WRLCK;
    record.l_whence = SEEK_SET;
    // F_GETLK takes no lock: it sets l_type to F_UNLCK if the write lock could be had, else
    // describes the one in the way.
    bool locked = ::fcntl(fd, F_GETLK, &record) == 0 && record.l_type != F_UNLCK;
    if (!locked) {
        // Taken only for an instant; an error other than EWOULDBLOCK counts as not locked.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::flock(fd, LOCK_UN);
        else
            locked = errno == EWOULDBLOCK;
    }
    ::close(fd);
    return locked;
}

} // namespace

bool isHeldByAnotherProgram(const QString &path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return false;
    return hasOfficeLockFile(file) || isLocked(path);
}
