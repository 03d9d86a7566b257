#include "Report.h"

#include <QJsonArray>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int LabelWidth = 58;
constexpr int ColumnWidth = 24;

// The derived figures of one run, per hit or per page load where it says so.
struct Derived
{
    Derived(const RunFigures &run, int pauseMs)
        : hits(qMax(1, run.list.hits))
        , brokers(run.list.brokers)
        , reuse(run.reuse)
        , refresh(run.refresh)
        , loads(run.loads)
        , serving(run.serving)
        , pauseMs(pauseMs)
        , m(run.measured)
        , timeline(run.measured.value(QStringLiteral("timeline")).toObject())
        , peer(run.peer)
    {
        // The floor: what the site and the program's pacing take at the
        // least. Every page the site served during the run, as its request
        // log tells, costs the time the site takes to serve that kind of page
        // to a plain request, and one pause: the program pauses once after
        // filling the search form, once after reading each result list page
        // and once after each office and overview page. A hit whose pages are
        // not loaded adds nothing.
        servedMs = loads.search * serving.searchMs + loads.result * serving.resultMs + loads.office * serving.officeMs
            + loads.overview * serving.overviewMs;
        pausesMs = double(loads.pages()) * pauseMs;
        floorMs = servedMs + pausesMs;
        wallMs = number(m, "wallMs");
        const int detailLoads = loads.office + loads.overview;
        detailServedMs = detailLoads > 0
            ? (loads.office * serving.officeMs + loads.overview * serving.overviewMs) / detailLoads
            : 0;
        brokersStarted = int(number(timeline, "brokersStarted"));
    }

    static double number(const QJsonObject &object, const char *key)
    {
        return object.value(QLatin1String(key)).toDouble();
    }
    // A figure of the timeline over the count of another.
    double perEach(const char *key, const char *count) const
    {
        return number(timeline, key) / qMax(1.0, number(timeline, count));
    }
    double perHit(double value) const { return value / hits; }
    // The median broker's time beyond its two pauses.
    double brokerBeyondPausesMs() const { return number(timeline, "brokerMedianMs") - 2.0 * pauseMs; }

    int hits;
    int brokers;
    bool reuse;
    std::optional<RefreshFigures> refresh;
    SiteLoads loads;
    ServingTime serving;
    int pauseMs;
    QJsonObject m;
    QJsonObject timeline;
    QJsonObject peer;
    double servedMs = 0;
    double pausesMs = 0;
    double floorMs = 0;
    double wallMs = 0;
    double detailServedMs = 0;
    int brokersStarted = 0;
};

// Where a refresh's time goes, measured and at the least: its start (the
// search form), each result page with the rows written on it from the
// previous file, and each changed hit with its pages loaded and read.
struct RefreshCosts
{
    explicit RefreshCosts(const Derived &r)
    {
        const double changed = r.refresh ? r.refresh->changes.hits : 0;
        startMs = Derived::number(r.timeline, "firstResultStartMs");
        startFloorMs = r.serving.searchMs + r.pauseMs;
        // A changed hit counts from the request of its office page to its row
        // on the disk; hits of its broker after it are read from the same pages.
        const double fetchedMs = Derived::number(r.timeline, "fetchedRowMs");
        perChangedHitMs = changed > 0 ? fetchedMs / changed : 0;
        changedHitFloorMs = changed > 0 ? (r.loads.office * (r.serving.officeMs + r.pauseMs)
                                           + r.loads.overview * (r.serving.overviewMs + r.pauseMs))
                / changed
                                        : 0;
        detailLoadsPerChangedHit = changed > 0 ? (r.loads.office + r.loads.overview) / changed : 0;
        // The rest of the run is the result pages'.
        perPageMs = (r.wallMs - startMs - fetchedMs) / qMax(1, r.loads.result);
        pageFloorMs = r.serving.resultMs + r.pauseMs;
        perPreviousRowMs = r.perEach("quietRowMs", "quietRows");
    }

    double projectedMs(int pages, int changed) const { return startMs + pages * perPageMs + changed * perChangedHitMs; }
    double projectedFloorMs(int pages, int changed) const
    {
        return startFloorMs + pages * pageFloorMs + changed * changedHitFloorMs;
    }

    double startMs = 0;
    double startFloorMs = 0;
    double perPageMs = 0;
    double pageFloorMs = 0;
    double perChangedHitMs = 0;
    double changedHitFloorMs = 0;
    double detailLoadsPerChangedHit = 0;
    double perPreviousRowMs = 0;
};

// 東京都, the largest list: what a refresh of it is projected to take.
constexpr int TokyoHits = 26906;
constexpr int TokyoResultPages = 539;
constexpr double RefreshMinutesGoal = 20;
constexpr double RefreshFloorGoal = 1.1;

void printRow(const QString &label, const QStringList &cells)
{
    QString line = label.leftJustified(LabelWidth);
    for (const QString &cell : cells)
        line += cell.rightJustified(ColumnWidth);
    std::printf("%s\n", qPrintable(line));
}

void printRow(const QString &label, const QList<Derived> &runs, const std::function<QString(const Derived &)> &cell)
{
    QStringList cells;
    for (const Derived &run : runs)
        cells << (run.m.isEmpty() ? QStringLiteral("-") : cell(run));
    printRow(label, cells);
}

QString fixed(double value, int decimals = 1)
{
    return QString::number(value, 'f', decimals);
}

QString mb(double kb)
{
    return QString::number(kb / 1024.0, 'f', 0);
}

bool anyRefresh(const QList<Derived> &runs)
{
    return std::any_of(runs.begin(), runs.end(), [](const Derived &r) { return r.refresh.has_value(); });
}

QString minutes(double ms)
{
    return fixed(ms / 60000.0);
}

QString yesNo(bool yes)
{
    return yes ? QStringLiteral("yes") : QStringLiteral("NO");
}

void printMachine(const MachineFigures &machine, const BenchmarkOptions &options)
{
    std::printf("Machine: %d CPUs (nproc), %s, %.1f GB memory\n", machine.cpus, qPrintable(machine.cpuModel),
                machine.memoryKb / 1024.0 / 1024.0);
    std::printf("Site: permore-site in a process of its own, page delay %d ms; %s (%s), N hits: rows of its result\n"
                "list, one per office of a broker, so fewer brokers than hits\n",
                options.pageDelayMs, qPrintable(BenchPrefectureItem), qPrintable(BenchPrefecture));
    const char *runs = "reusing the pages of the broker read just before, as it ships";
    if (options.compareReuse)
        runs = "each N loading every page, then reusing the pages of the broker read just before";
    if (options.refreshShare)
        runs = "each N in full, then refreshed from that file once the site has changed its register a month\n"
               "later; the list in the 2026 markup (it shows what a refresh compares), for both runs";
    std::printf("Program: the main window with Qt WebEngine, offscreen, Chromium without GPU, pauses of %d ms;\n"
                "%s\n\n",
                options.pauseMs, runs);
}

void printPace(const QList<Derived> &runs)
{
    printRow(QStringLiteral("Hits in the list / brokers (licence keys)"), runs,
             [](const Derived &r) { return QStringLiteral("%1 / %2").arg(r.hits).arg(r.brokers); });
    printRow(QStringLiteral("Rows written"), runs,
             [](const Derived &r) { return QString::number(Derived::number(r.m, "rows")); });
    if (anyRefresh(runs))
        printRow(QStringLiteral("Hits changed since the previous file"), runs, [](const Derived &r) {
            return r.refresh ? QString::number(r.refresh->changes.hits) : QStringLiteral("-");
        });
    printRow(QStringLiteral("Page loads the site served during the run"), runs,
             [](const Derived &r) { return QString::number(r.loads.pages()); });
    printRow(QStringLiteral("  search form + result list pages"), runs,
             [](const Derived &r) { return QStringLiteral("%1 + %2").arg(r.loads.search).arg(r.loads.result); });
    printRow(QStringLiteral("  office + overview pages"), runs,
             [](const Derived &r) { return QStringLiteral("%1 + %2").arg(r.loads.office).arg(r.loads.overview); });
    printRow(QStringLiteral("  failed answers / requests for other paths"), runs,
             [](const Derived &r) { return QStringLiteral("%1 / %2").arg(r.loads.failed).arg(r.loads.other); });
    printRow(QStringLiteral("Site serves search / result / office / overview (ms)"), runs, [](const Derived &r) {
        return QStringLiteral("%1/%2/%3/%4")
            .arg(fixed(r.serving.searchMs), fixed(r.serving.resultMs), fixed(r.serving.officeMs),
                 fixed(r.serving.overviewMs));
    });
    printRow(QStringLiteral("Pauses due, one per page load (s)"), runs,
             [](const Derived &r) { return fixed(r.pausesMs / 1000.0); });
    printRow(QStringLiteral("Floor: loads x serving + pauses (s)"), runs,
             [](const Derived &r) { return fixed(r.floorMs / 1000.0); });
    printRow(QStringLiteral("Wall time, Start pressed to run ended (s)"), runs,
             [](const Derived &r) { return fixed(r.wallMs / 1000.0); });
    printRow(QStringLiteral("Ratio wall / floor (target <= 1.03; a refresh <= 1.1)"), runs,
             [](const Derived &r) { return fixed(r.wallMs / qMax(1.0, r.floorMs), 3); });
    printRow(QStringLiteral("Requests per hit"), runs,
             [](const Derived &r) { return fixed(double(r.loads.pages() + r.loads.other) / r.hits, 3); });
    printRow(QStringLiteral("Wall time per hit (ms)"), runs,
             [](const Derived &r) { return fixed(r.perHit(r.wallMs)); });
}

// Each N's run loading every page against its run reusing the pages.
void printReuse(const QList<Derived> &runs)
{
    std::printf("\nLoading every page -> reusing the pages of the broker read just before\n");
    for (int i = 0; i + 1 < runs.size(); i += 2) {
        const Derived &before = runs.at(i);
        const Derived &after = runs.at(i + 1);
        if (before.m.isEmpty() || after.m.isEmpty())
            continue;
        const double requestsBefore = double(before.loads.pages() + before.loads.other) / before.hits;
        const double requestsAfter = double(after.loads.pages() + after.loads.other) / after.hits;
        const double wallBefore = before.perHit(before.wallMs);
        const double wallAfter = after.perHit(after.wallMs);
        std::printf("  N=%d: requests per hit %s -> %s (%s%% fewer), wall time per hit %s -> %s ms (%s%% less)\n",
                    before.hits, qPrintable(fixed(requestsBefore, 3)), qPrintable(fixed(requestsAfter, 3)),
                    qPrintable(fixed(100.0 * (1.0 - requestsAfter / qMax(1e-9, requestsBefore)))),
                    qPrintable(fixed(wallBefore)), qPrintable(fixed(wallAfter)),
                    qPrintable(fixed(100.0 * (1.0 - wallAfter / qMax(1e-9, wallBefore)))));
    }
}

// Each N's refresh: whether it wrote what it should, where its time went,
// and what a refresh of 東京都 would take at that pace.
void printRefresh(const QList<Derived> &runs, double share)
{
    QList<Derived> refreshes;
    QList<Derived> fulls;
    for (int i = 1; i < runs.size(); ++i) {
        if (runs.at(i).refresh && !runs.at(i).m.isEmpty()) {
            refreshes << runs.at(i);
            fulls << runs.at(i - 1);
        }
    }
    if (refreshes.isEmpty())
        return;
    std::printf("\nRefresh, %s %% of the hits changed a month later\n", qPrintable(fixed(100.0 * share)));
    for (const Derived &r : refreshes) {
        std::printf("  N=%d: the site's %s\n", r.hits, qPrintable(r.refresh->served));
        std::printf("  N=%d: the file: %s\n", r.hits, qPrintable(r.refresh->check.summary(r.hits, r.refresh->changes)));
    }
    QStringList heads;
    for (const Derived &r : refreshes)
        heads << QStringLiteral("N=%1").arg(r.hits);
    std::printf("\nWhere the refresh's time goes, measured / floor (ms)\n");
    printRow(QString(), heads);
    const auto twoCells = [](double measured, double floor) {
        return QStringLiteral("%1 / %2").arg(fixed(measured), fixed(floor));
    };
    printRow(QStringLiteral("  start: Start -> first result page asked for"), refreshes, [&](const Derived &r) {
        const RefreshCosts costs(r);
        return twoCells(costs.startMs, costs.startFloorMs);
    });
    printRow(QStringLiteral("  each result page, its unchanged rows written"), refreshes, [&](const Derived &r) {
        const RefreshCosts costs(r);
        return twoCells(costs.perPageMs, costs.pageFloorMs);
    });
    printRow(QStringLiteral("    of it each row from the previous file"), refreshes,
             [](const Derived &r) { return fixed(RefreshCosts(r).perPreviousRowMs, 2); });
    printRow(QStringLiteral("  each changed hit, its pages loaded and read"), refreshes, [&](const Derived &r) {
        const RefreshCosts costs(r);
        return twoCells(costs.perChangedHitMs, costs.changedHitFloorMs);
    });
    printRow(QStringLiteral("    page loads per changed hit"), refreshes,
             [](const Derived &r) { return fixed(RefreshCosts(r).detailLoadsPerChangedHit, 2); });
    printRow(QStringLiteral("  the whole run, wall / floor, within %1 x floor").arg(RefreshFloorGoal), refreshes,
             [](const Derived &r) {
                 const double ratio = r.wallMs / qMax(1.0, r.floorMs);
                 return fixed(ratio, 3) + QLatin1Char(' ') + yesNo(ratio <= RefreshFloorGoal);
             });

    const int changed = qRound(share * TokyoHits);
    std::printf("\nProjected to 東京都: %d hits on %d result pages, %d of them changed (%s %%), from the costs\n"
                "above: start + pages x each result page + changed hits x each changed hit\n",
                TokyoHits, TokyoResultPages, changed, qPrintable(fixed(100.0 * share)));
    printRow(QString(), heads);
    printRow(QStringLiteral("  refresh, wall time (min)"), refreshes,
             [&](const Derived &r) { return minutes(RefreshCosts(r).projectedMs(TokyoResultPages, changed)); });
    printRow(QStringLiteral("  refresh, floor (min)"), refreshes,
             [&](const Derived &r) { return minutes(RefreshCosts(r).projectedFloorMs(TokyoResultPages, changed)); });
    printRow(QStringLiteral("  ratio wall / floor"), refreshes, [&](const Derived &r) {
        const RefreshCosts costs(r);
        return fixed(costs.projectedMs(TokyoResultPages, changed)
                         / qMax(1.0, costs.projectedFloorMs(TokyoResultPages, changed)),
                     3);
    });
    printRow(QStringLiteral("  under %1 minutes / within %2 x floor").arg(RefreshMinutesGoal).arg(RefreshFloorGoal),
             refreshes, [&](const Derived &r) {
                 const RefreshCosts costs(r);
                 const double wall = costs.projectedMs(TokyoResultPages, changed);
                 return yesNo(wall < RefreshMinutesGoal * 60000.0) + QStringLiteral(" / ")
                     + yesNo(wall <= RefreshFloorGoal * costs.projectedFloorMs(TokyoResultPages, changed));
             });
    QStringList fullCells;
    for (const Derived &full : fulls)
        fullCells << (full.m.isEmpty() ? QStringLiteral("-") : fixed(full.perHit(full.wallMs) * TokyoHits / 3600000.0));
    printRow(QStringLiteral("  for comparison: a full run at its pace above (h)"), fullCells);
}

void printOverhead(const QList<Derived> &runs)
{
    std::printf("\nPer office or overview page load, time beyond the floor (ms)\n");
    printRow(QStringLiteral("  load in Chromium, beyond the site's serving"), runs,
             [](const Derived &r) { return fixed(r.perEach("detailLoadMs", "detailLoads") - r.detailServedMs); });
    printRow(QStringLiteral("  step, page loaded -> next request, beyond the pause"), runs,
             [](const Derived &r) { return fixed(r.perEach("stepMs", "steps") - r.pauseMs); });
    printRow(QStringLiteral("    of it UI-thread CPU (capture, extraction, writing)"), runs,
             [](const Derived &r) { return fixed(r.perEach("stepCpuMs", "steps")); });
    printRow(QStringLiteral("    capture script round trip alone (median)"), runs, [](const Derived &r) {
        return fixed(Derived::number(r.m.value(QStringLiteral("capture")).toObject(), "medianUs") / 1000.0);
    });
    printRow(QStringLiteral("    for comparison: a bare page, same pages"), runs, [](const Derived &r) {
        const QJsonObject bare = r.m.value(QStringLiteral("bare")).toObject();
        return fixed(Derived::number(bare, "loadMs") / qMax(1.0, Derived::number(bare, "loads")) - r.detailServedMs);
    });
    printRow(QStringLiteral("  request, Navigate -> load started"), runs,
             [](const Derived &r) { return fixed(r.perEach("requestMs", "requests")); });

    std::printf("\nPer broker read from the site, medians (ms)\n");
    printRow(QStringLiteral("  office page started -> the next broker's"), runs,
             [](const Derived &r) { return QString::number(Derived::number(r.timeline, "brokerMedianMs")); });
    printRow(QStringLiteral("    beyond its two pauses"), runs,
             [](const Derived &r) { return QString::number(r.brokerBeyondPausesMs()); });
    if (!runs.isEmpty() && !runs.first().peer.isEmpty()) {
        printRow(QStringLiteral("    for comparison: Playwright, same pages, beyond its pauses"), runs,
                 [](const Derived &r) { return fixed(Derived::number(r.peer, "brokerMedianBeyondPausesMs"), 0); });
        printRow(QStringLiteral("    the program's time beyond the pauses / the peer's"), runs, [](const Derived &r) {
            const double peerMs = Derived::number(r.peer, "brokerMedianBeyondPausesMs");
            return peerMs > 0 ? fixed(r.brokerBeyondPausesMs() / peerMs, 2) : QStringLiteral("-");
        });
        printRow(QStringLiteral("    the peer's page, request -> markup read"), runs,
                 [](const Derived &r) { return fixed(Derived::number(r.peer, "pageMedianMs")); });
    }
    // A pause that ends before the next request has the row synced inside
    // it; one that ends before the row is synced counts here.
    printRow(QStringLiteral("  overview loaded -> its row's files synced"), runs,
             [](const Derived &r) { return QString::number(Derived::number(r.timeline, "rowOnDiskMedianMs")); });
    printRow(QStringLiteral("  files synced -> place saved"), runs,
             [](const Derived &r) { return QString::number(Derived::number(r.timeline, "placeSaveMedianMs")); });

    std::printf("\nPer hit, time beyond the floor (ms)\n");
    printRow(QStringLiteral("  office and overview pages, as above"), runs, [](const Derived &r) {
        const double perLoad = r.perEach("detailLoadMs", "detailLoads") - r.detailServedMs
            + r.perEach("stepMs", "steps") - r.pauseMs + r.perEach("requestMs", "requests");
        return fixed(r.perHit(perLoad * (r.loads.office + r.loads.overview)));
    });
    // A refresh reads most result pages with no detail page between them.
    printRow(QStringLiteral("  result list pages after the first, beyond their floor"), runs, [](const Derived &r) {
        if (r.refresh)
            return QStringLiteral("-");
        const double floor = qMax(0, r.loads.result - 1) * (r.serving.resultMs + r.pauseMs);
        return fixed(r.perHit(Derived::number(r.timeline, "resultDetourMs") - floor));
    });
    printRow(QStringLiteral("  search form and first result list, beyond their floor"), runs, [](const Derived &r) {
        if (r.refresh)
            return QStringLiteral("-");
        const double floor = r.serving.searchMs + r.serving.resultMs + 2.0 * r.pauseMs;
        return fixed(r.perHit(Derived::number(r.timeline, "beforeFirstDetailMs") - floor));
    });
    printRow(QStringLiteral("  end of the run after the last page"), runs,
             [](const Derived &r) { return fixed(r.perHit(Derived::number(r.timeline, "afterLastStepMs"))); });
    printRow(QStringLiteral("  total beyond the floor"), runs,
             [](const Derived &r) { return fixed(r.perHit(r.wallMs - r.floorMs)); });
    printRow(QStringLiteral("  (result-list loads during the detail pages)"), runs,
             [](const Derived &r) { return QString::number(Derived::number(r.timeline, "resultListLoads")); });
}

void printCpu(const QList<Derived> &runs)
{
    std::printf("\nCPU per hit, user + system (ms)\n");
    printRow(QStringLiteral("  program's process, all threads (target <= 10)"), runs,
             [](const Derived &r) { return fixed(r.perHit(Derived::number(r.m, "processCpuMs")), 2); });
    printRow(QStringLiteral("    of it the UI thread"), runs,
             [](const Derived &r) { return fixed(r.perHit(Derived::number(r.m, "uiCpuMs")), 2); });
    printRow(QStringLiteral("  for comparison: a bare page's process, one load"), runs, [](const Derived &r) {
        const QJsonObject bare = r.m.value(QStringLiteral("bare")).toObject();
        return fixed(Derived::number(bare, "processCpuMs") / qMax(1.0, Derived::number(bare, "loads")), 2);
    });
    printRow(QStringLiteral("  browser processes (zygote, renderers alive at the end)"), runs,
             [](const Derived &r) { return fixed(r.perHit(Derived::number(r.m, "browserProcessesCpuMs")), 2); });
    printRow(QStringLiteral("  machine busy during the run, % of all CPUs"), runs, [](const Derived &r) {
        return fixed(100.0 * Derived::number(r.m, "machineBusyMs") / qMax(1.0, Derived::number(r.m, "machineTotalMs")));
    });
    printRow(QStringLiteral("    of it the program and its browser processes"), runs, [](const Derived &r) {
        return fixed(100.0 * Derived::number(r.m, "programTreeCpuMs")
                     / qMax(1.0, Derived::number(r.m, "machineTotalMs")));
    });
}

void printStartUp(const QList<Derived> &runs)
{
    std::printf("\nStart-up (ms)\n");
    printRow(QStringLiteral("  window painted, from exec (to 10 ms) (target <= 1000)"), runs,
             [](const Derived &r) { return QString::number(Derived::number(r.m, "paintFromExecMs")); });
    printRow(QStringLiteral("    exec -> main()"), runs,
             [](const Derived &r) { return QString::number(Derived::number(r.m, "mainFromExecMs")); });
    printRow(QStringLiteral("    main() -> show() returned"), runs,
             [](const Derived &r) { return QString::number(Derived::number(r.m, "showFromMainMs")); });
    printRow(QStringLiteral("    main() -> first paint"), runs,
             [](const Derived &r) { return QString::number(Derived::number(r.m, "paintFromMainMs")); });
}

QJsonObject checkpointAt(const Derived &run, int brokers)
{
    for (const QJsonValue &value : run.m.value(QStringLiteral("checkpoints")).toArray()) {
        if (value.toObject().value(QStringLiteral("brokers")).toInt() == brokers)
            return value.toObject();
    }
    return {};
}

void printMemory(const QList<Derived> &runs)
{
    std::printf("\nMemory of the program and its browser processes (MB), by brokers started: the peak of the\n"
                "summed VmRSS since the line before / now: resident with each shared page counted once / summed\n"
                "Pss / summed RssAnon; then the program's CPU per broker since the line before (ms)\n");
    int most = 0;
    for (const Derived &run : runs)
        most = qMax(most, run.brokersStarted);
    QList<int> marks;
    for (int brokers = 0; brokers < most; brokers += 100)
        marks << brokers;
    for (const int brokers : marks) {
        QStringList cells;
        for (const Derived &run : runs) {
            const QJsonObject now = checkpointAt(run, brokers);
            if (now.isEmpty()) {
                cells << QString();
                continue;
            }
            QString cell = mb(Derived::number(now, "peakRssKb")) + QLatin1Char('/')
                + mb(Derived::number(now, "uniqueKb")) + QLatin1Char('/') + mb(Derived::number(now, "pssKb"))
                + QLatin1Char('/') + mb(Derived::number(now, "anonKb"));
            const QJsonObject before = checkpointAt(run, brokers - 100 > 0 ? (brokers - 1) / 100 * 100 : 0);
            const double done = brokers - Derived::number(before, "brokers");
            if (brokers > 0 && done > 0)
                cell += QStringLiteral(" %1").arg(
                    fixed((Derived::number(now, "processCpuMs") - Derived::number(before, "processCpuMs")) / done, 2));
            cells << cell;
        }
        printRow(brokers == 0 ? QStringLiteral("  at Start") : QStringLiteral("  after %1 brokers").arg(brokers),
                 cells);
    }
    // Each run's end, however many brokers it started.
    printRow(QStringLiteral("  at the end"), runs, [](const Derived &r) {
        const QJsonObject end = checkpointAt(r, r.brokersStarted);
        const QJsonObject before = checkpointAt(r, r.brokersStarted > 0 ? (r.brokersStarted - 1) / 100 * 100 : 0);
        QString cell = mb(Derived::number(end, "peakRssKb")) + QLatin1Char('/') + mb(Derived::number(end, "uniqueKb"))
            + QLatin1Char('/') + mb(Derived::number(end, "pssKb")) + QLatin1Char('/')
            + mb(Derived::number(end, "anonKb"));
        const double done = r.brokersStarted - Derived::number(before, "brokers");
        if (done > 0)
            cell += QStringLiteral(" %1").arg(
                fixed((Derived::number(end, "processCpuMs") - Derived::number(before, "processCpuMs")) / done, 2));
        return cell;
    });
    printRow(QStringLiteral("  sum of VmHWM at the end (upper bound of the peak)"), runs,
             [](const Derived &r) { return mb(Derived::number(checkpointAt(r, r.brokersStarted), "hwmKb")); });
    printRow(QStringLiteral("  longest time one of these readings took (ms)"), runs, [](const Derived &r) {
        double longest = 0;
        for (const QJsonValue &value : r.m.value(QStringLiteral("checkpoints")).toArray())
            longest = qMax(longest, Derived::number(value.toObject(), "costMs"));
        return fixed(longest, 0);
    });
    printRow(QStringLiteral("  processes at the end (program, zygotes, renderers)"), runs, [](const Derived &r) {
        return QString::number(Derived::number(checkpointAt(r, r.brokersStarted), "processes"));
    });
}

QString heading(const RunFigures &run, const BenchmarkOptions &options)
{
    const QString n = QStringLiteral("N=%1").arg(run.list.hits);
    if (options.refreshShare)
        return n + (run.refresh ? QStringLiteral(" refresh") : QStringLiteral(" full"));
    if (!options.compareReuse)
        return n;
    return n + (run.reuse ? QStringLiteral(" reuse") : QStringLiteral(" every page"));
}

} // namespace

void printReport(const MachineFigures &machine, const BenchmarkOptions &options, const QList<RunFigures> &runs)
{
    printMachine(machine, options);
    QList<Derived> derived;
    QStringList heads;
    for (const RunFigures &run : runs) {
        derived << Derived(run, options.pauseMs);
        heads << heading(run, options);
    }
    printRow(QString(), heads);
    printPace(derived);
    if (options.compareReuse)
        printReuse(derived);
    if (options.refreshShare)
        printRefresh(derived, *options.refreshShare);
    printOverhead(derived);
    printCpu(derived);
    printStartUp(derived);
    printMemory(derived);
    for (const RunFigures &run : runs) {
        if (!run.error.isEmpty())
            std::printf("\n%s: %s\n", qPrintable(heading(run, options)), qPrintable(run.error));
    }
}
