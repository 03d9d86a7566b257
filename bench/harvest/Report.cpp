/*
 * Prints a benchmark report as plain text tables on standard output, with a column for each run
 * and a row for each figure. The raw runs are first turned into Derived values, which set the
 * measured time against a floor made of the site's serving time and the program's pauses. The
 * section printers then hand a label and a small function to printRow, which calls that function
 * for one run at a time. Column headings are printed once at the top, so the later tables depend
 * on the runs keeping their order; the refresh tables work on a subset and print headings of their
 * own. Comparisons between runs also go by position: a run is set against its neighbour in the
 * list.
 */
#include "Report.h"

#include "RefreshProjection.h"

#include <QJsonArray>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Both widths are minimums: the justifying calls pad short text but do not cut long text. A label
// over 58 characters or a cell over 24 pushes the rest of its line to the right, which is why one
// long label in printMemory is split over two rows.
constexpr int LabelWidth = 58;
constexpr int ColumnWidth = 24;

// The derived figures of one run, per hit or per page load where it says so.
struct Derived
{
    // Hits are raised to at least 1 because they are a divisor throughout the report, so a run
    // with an empty list shows 1 hit here. The parameter pauseMs hides the member of the same name
    // in the body; both hold the same value.
    Derived(const RunFigures &run, int pauseMs)
        : source(&run)
        , hits(qMax(1, run.list.hits))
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
        // One pause per page load: 100 loads with pauses of 1000 ms give 100000 ms, printed later
        // as 100.0 s.
        pausesMs = double(loads.pages()) * pauseMs;
        floorMs = servedMs + pausesMs;
        wallMs = number(m, "wallMs");
        const int detailLoads = loads.office + loads.overview;
        // The mean serving time of a detail page, weighted by how often each kind was loaded. With
        // 3 office pages at 10 ms and 1 overview page at 30 ms it is 60 / 4 = 15 ms. Without
        // detail loads it is 0, which avoids a division by zero.
        detailServedMs = detailLoads > 0
            ? (loads.office * serving.officeMs + loads.overview * serving.overviewMs) / detailLoads
            : 0;
        brokersStarted = int(number(timeline, "brokersStarted"));
    }

    // A key that is absent, or whose value is not a number, reads as 0. A figure that was not
    // recorded therefore prints as 0 and raises no error.
    static double number(const QJsonObject &object, const char *key)
    {
        return object.value(QLatin1String(key)).toDouble();
    }
    // A figure of the timeline over the count of another.
    double perEach(const char *key, const char *count) const
    {
        // The divisor is at least 1, so a count of 0 returns the sum itself instead of dividing by
        // zero. A sum of 450 ms over 3 loads gives 150 ms.
        return number(timeline, key) / qMax(1.0, number(timeline, count));
    }
    // Spreads a total of the whole run over its hits: 90000 ms over 50 hits is 1800 ms. The
    // constructor's lower bound on hits keeps the division valid.
    double perHit(double value) const { return value / hits; }
    // The median broker's time beyond its two pauses.
    double brokerBeyondPausesMs() const { return number(timeline, "brokerMedianMs") - 2.0 * pauseMs; }
    // Counts requests for other paths besides the page loads, so it can exceed pages per hit.
    double requestsPerHit() const { return double(loads.pages() + loads.other) / hits; }
    // Builds the costs anew from the raw run at each call and reads through source, so the run
    // must still exist. The callers here pass only runs that printRefresh has picked out as
    // measured refreshes.
    RefreshCosts refreshCosts() const { return RefreshCosts(*source, pauseMs); }

    // Borrowed, not owned: it points into the list given to printReport. Copies of a Derived share
    // the pointer, and it stays valid as long as that list is neither changed nor destroyed.
    const RunFigures *source;
    int hits;
    int brokers;
    bool reuse;
    // Empty for a run that is not a refresh. Test it before using the arrow operator, as the rows
    // shared by full and refresh runs do.
    std::optional<RefreshFigures> refresh;
    SiteLoads loads;
    ServingTime serving;
    int pauseMs;
    // The measured figures as JSON. An empty object marks a run without measurements, and its
    // cells then print as a dash.
    QJsonObject m;
    QJsonObject timeline;
    // Figures of the comparison tool on the same pages; empty when there are none.
    QJsonObject peer;
    double servedMs = 0;
    double pausesMs = 0;
    double floorMs = 0;
    double wallMs = 0;
    // Subtracted from the average detail load time to leave what the browser adds to the site's
    // serving.
    double detailServedMs = 0;
    int brokersStarted = 0;
};

// The goals of a refresh of 東京都.
constexpr double RefreshMinutesGoal = 20;
// A factor on the floor, not a time: with a floor of 1000 s, a wall time of up to 1100 s meets the
// goal.
constexpr double RefreshFloorGoal = 1.1;

void printRow(const QString &label, const QStringList &cells)
{
    // Padding counts UTF-16 units, not the width on screen, so a label with full-width characters
    // would line up differently in a terminal.
    QString line = label.leftJustified(LabelWidth);
    for (const QString &cell : cells)
        line += cell.rightJustified(ColumnWidth);
    std::printf("%s\n", qPrintable(line));
}

// Turns each run into one cell and passes the cells to the other overload. The function is not
// called for a run without measurements, so cell functions need not handle that case, and the dash
// keeps later runs in their own columns.
void printRow(const QString &label, const QList<Derived> &runs, const std::function<QString(const Derived &)> &cell)
{
    QStringList cells;
    for (const Derived &run : runs)
        cells << (run.m.isEmpty() ? QStringLiteral("-") : cell(run));
    printRow(label, cells);
}

// Fixed notation, without an exponent for large or small values: 2.345 with 2 decimals is cut to
// two places, and 12 with the default prints as 12.0.
QString fixed(double value, int decimals = 1)
{
    return QString::number(value, 'f', decimals);
}

// Takes kilobytes of 1024 bytes and rounds to whole megabytes: 1536000 becomes 1500.
QString mb(double kb)
{
    return QString::number(kb / 1024.0, 'f', 0);
}

// Decides whether the row about changed hits appears at all, so a benchmark without refreshes does
// not print a row of dashes.
bool anyRefresh(const QList<Derived> &runs)
{
    return std::any_of(runs.begin(), runs.end(), [](const Derived &r) { return r.refresh.has_value(); });
}

// 90000 ms prints as 1.5.
QString minutes(double ms)
{
    return fixed(ms / 60000.0);
}

// The failing answer is in capitals so that it stands out in a table of numbers.
QString yesNo(bool yes)
{
    return yes ? QStringLiteral("yes") : QStringLiteral("NO");
}

void printMachine(const MachineFigures &machine, const BenchmarkOptions &options)
{
    // The memory goes from kilobytes to gigabytes by two divisions by 1024: 16777216 KB prints as
    // 16.0 GB.
    std::printf("Machine: %d CPUs (nproc), %s, %.1f GB memory\n", machine.cpus, qPrintable(machine.cpuModel),
                machine.memoryKb / 1024.0 / 1024.0);
    std::printf("Site: permore-site in a process of its own, page delay %d ms; %s (%s), N hits: rows of its result\n"
                "list, one per office of a broker, so fewer brokers than hits\n",
                options.pageDelayMs, qPrintable(BenchPrefectureItem), qPrintable(BenchPrefecture));
    // The pointer from qPrintable belongs to a temporary byte array that lives until the end of
    // the whole printf statement. Choosing it inside the conditional is therefore valid, but
    // storing it in a variable first would leave it dangling.
    if (options.layout == BenchLayout::Live)
        std::printf("Layout: live (/TAKKEN/, a session from the search page, a broker's pages posted); sessions end "
                    "%s, %s\n",
                    options.habits.sessionRequests > 0
                        ? qPrintable(QStringLiteral("after %1 requests").arg(options.habits.sessionRequests))
                        : "never",
                    options.habits.pageBefore ? "the page before given once" : "every page as asked");
    else
        std::printf("Layout: design (/ZIZORO/, a broker's pages by GET, at most 50 hits a page)\n");
    std::printf("List page size asked for: %d\n", askedPageSize(options));
    const char *runs = "reusing the pages of the broker read just before, as it ships";
    // The later test wins: with both options set, the text describes the refresh. The function
    // heading gives the refresh the same precedence, so the two must be changed together.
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
    // The row is for the whole table, so full runs beside a refresh still need a cell and get a
    // dash.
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
    printRow(QStringLiteral("  failed / for an ended session / other paths"), runs, [](const Derived &r) {
        return QStringLiteral("%1 / %2 / %3").arg(r.loads.failed).arg(r.loads.sessionEnded).arg(r.loads.other);
    });
    // Shows the size asked for next to the size the list was read at, because the number of result
    // pages, and so the floor, depends on the size really used.
    printRow(QStringLiteral("Hits a list page asked for / read at (fell back to 50?)"), runs, [](const Derived &r) {
        return QStringLiteral("%1 / %2 (%3)")
            .arg(Derived::number(r.m, "pageSizeAsked"))
            .arg(Derived::number(r.m, "pageSizeRead"))
            .arg(r.m.value(QStringLiteral("pagesFellBack")).toBool() ? QStringLiteral("yes") : QStringLiteral("no"));
    });
    printRow(QStringLiteral("Site serves search / result / office / overview (ms)"), runs, [](const Derived &r) {
        // The four texts are passed in a single arg call, which fills all the places at once. The
        // order of the arguments must match the order named in the label.
        return QStringLiteral("%1/%2/%3/%4")
            .arg(fixed(r.serving.searchMs), fixed(r.serving.resultMs), fixed(r.serving.officeMs),
                 fixed(r.serving.overviewMs));
    });
    // Two measurements of the same kind of page at different row counts, which show how serving
    // time grows with the rows.
    printRow(QStringLiteral("  a result page of n rows / of m rows (ms)"), runs, [](const Derived &r) {
        return QStringLiteral("%1: %2 / %3: %4")
            .arg(r.serving.smallRows)
            .arg(fixed(r.serving.smallMs))
            .arg(r.serving.largeRows)
            .arg(fixed(r.serving.largeMs));
    });
    printRow(QStringLiteral("Pauses due, one per page load (s)"), runs,
             [](const Derived &r) { return fixed(r.pausesMs / 1000.0); });
    printRow(QStringLiteral("Floor: loads x serving + pauses (s)"), runs,
             [](const Derived &r) { return fixed(r.floorMs / 1000.0); });
    printRow(QStringLiteral("Wall time, Start pressed to run ended (s)"), runs,
             [](const Derived &r) { return fixed(r.wallMs / 1000.0); });
    // A wall time of 515 s over a floor of 500 s prints as 1.030. The floor counts as at least 1
    // ms, so a run without page loads does not divide by zero. Three decimals are needed because
    // the targets differ from 1 by only a few hundredths.
    printRow(QStringLiteral("Ratio wall / floor (target <= 1.03; a refresh <= 1.1)"), runs,
             [](const Derived &r) { return fixed(r.wallMs / qMax(1.0, r.floorMs), 3); });
    printRow(QStringLiteral("Requests per hit"), runs, [](const Derived &r) { return fixed(r.requestsPerHit(), 3); });
    printRow(QStringLiteral("Wall time per hit (ms)"), runs,
             [](const Derived &r) { return fixed(r.perHit(r.wallMs)); });
}

// Each N's run loading every page against its run reusing the pages.
void printReuse(const QList<Derived> &runs)
{
    std::printf("\nLoading every page -> reusing the pages of the broker read just before\n");
    // Runs come in pairs, loading every page first and reusing pages second. The caller must keep
    // that order, since the pair is not checked against the reuse flag. The bound i + 1 leaves out
    // a last run without a partner.
    for (int i = 0; i + 1 < runs.size(); i += 2) {
        const Derived &before = runs.at(i);
        const Derived &after = runs.at(i + 1);
        // A pair is left out if either half has no measurements, because its zeros would read as a
        // saving or a loss.
        if (before.m.isEmpty() || after.m.isEmpty())
            continue;
        // Other requests are included on both sides, the same sum that requestsPerHit uses.
        const double requestsBefore = double(before.loads.pages() + before.loads.other) / before.hits;
        const double requestsAfter = double(after.loads.pages() + after.loads.other) / after.hits;
        const double wallBefore = before.perHit(before.wallMs);
        const double wallAfter = after.perHit(after.wallMs);
        // The saving is one minus the ratio: 3.000 requests down to 2.400 gives 100 x (1 - 0.8) =
        // 20.0 % fewer. A run that became slower shows a negative percentage. The tiny lower bound
        // on the divisor only matters when the first value is 0.
        std::printf("  N=%d: requests per hit %s -> %s (%s%% fewer), wall time per hit %s -> %s ms (%s%% less)\n",
                    before.hits, qPrintable(fixed(requestsBefore, 3)), qPrintable(fixed(requestsAfter, 3)),
                    qPrintable(fixed(100.0 * (1.0 - requestsAfter / qMax(1e-9, requestsBefore)))),
                    qPrintable(fixed(wallBefore)), qPrintable(fixed(wallAfter)),
                    qPrintable(fixed(100.0 * (1.0 - wallAfter / qMax(1e-9, wallBefore)))));
    }
}

// 東京都's refresh and the whole country's list, each at the page size the
// run read at, from the costs of the run's refresh.
void printProjections(const QList<Derived> &refreshes, const QList<Derived> &fulls, const QStringList &heads,
                      double share)
{
    // The share is a fraction, not a percentage: 0.05 of 1000 hits would be 50 changed hits. It is
    // rounded to a whole number because the projection counts hits.
    const int changed = qRound(share * TokyoHits);
    std::printf("\nProjected to 東京都: %d hits, %d of them changed (%s %%), at the page size each run read at:\n"
                "start + each result page (its part + its rows' parts) + changed hits x each changed hit + end\n",
                TokyoHits, changed, qPrintable(fixed(100.0 * share)));
    printRow(QString(), heads);
    // Recomputed for each cell that asks for it, from the run's own costs, so that all rows of one
    // column rest on the same projection. The page size is raised to at least 1 in case the run
    // recorded 0.
    const auto tokyo = [&](const Derived &r) {
        const RefreshCosts costs = r.refreshCosts();
        return projectRefresh(costs, TokyoHits, changed, qMax(1, costs.pageSize));
    };
    printRow(QStringLiteral("  hits a page as the run read the list"), refreshes,
             [](const Derived &r) { return QString::number(r.refreshCosts().pageSize); });
    printRow(QStringLiteral("  requests per hit in the run"), refreshes,
             [](const Derived &r) { return fixed(r.requestsPerHit(), 3); });
    // The hits here are those of the projected list, not of the run, so this figure can be
    // compared with the run's own requests per hit one row above.
    printRow(QStringLiteral("  result pages / requests / requests per hit"), refreshes, [&](const Derived &r) {
        const ListProjection list = tokyo(r);
        return QStringLiteral("%1 / %2 / %3")
            .arg(list.pages)
            .arg(list.requests)
            .arg(fixed(double(list.requests) / TokyoHits, 4));
    });
    printRow(QStringLiteral("  refresh, wall time (min)"), refreshes,
             [&](const Derived &r) { return minutes(tokyo(r).wallMs); });
    printRow(QStringLiteral("  refresh, floor (min)"), refreshes,
             [&](const Derived &r) { return minutes(tokyo(r).floorMs); });
    printRow(QStringLiteral("  ratio wall / floor"), refreshes, [&](const Derived &r) {
        const ListProjection list = tokyo(r);
        return fixed(list.wallMs / qMax(1.0, list.floorMs), 3);
    });
    // The label is built from the same constants as the test, so changing a goal changes both. The
    // first test is strict and the second is not: 20 minutes is 1200000 ms, and a projection of
    // exactly that fails, while one of exactly 1.1 times the floor passes.
    printRow(QStringLiteral("  under %1 minutes / within %2 x floor").arg(RefreshMinutesGoal).arg(RefreshFloorGoal),
             refreshes, [&](const Derived &r) {
                 const ListProjection list = tokyo(r);
                 return yesNo(list.wallMs < RefreshMinutesGoal * 60000.0) + QStringLiteral(" / ")
                     + yesNo(list.wallMs <= RefreshFloorGoal * list.floorMs);
             });
    QStringList fullCells;
    // Scales the full run's time per hit to the whole list and turns it into hours: 1800 ms per
    // hit over 100000 hits would be 50.0 h. The full run may lack measurements even though its
    // refresh has them, hence the dash.
    for (const Derived &full : fulls)
        fullCells << (full.m.isEmpty() ? QStringLiteral("-") : fixed(full.perHit(full.wallMs) * TokyoHits / 3600000.0));
    printRow(QStringLiteral("  for comparison: a full run at its pace above (h)"), fullCells);

    std::printf("\nThe whole country's list alone: about %d hits in %d prefectures, a search and the result\n"
                "pages of each, no row written; each prefecture's last, partial page is a request of its own,\n"
                "taken as half full (the pages range from the hits' pages alone to %d more)\n",
                CountryHits, CountryPrefectures, CountryPrefectures);
    printRow(QString(), heads);
    // Unlike the projection above, this takes no count of changed hits, as the list is read
    // without writing rows.
    const auto country = [](const Derived &r) {
        const RefreshCosts costs = r.refreshCosts();
        return projectCountryList(costs, qMax(1, costs.pageSize));
    };
    // The limits of the range are worked out from the same page size as the estimate, with the
    // same lower bound of 1, so the estimate and its range belong together.
    printRow(QStringLiteral("  result pages (range) / requests"), refreshes, [&](const Derived &r) {
        const int pageSize = qMax(1, r.refreshCosts().pageSize);
        return QStringLiteral("%1 (%2-%3) / %4")
            .arg(country(r).pages)
            .arg(countryListPagesAtLeast(pageSize))
            .arg(countryListPagesAtMost(pageSize))
            .arg(country(r).requests);
    });
    printRow(QStringLiteral("  wall time / floor (min)"), refreshes, [&](const Derived &r) {
        const ListProjection list = country(r);
        return QStringLiteral("%1 / %2").arg(minutes(list.wallMs), minutes(list.floorMs));
    });
}

// Each N's refresh: whether it wrote what it should, where its time went,
// and what a refresh of 東京都 would take at that pace.
void printRefresh(const QList<Derived> &runs, double share)
{
    QList<Derived> refreshes;
    QList<Derived> fulls;
    // Starts at 1 because a refresh is compared with the run just before it, taken to be the full
    // run of the same N. Both lists grow together, so the same index in each means the same pair,
    // and their columns line up.
    for (int i = 1; i < runs.size(); ++i) {
        // The one filter for all that follows: each run in refreshes has refresh figures and
        // measurements, so the code below uses the arrow operator and refreshCosts without testing
        // again.
        if (runs.at(i).refresh && !runs.at(i).m.isEmpty()) {
            refreshes << runs.at(i);
            fulls << runs.at(i - 1);
        }
    }
    // Returns before any heading is printed, so a benchmark whose refreshes all failed to give
    // measurements shows no empty section.
    if (refreshes.isEmpty())
        return;
    std::printf("\nRefresh, %s %% of the hits changed a month later\n", qPrintable(fixed(100.0 * share)));
    for (const Derived &r : refreshes) {
        std::printf("  N=%d: the site's %s\n", r.hits, qPrintable(r.refresh->served));
        std::printf("  N=%d: the file: %s\n", r.hits, qPrintable(r.refresh->check.summary(r.hits, r.refresh->changes)));
    }
    // These tables hold only the refreshes, so the headings at the top of the report do not fit
    // their columns.
    QStringList heads;
    for (const Derived &r : refreshes)
        heads << QStringLiteral("N=%1").arg(r.hits);
    std::printf("\nWhere the refresh's time goes, measured / floor (ms)\n");
    printRow(QString(), heads);
    const auto twoCells = [](double measured, double floor) {
        return QStringLiteral("%1 / %2").arg(fixed(measured), fixed(floor));
    };
    printRow(QStringLiteral("  start: Start -> first result page asked for"), refreshes, [&](const Derived &r) {
        const RefreshCosts costs = r.refreshCosts();
        return twoCells(costs.startMs, costs.startFloorMs);
    });
    // The floor is taken at the run's average number of rows per page, so that it describes the
    // same page as the measured time beside it.
    printRow(QStringLiteral("  each result page, its unchanged rows written"), refreshes, [&](const Derived &r) {
        const RefreshCosts costs = r.refreshCosts();
        return twoCells(costs.measuredPageMs(), costs.pageFloorMs(costs.rowsPerPage));
    });
    printRow(QStringLiteral("    result pages x rows on each (on average)"), refreshes, [](const Derived &r) {
        const RefreshCosts costs = r.refreshCosts();
        return QStringLiteral("%1 x %2").arg(costs.resultPages).arg(fixed(costs.rowsPerPage));
    });
    printRow(QStringLiteral("    of it the page's part, whatever its rows"), refreshes,
             [](const Derived &r) { return fixed(r.refreshCosts().page.perPageMs); });
    // Costs of a single row are small and are multiplied by many rows, hence three decimals: 0.120
    // ms a row is 6 ms on a page of 50.
    printRow(QStringLiteral("    each row: Chromium's load / capture / reading"), refreshes, [](const Derived &r) {
        const ResultPageModel page = r.refreshCosts().page;
        return QStringLiteral("%1/%2/%3")
            .arg(fixed(page.loadRowMs, 3), fixed(page.captureRowMs, 3), fixed(page.readRowMs, 3));
    });
    printRow(QStringLiteral("    each row written from the previous file"), refreshes,
             [](const Derived &r) { return fixed(r.refreshCosts().page.previousRowMs, 3); });
    printRow(QStringLiteral("    the site's serving: page / each row"), refreshes, [](const Derived &r) {
        return QStringLiteral("%1 / %2").arg(fixed(r.serving.perPageMs()), fixed(r.serving.perRowMs(), 3));
    });
    printRow(QStringLiteral("  each changed hit, its pages and the pause after"), refreshes, [&](const Derived &r) {
        const RefreshCosts costs = r.refreshCosts();
        return twoCells(costs.perChangedHitMs, costs.changedHitFloorMs);
    });
    printRow(QStringLiteral("    page loads per changed hit"), refreshes,
             [](const Derived &r) { return fixed(r.refreshCosts().detailLoadsPerChangedHit, 2); });
    printRow(QStringLiteral("  end: the last row -> the run ended"), refreshes,
             [](const Derived &r) { return fixed(r.refreshCosts().endMs); });
    // Judges the run as it was measured, while the goals in printProjections are tested on the
    // projected list; the two answers can differ.
    printRow(QStringLiteral("  the whole run, wall / floor, within %1 x floor").arg(RefreshFloorGoal), refreshes,
             [](const Derived &r) {
                 const double ratio = r.wallMs / qMax(1.0, r.floorMs);
                 return fixed(ratio, 3) + QLatin1Char(' ') + yesNo(ratio <= RefreshFloorGoal);
             });

    // Comes last because it reuses the headings and the paired lists built above.
    printProjections(refreshes, fulls, heads, share);
}

// Each step of the lookup gives an empty value when its key is absent, and at gives an undefined
// value for an index out of range. The result is then an empty object, which bareResultCell prints
// as a dash.
QJsonObject bareResultPage(const Derived &run, int index)
{
    const QJsonArray sizes =
        run.m.value(QStringLiteral("resultPages")).toObject().value(QStringLiteral("sizes")).toArray();
    return sizes.at(index).toObject();
}

QString bareResultCell(const QJsonObject &size)
{
    if (size.isEmpty())
        return QStringLiteral("-");
    QString cell = QStringLiteral("%1: %2/%3/%4")
                       .arg(Derived::number(size, "rows"))
                       .arg(fixed(Derived::number(size, "loadMs")), fixed(Derived::number(size, "captureMs")),
                            fixed(Derived::number(size, "readMs")));
    // A page that did not hold its rows (an ended session's form, say) says so.
    if (Derived::number(size, "rowsRead") != Derived::number(size, "rows"))
        cell += QStringLiteral(" (%1 read)").arg(Derived::number(size, "rowsRead"));
    return cell;
}

// The result pages: how long Chromium took with them in the run, and one
// page at two sizes apart from the run, loaded, captured and read.
void printResultPages(const QList<Derived> &runs)
{
    std::printf("\nPer result list page (ms)\n");
    // The average divides the summed time by the number of loads, while the longest is a single
    // reading and is printed without decimals.
    printRow(QStringLiteral("  loaded in the run, request -> loaded: average / longest"), runs, [](const Derived &r) {
        return QStringLiteral("%1 / %2").arg(fixed(r.perEach("resultLoadMs", "resultLoads")),
                                             fixed(Derived::number(r.timeline, "resultLoadMaxMs"), 0));
    });
    // Index 0 and index 1 are the two page sizes measured. They take two rows, the second with an
    // empty label, because both would not fit in one cell.
    printRow(QStringLiteral("  apart from the run, rows: load / capture / reading"), runs,
             [](const Derived &r) { return bareResultCell(bareResultPage(r, 0)); });
    printRow(QString(), runs, [](const Derived &r) { return bareResultCell(bareResultPage(r, 1)); });
    printRow(QStringLiteral("  in the run, UI-thread CPU from loaded to capture handled"), runs,
             [](const Derived &r) { return fixed(r.perEach("resultStepCpuMs", "resultSteps")); });
    // UTF-16 takes 2 bytes per unit, so 524288 characters are 1048576 bytes and print as 1.00. It
    // reads index 1, which the label takes to be the larger page.
    printRow(QStringLiteral("    the larger page's capture (MB, as UTF-16 text)"), runs, [](const Derived &r) {
        return fixed(Derived::number(bareResultPage(r, 1), "captureChars") * 2 / 1048576.0, 2);
    });
}

void printOverhead(const QList<Derived> &runs)
{
    std::printf("\nPer office or overview page load, time beyond the floor (ms)\n");
    // The serving time subtracted is an average measured by plain requests, so the difference can
    // come out slightly negative when the browser adds little.
    printRow(QStringLiteral("  load in Chromium, beyond the site's serving"), runs,
             [](const Derived &r) { return fixed(r.perEach("detailLoadMs", "detailLoads") - r.detailServedMs); });
    // The step includes the pause, so the pause is taken off once per step; what is left is the
    // program's own delay.
    printRow(QStringLiteral("  step, page loaded -> next request, beyond the pause"), runs,
             [](const Derived &r) { return fixed(r.perEach("stepMs", "steps") - r.pauseMs); });
    printRow(QStringLiteral("    of it UI-thread CPU (capture, extraction, writing)"), runs,
             [](const Derived &r) { return fixed(r.perEach("stepCpuMs", "steps")); });
    // Recorded in microseconds, hence the division by 1000.
    printRow(QStringLiteral("    capture script round trip alone (median)"), runs, [](const Derived &r) {
        return fixed(Derived::number(r.m.value(QStringLiteral("capture")).toObject(), "medianUs") / 1000.0);
    });
    // The same serving time is subtracted as in the first row of this table, so the two rows can
    // be compared directly.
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
    // The first run alone decides whether the comparison rows appear. A later run without such
    // figures then shows 0 for its times and a dash for the ratio.
    if (!runs.isEmpty() && !runs.first().peer.isEmpty()) {
        printRow(QStringLiteral("    for comparison: Playwright, same pages, beyond its pauses"), runs,
                 [](const Derived &r) { return fixed(Derived::number(r.peer, "brokerMedianBeyondPausesMs"), 0); });
        // Both times are without pauses, so the ratio compares work and not pacing: 300 ms against
        // 200 ms gives 1.50. The test for a positive divisor also covers absent figures, which
        // read as 0.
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
    // Adds the three excesses per load from the tables above (loading, step and request), then
    // spreads them over the hits. With 5 + 8 + 2 = 15 ms per load, 120 detail loads and 100 hits,
    // it prints 18.0. If one of those rows changes its formula, this sum must follow.
    printRow(QStringLiteral("  office and overview pages, as above"), runs, [](const Derived &r) {
        const double perLoad = r.perEach("detailLoadMs", "detailLoads") - r.detailServedMs
            + r.perEach("stepMs", "steps") - r.pauseMs + r.perEach("requestMs", "requests");
        return fixed(r.perHit(perLoad * (r.loads.office + r.loads.overview)));
    });
    // A refresh reads most result pages with no detail page between them.
    printRow(QStringLiteral("  result list pages after the first, beyond their floor"), runs, [](const Derived &r) {
        if (r.refresh)
            return QStringLiteral("-");
        // The first result page belongs to the next row, so it is taken off here, and qMax keeps
        // the count from going below 0. Three result pages at 20 ms with pauses of 1000 ms give 2
        // x 1020 = 2040 ms.
        const double floor = qMax(0, r.loads.result - 1) * (r.serving.resultMs + r.pauseMs);
        return fixed(r.perHit(Derived::number(r.timeline, "resultDetourMs") - floor));
    });
    printRow(QStringLiteral("  search form and first result list, beyond their floor"), runs, [](const Derived &r) {
        if (r.refresh)
            return QStringLiteral("-");
        // Two pages and two pauses: one pause after filling in the form and one after reading the
        // first result list.
        const double floor = r.serving.searchMs + r.serving.resultMs + 2.0 * r.pauseMs;
        return fixed(r.perHit(Derived::number(r.timeline, "beforeFirstDetailMs") - floor));
    });
    printRow(QStringLiteral("  end of the run after the last page"), runs,
             [](const Derived &r) { return fixed(r.perHit(Derived::number(r.timeline, "afterLastStepMs"))); });
    // Taken directly from wall time and floor, not by adding the rows above, so it also holds time
    // that none of them accounts for.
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
    // The process time covers all loads of the bare page, so it is divided by their number and not
    // by the hits.
    printRow(QStringLiteral("  for comparison: a bare page's process, one load"), runs, [](const Derived &r) {
        const QJsonObject bare = r.m.value(QStringLiteral("bare")).toObject();
        return fixed(Derived::number(bare, "processCpuMs") / qMax(1.0, Derived::number(bare, "loads")), 2);
    });
    printRow(QStringLiteral("  browser processes (zygote, renderers alive at the end)"), runs,
             [](const Derived &r) { return fixed(r.perHit(Derived::number(r.m, "browserProcessesCpuMs")), 2); });
    // Both figures are sums over all CPUs, so 2000 ms busy out of 16000 ms is 12.5 %.
    printRow(QStringLiteral("  machine busy during the run, % of all CPUs"), runs, [](const Derived &r) {
        return fixed(100.0 * Derived::number(r.m, "machineBusyMs") / qMax(1.0, Derived::number(r.m, "machineTotalMs")));
    });
    // Uses the same total as the row above, so the difference between the two rows is the load
    // from the rest of the machine.
    printRow(QStringLiteral("    of it the program and its browser processes"), runs, [](const Derived &r) {
        return fixed(100.0 * Derived::number(r.m, "programTreeCpuMs")
                     / qMax(1.0, Derived::number(r.m, "machineTotalMs")));
    });
}

void printStartUp(const QList<Derived> &runs)
{
    std::printf("\nStart-up (ms)\n");
    // The last two rows of this table both count from main(), so they overlap and must not be
    // added together.
    printRow(QStringLiteral("  window painted, from exec (to 10 ms) (target <= 1000)"), runs,
             [](const Derived &r) { return QString::number(Derived::number(r.m, "paintFromExecMs")); });
    printRow(QStringLiteral("    exec -> main()"), runs,
             [](const Derived &r) { return QString::number(Derived::number(r.m, "mainFromExecMs")); });
    printRow(QStringLiteral("    main() -> show() returned"), runs,
             [](const Derived &r) { return QString::number(Derived::number(r.m, "showFromMainMs")); });
    printRow(QStringLiteral("    main() -> first paint"), runs,
             [](const Derived &r) { return QString::number(Derived::number(r.m, "paintFromMainMs")); });
}

// Returns the first checkpoint with exactly this number of brokers, or an empty object if there is
// none. A checkpoint without that key reads as 0 and so would match a search for 0.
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
    // The longest run sets the rows: with 250 brokers started the marks are 0, 100 and 200. The
    // bound is strict, so a run of exactly 100 has its last reading in the row for the end and not
    // in a row of its own here.
    for (int brokers = 0; brokers < most; brokers += 100)
        marks << brokers;
    for (const int brokers : marks) {
        QStringList cells;
        for (const Derived &run : runs) {
            const QJsonObject now = checkpointAt(run, brokers);
            if (now.isEmpty()) {
                // A run that ended before this mark still needs its place in the row, or the cells
                // of later runs would move one column to the left.
                cells << QString();
                continue;
            }
            QString cell = mb(Derived::number(now, "peakRssKb")) + QLatin1Char('/')
                + mb(Derived::number(now, "uniqueKb")) + QLatin1Char('/') + mb(Derived::number(now, "pssKb"))
                + QLatin1Char('/') + mb(Derived::number(now, "anonKb"));
            // The mark before this one: for 200 the integer division gives 199 / 100 * 100 = 100,
            // and for 100 it gives 0. At 0 it is the same checkpoint, so no interval remains.
            const QJsonObject before = checkpointAt(run, brokers - 100 > 0 ? (brokers - 1) / 100 * 100 : 0);
            const double done = brokers - Derived::number(before, "brokers");
            // The average over the interval, not since the start: 9000 ms at 200 brokers and 5000
            // ms at 100 give 4000 / 100 = 40.00 ms per broker. The row at the start has nothing
            // before it and gets no such figure.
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
        // The end seldom falls on a multiple of 100, so it is looked up by the run's own count.
        const QJsonObject end = checkpointAt(r, r.brokersStarted);
        // Finds the last mark strictly below the end: 250 gives 200, while 200 gives 100 and not
        // 200. Subtracting 1 first is what keeps the interval from being empty when a run ends
        // exactly on a mark.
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
    printRow(QStringLiteral("  peak Pss in the run, sampled every 1 s (0.1 s from a result"), runs,
             [](const Derived &r) { return mb(Derived::number(r.m, "peakPssKb")); });
    // Continues the label of the row above and has no cells.
    printRow(QStringLiteral("    page's request to its capture read) and at each capture"), QStringList());
    printRow(QStringLiteral("  Pss at a result page's capture read, the highest"), runs, [](const Derived &r) {
        return mb(Derived::number(r.m.value(QStringLiteral("resultCapturePeak")).toObject(), "pssKb"));
    });
    // Each process reaches its highest memory at its own moment, so the sum of those peaks can
    // exceed what was in use at any one time.
    printRow(QStringLiteral("  sum of VmHWM at the end (upper bound of the peak)"), runs,
             [](const Derived &r) { return mb(Derived::number(checkpointAt(r, r.brokersStarted), "hwmKb")); });
    // Shows how much the measuring itself may have disturbed the run. The maximum starts at 0,
    // which is also what a run without checkpoints prints.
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
    // Uses the raw number of hits, so a run with an empty list is headed N=0 although its Derived
    // counts 1.
    const QString n = QStringLiteral("N=%1").arg(run.list.hits);
    // Tested before compareReuse so that, with both options set, the headings tell full runs and
    // refreshes apart.
    if (options.refreshShare)
        return n + (run.refresh ? QStringLiteral(" refresh") : QStringLiteral(" full"));
    if (!options.compareReuse)
        return n;
    return n + (run.reuse ? QStringLiteral(" reuse") : QStringLiteral(" every page"));
}

} // namespace

// The order of the runs carries meaning: pairs of every page and reuse, or a full run followed by
// its refresh. A run that failed must stay in the list with empty measurements, since leaving it
// out would shift the pairs after it.
void printReport(const MachineFigures &machine, const BenchmarkOptions &options, const QList<RunFigures> &runs)
{
    printMachine(machine, options);
    QList<Derived> derived;
    QStringList heads;
    for (const RunFigures &run : runs) {
        // Each Derived keeps a pointer to this element, so run must be a reference into the list;
        // a copy made for the loop would be gone by the time the tables are printed.
        derived << Derived(run, options.pauseMs);
        heads << heading(run, options);
    }
    printRow(QString(), heads);
    printPace(derived);
    if (options.compareReuse)
        printReuse(derived);
    // The option must be tested before it is dereferenced. A share of exactly 0 still counts as
    // set and prints the section.
    if (options.refreshShare)
        printRefresh(derived, *options.refreshShare);
    printResultPages(derived);
    printOverhead(derived);
    printCpu(derived);
    printStartUp(derived);
    printMemory(derived);
    // Errors come after the tables, under the same heading as the run's column, so that a column
    // of dashes can be traced to its cause. A run may have both figures and an error.
    for (const RunFigures &run : runs) {
        if (!run.error.isEmpty())
            std::printf("\n%s: %s\n", qPrintable(heading(run, options)), qPrintable(run.error));
    }
}
