#pragma once

#include "RefreshCheck.h"
#include "ServingTime.h"
#include "SiteProcess.h"

#include <QJsonObject>
#include <QList>

#include <optional>

struct BenchmarkOptions
{
    QList<int> hits{200};
    int pageDelayMs = 50;
    int pauseMs = 500;
    // The site copy and the program in the design's layout, so that figures
    // stay comparable with those before, or in the live site's, with its
    // habits off unless asked for.
    BenchLayout layout = BenchLayout::Design;
    SiteHabits habits;
    // Hits the program asks for on a page of the list; 0: its own setting.
    int listPageSize = 0;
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

// Hits a page of the list asks for: the option, else the program's setting.
int askedPageSize(const BenchmarkOptions &options);
// Hits a page holds as the site gives them: the design's site gives 50 at most.
int expectedPageSize(const BenchmarkOptions &options);

// For every N: the site with N hits in a process of its own, then the
// program in another, measured over one complete harvest (two with
// compareReuse or refreshShare, on the same site).
QList<RunFigures> runBenchmark(const BenchmarkOptions &options);
