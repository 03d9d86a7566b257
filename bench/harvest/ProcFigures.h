#pragma once

#include <QList>
#include <QString>

#include <sys/types.h>

// Figures of running processes read from /proc (Linux).

struct ProcessMemory
{
    qint64 rssKb = 0;  // VmRSS: resident now
    qint64 hwmKb = 0;  // VmHWM: the most it was ever resident
    qint64 pssKb = 0;  // Pss: resident, pages shared between processes split among them
    qint64 anonKb = 0; // RssAnon: resident heap and stacks, where a leak would show
    int processes = 0;
};

// The process and every process it started, directly or not (Chromium's
// zygote and renderers are children of the zygote, not of the program).
QList<pid_t> processTree(pid_t root);

// Summed over the processes; Pss only when asked, reading it walks every mapping.
ProcessMemory memoryOf(const QList<pid_t> &processes, bool withPss);

// Resident memory of the processes with every physical page counted once,
// however many of them map it (Chromium's processes share its library and
// the zygote's pages); -1 where the page frames cannot be read (not root).
qint64 uniqueResidentKb(const QList<pid_t> &processes);

// User plus system CPU of one process, all its threads, in milliseconds.
qint64 processCpuMs(pid_t pid);

// Milliseconds since the kernel started this process (to its 10 ms tick).
qint64 msSinceProcessStart();

// User plus system CPU in milliseconds: the whole process, or the calling thread.
qint64 selfCpuMs();
qint64 threadCpuMs();
// The calling thread's, in microseconds, for steps that take less than a millisecond.
qint64 threadCpuUs();

// Time all CPUs of the machine have spent, and of it busy, in milliseconds.
struct MachineCpuTime
{
    qint64 busyMs = 0;
    qint64 totalMs = 0;
};

MachineCpuTime machineCpuTime();

struct MachineFigures
{
    int cpus = 0;
    QString cpuModel;
    qint64 memoryKb = 0;
};

MachineFigures machineFigures();
