/*
 * Turns the text of /proc, the page maps and getrusage into memory and CPU figures. Small helpers
 * read a file whole and pick fields by name or by position; the pids that processTree collects are
 * meant for memoryOf and uniqueResidentKb, which add them up. Nothing is kept between calls: CPU
 * figures are running totals, so the cost of a span is the difference of two readings.
 */
#include "ProcFigures.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <QPair>

#include <fcntl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <unordered_set>
#include <vector>

namespace {

QByteArray readProcFile(const QString &path)
{
    // /proc files report a size of 0: read until the end instead.
    QFile file(path);
    // A process can end after its pid was listed. Its file then reads as empty, which kbField
    // turns into 0 and statFields into an empty list.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The value of a "Name:   1234 kB" line of a status or smaps file.
qint64 kbField(const QByteArray &text, const QByteArray &name)
{
    const int at = text.indexOf('\n' + name + ':');
    // The newline before the name and the colon after it keep "Pss" from matching inside
    // "SwapPss:" or "Pss_Anon:". A match at the very start has no newline before it;
    // residentRanges relies on that case, as it passes single lines.
    const int start = at >= 0 ? at + 1 : (text.startsWith(name + ':') ? 0 : -1);
    if (start < 0)
        return 0;
    const int end = text.indexOf('\n', start);
    const QByteArray line = text.mid(start + name.size() + 1, end < 0 ? -1 : end - start - name.size() - 1);
    // From "VmRSS:   1234 kB" the rest of the line is "   1234 kB"; simplified and split, its
    // first word gives 1234.
    return line.simplified().split(' ').value(0).toLongLong();
}

// The fields of /proc/PID/stat after the command name, which may hold spaces.
QList<QByteArray> statFields(pid_t pid)
{
    const QByteArray stat = readProcFile(QStringLiteral("/proc/%1/stat").arg(pid));
    // The last parenthesis, because the command name may hold some itself. Skipping it and the
    // space after it makes index 0 the state: "12 (a) b) S 1" gives "S", "1".
    const int close = stat.lastIndexOf(')');
    if (close < 0)
        return {};
    return stat.mid(close + 2).split(' ');
}

QList<pid_t> childrenOf(pid_t pid)
{
    QList<pid_t> children;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    const QStringList threads = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // The kernel lists children under the thread that started them, so the main thread's list
    // alone would miss some.
    for (const QString &thread : threads) {
        const QByteArray list = readProcFile(tasks + QLatin1Char('/') + thread + QStringLiteral("/children"));
        for (const QByteArray &child : list.simplified().split(' ')) {
            // Splitting an empty list still gives one empty entry, which would otherwise become
            // pid 0.
            if (!child.isEmpty())
                children << pid_t(child.toInt());
        }
    }
    return children;
}

qint64 ms(const timeval &time)
{
    return qint64(time.tv_sec) * 1000 + time.tv_usec / 1000;
}

// User and system time are each cut to whole milliseconds before they are added: 0.9 ms of both
// gives 0. threadCpuUs adds microseconds instead.
qint64 cpuMs(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Address ranges of a process that hold resident pages, from its smaps.
QList<QPair<quint64, quint64>> residentRanges(pid_t pid)
{
    QList<QPair<quint64, quint64>> ranges;
    QPair<quint64, quint64> current;
    const QByteArray smaps = readProcFile(QStringLiteral("/proc/%1/smaps").arg(pid));
    for (const QByteArray &line : smaps.split('\n')) {
        // A mapping's header, "7f00-7f80 r-xp 0 08:01 12 /usr/lib/...", then its "Name: value" lines.
        const QByteArray first = line.left(line.indexOf(' '));
        const int dash = first.indexOf('-');
        // Only a header's first word has a dash and no colon; the words of the value lines end in
        // a colon. The range is kept until the mapping's Rss line decides whether it counts.
        if (dash > 0 && !first.contains(':')) {
            current = {first.left(dash).toULongLong(nullptr, 16), first.mid(dash + 1).toULongLong(nullptr, 16)};
        } else if (first == "Rss:" && kbField(line, "Rss") > 0) {
            ranges << current;
        }
    }
    return ranges;
}

// Adds the frames of the resident pages; false when they read as 0, which
// the kernel answers to anyone but root.
bool addPageFrames(pid_t pid, std::unordered_set<quint64> &frames)
{
    const int fd = ::open(QStringLiteral("/proc/%1/pagemap").arg(pid).toLocal8Bit().constData(), O_RDONLY);
    // A page map that cannot be opened, as when the process has ended, adds no frames and does not
    // void the sum of the others.
    if (fd < 0)
        return true;
    const quint64 pageSize = quint64(sysconf(_SC_PAGESIZE));
    constexpr quint64 Present = quint64(1) << 63;
    constexpr quint64 FrameMask = (quint64(1) << 55) - 1;
    bool framesVisible = true;
    std::vector<quint64> entries;
    for (const auto &range : residentRanges(pid)) {
        // The page map holds one 64-bit entry for each virtual page. With pages of 4096 bytes, the
        // range 7f0000-7f3000 takes 3 entries, read from offset 2032 * 8 = 16256.
        entries.resize((range.second - range.first) / pageSize);
        const ssize_t bytes = ::pread(fd, entries.data(), entries.size() * sizeof(quint64),
                                      off_t(range.first / pageSize * sizeof(quint64)));
        // The cast keeps the division signed: a failed read gives -1 / 8 = 0 and the loop does not
        // run. After a short read only the entries that arrived are looked at, not what the vector
        // held before.
        for (ssize_t i = 0; i < bytes / ssize_t(sizeof(quint64)); ++i) {
            if (!(entries[size_t(i)] & Present))
                continue;
            const quint64 frame = entries[size_t(i)] & FrameMask;
            // One present page with frame 0 is enough to make the answer false, and it stays
            // false.
            framesVisible = framesVisible && frame != 0;
            frames.insert(frame);
        }
    }
    ::close(fd);
    return framesVisible;
}

} // namespace

QList<pid_t> processTree(pid_t root)
{
    QList<pid_t> tree{root};
    // The list grows while it is walked, so the size is asked anew each time and an index is used,
    // which survives the list's reallocation. Root 10 with children 11 and 12, and 13 under 11,
    // gives 10, 11, 12, 13.
    for (int i = 0; i < tree.size(); ++i)
        tree << childrenOf(tree.at(i));
    return tree;
}

ProcessMemory memoryOf(const QList<pid_t> &processes, bool withPss)
{
    ProcessMemory sum;
    for (const pid_t pid : processes) {
        const QByteArray status = readProcFile(QStringLiteral("/proc/%1/status").arg(pid));
        // A process that has ended since the tree was read is left out of the count as well as of
        // the sums.
        if (status.isEmpty())
            continue;
        ++sum.processes;
        sum.rssKb += kbField(status, "VmRSS");
        sum.hwmKb += kbField(status, "VmHWM");
        sum.anonKb += kbField(status, "RssAnon");
        if (withPss)
            sum.pssKb += kbField(readProcFile(QStringLiteral("/proc/%1/smaps_rollup").arg(pid)), "Pss");
    }
    return sum;
}

qint64 uniqueResidentKb(const QList<pid_t> &processes)
{
    // One set for all the processes: a frame that several of them map goes in once.
    std::unordered_set<quint64> frames;
    for (const pid_t pid : processes) {
        if (!addPageFrames(pid, frames))
            return -1;
    }
    return qint64(frames.size()) * sysconf(_SC_PAGESIZE) / 1024;
}

qint64 processCpuMs(pid_t pid)
{
    // utime and stime are the 12th and 13th fields after the command name.
    const QList<QByteArray> fields = statFields(pid);
    if (fields.size() < 13)
        return 0;
    // Multiplied before dividing, so that ticks are not lost to whole seconds: at 100 ticks a
    // second, 7 ticks are 7000 / 100 = 70 ms.
    return (fields.at(11).toLongLong() + fields.at(12).toLongLong()) * 1000 / sysconf(_SC_CLK_TCK);
}

qint64 msSinceProcessStart()
{
    // starttime, the 20th field after the command name, counts ticks since boot.
    const QList<QByteArray> fields = statFields(getpid());
    if (fields.size() < 20)
        return -1;
    timespec now{};
    // This clock also runs while the machine is suspended, as starttime's base does; one that
    // stops then would give too short a time.
    clock_gettime(CLOCK_BOOTTIME, &now);
    const qint64 nowMs = qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    return nowMs - fields.at(19).toLongLong() * 1000 / sysconf(_SC_CLK_TCK);
}

qint64 selfCpuMs()
{
    return cpuMs(RUSAGE_SELF);
}

qint64 threadCpuMs()
{
    return cpuMs(RUSAGE_THREAD);
}

qint64 threadCpuUs()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    const auto us = [](const timeval &time) { return qint64(time.tv_sec) * 1000000 + time.tv_usec; };
    return us(usage.ru_utime) + us(usage.ru_stime);
}

MachineFigures machineFigures()
{
    MachineFigures machine;
    machine.cpus = int(sysconf(_SC_NPROCESSORS_ONLN));
    const QByteArray cpuinfo = readProcFile(QStringLiteral("/proc/cpuinfo"));
    for (const QByteArray &line : cpuinfo.split('\n')) {
        // The line is repeated for each logical CPU; the first one stands for all. Without such a
        // line the model stays empty.
        if (line.startsWith("model name")) {
            machine.cpuModel = QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
            break;
        }
    }
    machine.memoryKb = kbField(readProcFile(QStringLiteral("/proc/meminfo")), "MemTotal");
    return machine;
}

MachineCpuTime machineCpuTime()
{
    // "cpu  user nice system idle iowait irq softirq steal ..." in ticks.
    const QByteArray stat = readProcFile(QStringLiteral("/proc/stat"));
    const QList<QByteArray> fields = stat.left(stat.indexOf('\n')).simplified().split(' ');
    MachineCpuTime time;
    // Stops at steal: the guest times after it are already contained in user and nice and would
    // count twice.
    for (int i = 1; i < fields.size() && i <= 8; ++i) {
        const qint64 ms = fields.at(i).toLongLong() * 1000 / sysconf(_SC_CLK_TCK);
        time.totalMs += ms;
        // 4 is idle and 5 iowait. At 100 ticks a second, "cpu 100 0 50 800 50 0 0 0" gives 10000
        // ms in total, 1500 of them busy.
        if (i != 4 && i != 5)
            time.busyMs += ms;
    }
    return time;
}
