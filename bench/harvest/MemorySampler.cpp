#include "MemorySampler.h"

#include <algorithm>
#include <chrono>

MemorySampler::MemorySampler(pid_t root, int intervalMs)
    : m_root(root)
    , m_intervalMs(intervalMs)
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

void MemorySampler::sampleUntilStopped()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        lock.unlock();
        const qint64 rss = memoryOf(processTree(m_root), false).rssKb;
        m_ownCpuMs = threadCpuMs();
        lock.lock();
        m_peakRssKb = std::max(m_peakRssKb, rss);
        m_wake.wait_for(lock, std::chrono::milliseconds(m_intervalMs), [this] { return m_stop; });
    }
}
