#include "platform/ProcessIdentity.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <limits>
#include <sys/types.h>

namespace {

// The program's name, as installed and as built.
const QString ProgramName = QStringLiteral("permore");

// The kernel's own limit, where pid_max cannot be read.
constexpr qint64 PidMaxLimit = 4194304;

// The executable a process runs, as the system names it; empty when it
// cannot be read. A program replaced on the disk (a package upgraded under a
// running copy) is still its own program.
QString executableOf(const QString &process)
{
    QString target = QFileInfo(QStringLiteral("/proc/%1/exe").arg(process)).symLinkTarget();
    const QString deleted = QStringLiteral(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return target;
}

// The first word of a process's command line; empty when it cannot be read.
QString commandOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray words = file.read(4096);
    return QFile::decodeName(words.left(words.indexOf('\0')));
}

bool namesThisProgram(const QString &path, const QString &own)
{
    const QString name = QFileInfo(path).fileName();
    return !name.isEmpty() && (name == ProgramName || name == QFileInfo(own).fileName());
}

} // namespace

qint64 highestProcessId()
{
    static const qint64 highest = [] {
        QFile file(QStringLiteral("/proc/sys/kernel/pid_max"));
        bool ok = false;
        const qint64 pidMax = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong(&ok) : 0;
        const qint64 limit = ok && pidMax > 1 ? pidMax : PidMaxLimit;
        return qMin(limit - 1, qint64(std::numeric_limits<pid_t>::max()));
    }();
    return highest;
}

bool isProcessId(qint64 pid)
{
    return pid > 1 && pid <= highestProcessId();
}

bool isThisProgram(qint64 pid)
{
    if (!isProcessId(pid))
        return false;
    const QString own = executableOf(QStringLiteral("self"));
    const QString executable = executableOf(QString::number(pid));
    if (!executable.isEmpty())
        return executable == own || QFileInfo(executable).fileName() == ProgramName;
    return namesThisProgram(commandOf(pid), own);
}
