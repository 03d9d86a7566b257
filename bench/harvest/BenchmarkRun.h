#pragma once

#include "RefreshCheck.h"
#include "SiteProcess.h"

#include <QJsonObject>
#include <QList>

#include <optional>

struct BenchmarkOptions
{
    QList<int> hits{200};
    int pageDelayMs = 50;
    int pauseMs = 500;
    // Each N twice on one site copy: the program loading every page, then
    // reusing the pages of the broker read just before, as it ships.
    bool compareReuse = false;
    // Each N in full, then refreshed from that file once the site has
    // changed this share of its hits; 静岡県 in the 2026 markup for both.
    std::optional<double> refreshShare;
    // After the program, Playwright walks the same brokers' pages on the
    // same site copy (bench/peer).
    bool peer = false;
};

// A refresh from the file of the full run before it, on the register a
// month later.
struct RefreshFigures
{
    QString served; // the site's line on the switch of its register
    MonthLaterChanges changes;
    RefreshCheck check;
};

// The figures of one measured run: the list it harvested, what the site
// served meanwhile and how fast it serves, and what the program's own
// process reported of its run.
struct RunFigures
{
    SiteList list;
    bool reuse = true; // the run state's reuseBrokerPages
    std::optional<RefreshFigures> refresh;
    QString csvPath; // the file the run wrote
    ServingTime serving;
    SiteLoads loads;
    QJsonObject measured;
    QJsonObject peer; // the peer's walk of the same site, when asked for
    QString error;
};

// For every N: the site with N hits in a process of its own, then the
// program in another, measured over one complete harvest (two with
// compareReuse or refreshShare, on the same site).
QList<RunFigures> runBenchmark(const BenchmarkOptions &options);
