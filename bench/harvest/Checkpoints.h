#pragma once

#include <QJsonArray>

class MemorySampler;

// Memory and CPU of the program at the start and after every 100 brokers.
class Checkpoints
{
public:
    // hits: the size of the list, for the progress lines.
    Checkpoints(MemorySampler &sampler, int hits);

    // atMs: time since Start was pressed.
    void take(int brokersDone, qint64 atMs);

    // CPU since the first checkpoint, the sampler left out.
    qint64 processCpuMs() const;
    qint64 uiThreadCpuMs() const;

    QJsonArray list() const { return m_list; }

private:
    MemorySampler &m_sampler;
    int m_hits;
    QJsonArray m_list;
    qint64 m_startProcessCpuMs = 0;
    qint64 m_startUiCpuMs = 0;
};
