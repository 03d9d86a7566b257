#pragma once

#include "SiteProcess.h"

#include <QJsonObject>
#include <QList>

struct BenchmarkOptions
{
    QList<int> hits{200};
    int pageDelayMs = 50;
    int pauseMs = 500;
    // Each N twice on one site copy: the program loading every page, then
    // reusing the pages of the broker read just before, as it ships.
    bool compareReuse = false;
};

// The figures of one measured run: the list it harvested, what the site
// served meanwhile and how fast it serves, and what the program's own
// process reported of its run.
struct RunFigures
{
    SiteList list;
    bool reuse = true; // the run state's reuseBrokerPages
    ServingTime serving;
    SiteLoads loads;
    QJsonObject measured;
    QString error;
};

// For every N: the site with N hits in a process of its own, then the
// program in another, measured over one complete harvest (two with
// compareReuse, on the same site).
QList<RunFigures> runBenchmark(const BenchmarkOptions &options);
