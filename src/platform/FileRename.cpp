/*
 * Renames, syncs and removes directory entries through Linux calls, and hands each failure to
 * failed(), which turns errno into the caller's reason.
 */
#include "platform/FileRename.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool failed(QString *reason)
{
    // errno is that of the latest failed call, so no other system call may come between.
    if (reason)
        *reason = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

} // namespace

bool renameWithoutReplacing(const QString &from, const QString &to, QString *reason)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // These two codes mean the flag is not supported; others, such as EEXIST for a taken name, are
    // final.
    if (errno != EINVAL && errno != ENOSYS)
        return failed(reason);
    // A file system without the exclusive rename: a second name, which the
    // system refuses where one exists, then the first name goes.
    if (::link(source.constData(), target.constData()) != 0)
        return failed(reason);
    if (::unlink(source.constData()) != 0)
        return failed(reason);
    return true;
}

bool syncFolder(const QString &folder, QString *reason)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return failed(reason);
    const bool synced = ::fsync(fd) == 0;
    // Comes before close(), which may change errno.
    if (!synced)
        failed(reason);
    ::close(fd);
    return synced;
}

bool removeFileName(const QString &path, QString *reason)
{
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        return failed(reason);
    return true;
}
