#pragma once

#include "SiteProcess.h"

#include <QJsonObject>
#include <QList>

struct BenchmarkOptions
{
    QList<int> brokers{200};
    int pageDelayMs = 50;
    int pauseMs = 500;
};

// The figures of one N: the site's serving time, and what the program's own
// process reported of its run.
struct RunFigures
{
    int brokers = 0;
    ServingTime serving;
    QJsonObject measured;
    QString error;
};

// For every N: the site with N brokers in a process of its own, then the
// program in another, measured over one complete harvest.
QList<RunFigures> runBenchmark(const BenchmarkOptions &options);
