/*
 * A background thread reads the process tree's memory in a loop, while callers collect peaks, add
 * readings or change its pace. The mutex guards the stop flag, the pace and the RSS peak; the Pss
 * peak and the thread's own CPU are atomics, read without it.
 */
#include "MemorySampler.h"

#include <algorithm>
#include <chrono>

// m_thread is declared last, so the members its loop uses are built before it starts.
MemorySampler::MemorySampler(pid_t root, int intervalMs, int closeIntervalMs)
    : m_root(root)
    , m_intervalMs(intervalMs)
    , m_closeIntervalMs(closeIntervalMs)
    , m_thread([this] { sampleUntilStopped(); })
{}

MemorySampler::~MemorySampler()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

qint64 MemorySampler::takePeakRssKb()
{
    const qint64 now = memoryOf(processTree(m_root), false).rssKb;
    std::lock_guard<std::mutex> lock(m_mutex);
    const qint64 peak = std::max(m_peakRssKb, now);
    m_peakRssKb = 0;
    return peak;
}

void MemorySampler::watchClosely(bool on)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closely = on;
    }
    m_wake.notify_one();
}

void MemorySampler::keepPss(qint64 pssKb)
{
    // The sampler's thread and the UI thread both keep their readings.
    qint64 peak = m_peakPssKb.load();
    // A failed exchange reloads peak: keeping 500 over 400 ends if another thread has stored 600.
    while (pssKb > peak) {
        if (m_peakPssKb.compare_exchange_weak(peak, pssKb))
            break;
    }
}

qint64 MemorySampler::note()
{
    const qint64 pss = memoryOf(processTree(m_root), true).pssKb;
    keepPss(pss);
    return pss;
}

void MemorySampler::sampleUntilStopped()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        // Unlocked while reading, so callers need not wait for it.
        lock.unlock();
        const ProcessMemory memory = memoryOf(processTree(m_root), true);
        keepPss(memory.pssKb);
        m_ownCpuMs = threadCpuMs();
        lock.lock();
        m_peakRssKb = std::max(m_peakRssKb, memory.rssKb);
        const bool wasClose = m_closely;
        // A stop or a change of pace ends the wait early.
        m_wake.wait_for(lock, std::chrono::milliseconds(m_closely ? m_closeIntervalMs : m_intervalMs),
                        [this, wasClose] { return m_stop || m_closely != wasClose; });
    }
}
