#pragma once

#include "ProcFigures.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// Samples the memory of a process tree on a thread of its own, so that the
// peak between two readings is not missed while the UI thread sleeps
// through its pauses: the summed VmRSS, and the summed Pss, whose peak is
// the one a run is judged by. While a result page is loaded, captured and
// read it samples more often, since its capture lives only a moment.
class MemorySampler
{
public:
    MemorySampler(pid_t root, int intervalMs, int closeIntervalMs);
    ~MemorySampler();

    // The highest summed VmRSS seen since the last call, and starts over.
    qint64 takePeakRssKb();
    // The highest summed Pss seen since the start, readings of note() included.
    qint64 peakPssKb() const { return m_peakPssKb.load(); }
    // Samples every closeIntervalMs while on.
    void watchClosely(bool on);
    // A reading on the calling thread at a moment of note; returns its Pss.
    qint64 note();
    // CPU the sampler itself has used, to be left out of the program's.
    qint64 ownCpuMs() const { return m_ownCpuMs.load(); }

private:
    void sampleUntilStopped();
    void keepPss(qint64 pssKb);

    const pid_t m_root;
    const int m_intervalMs;
    const int m_closeIntervalMs;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_closely = false;
    qint64 m_peakRssKb = 0;
    std::atomic<qint64> m_peakPssKb{0};
    std::atomic<qint64> m_ownCpuMs{0};
    std::thread m_thread;
};
