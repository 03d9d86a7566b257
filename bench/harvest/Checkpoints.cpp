/*
 * Turns momentary readings of the process tree into a list of JSON checkpoints, with CPU counted
 * from the first of them. That first take() stores the base values the two CPU readers subtract,
 * so it has to come before their figures are used. Each take() also resets the sampler's RSS peak,
 * so a peak covers only the stretch since the checkpoint before.
 */
#include "Checkpoints.h"

#include "MemorySampler.h"
#include "ProcFigures.h"

#include <QElapsedTimer>
#include <QJsonObject>

#include <cstdio>
#include <unistd.h>

Checkpoints::Checkpoints(MemorySampler &sampler, int hits)
    : m_sampler(sampler)
    , m_hits(hits)
{}

qint64 Checkpoints::processCpuMs() const
{
    // The base was stored with the sampler's CPU already off: 900 ms used, 100 by the sampler,
    // base 500, gives 300.
    return selfCpuMs() - m_sampler.ownCpuMs() - m_startProcessCpuMs;
}

qint64 Checkpoints::uiThreadCpuMs() const
{
    return threadCpuMs() - m_startUiCpuMs;
}

void Checkpoints::take(int brokersDone, qint64 atMs)
{
    if (m_list.isEmpty()) {
        m_startProcessCpuMs = selfCpuMs() - m_sampler.ownCpuMs();
        m_startUiCpuMs = threadCpuMs();
    }
    QElapsedTimer cost;
    cost.start();
    const QList<pid_t> tree = processTree(getpid());
    const ProcessMemory memory = memoryOf(tree, true);
    const qint64 uniqueKb = uniqueResidentKb(tree);
    // Sampled at other moments than memory, so the larger of the two is stored as the peak.
    const qint64 peak = m_sampler.takePeakRssKb();
    m_list.append(QJsonObject{
        {QStringLiteral("brokers"), brokersDone},
        {QStringLiteral("atMs"), atMs},
        {QStringLiteral("rssKb"), memory.rssKb},
        {QStringLiteral("peakRssKb"), std::max(peak, memory.rssKb)},
        {QStringLiteral("hwmKb"), memory.hwmKb},
        {QStringLiteral("pssKb"), memory.pssKb},
        {QStringLiteral("anonKb"), memory.anonKb},
        {QStringLiteral("uniqueKb"), uniqueKb},
        {QStringLiteral("processes"), memory.processes},
        {QStringLiteral("processCpuMs"), processCpuMs()},
        {QStringLiteral("uiCpuMs"), uiThreadCpuMs()},
        // The reading itself runs on the UI thread, between two pages.
        {QStringLiteral("costMs"), cost.elapsed()},
    });
    std::fprintf(stderr, "  N=%d hits: %d brokers after %.0f s, %.0f MB resident (program and browsers)\n", m_hits,
                 brokersDone, atMs / 1000.0, memory.rssKb / 1024.0);
}
