#pragma once

#include "ProcFigures.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// Samples the resident memory of a process tree on a thread of its own, so
// that the peak between two readings is not missed while the UI thread
// sleeps through its pauses.
class MemorySampler
{
public:
    MemorySampler(pid_t root, int intervalMs);
    ~MemorySampler();

    // The highest summed VmRSS seen since the last call, and starts over.
    qint64 takePeakRssKb();
    // CPU the sampler itself has used, to be left out of the program's.
    qint64 ownCpuMs() const { return m_ownCpuMs.load(); }

private:
    void sampleUntilStopped();

    const pid_t m_root;
    const int m_intervalMs;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    qint64 m_peakRssKb = 0;
    std::atomic<qint64> m_ownCpuMs{0};
    std::thread m_thread;
};
