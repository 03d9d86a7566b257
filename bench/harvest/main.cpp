// How close a whole harvest comes to the pace the site and the pauses set,
// and what the program costs on top: wall time against the floor the page
// loads and their pauses set, CPU per hit, memory of the program with its
// browser processes, and the time to the first window.
//
//   bench_harvest [--hits 200,1000] [--page-delay-ms 50] [--pause-ms 500]
//                 [--layout design|live] [--list-page-size N]
//                 [--session-requests N] [--page-before]
//                 [--compare-reuse | --refresh 0.01] [--peer]
//
// N counts hits: rows of 静岡県's result list, where a broker has one row per
// office. Each N runs the site copy and the program in processes of their
// own, one N after the other; the table puts them side by side, and with
// --compare-reuse each N twice on the same site, loading every page and then
// reusing the pages of the broker read just before. With --refresh each N
// runs in full, then, once the site has changed the share of its hits, as a
// refresh from that file, and the figures project the refresh to 東京都 and
// the whole country's list at the page size the run read at. --layout live
// runs the site copy and the program in the live site's layout (sessions, a
// broker's pages by POST, large result pages) with the site's habits off;
// the design's layout is the default, so that figures stay comparable.
// With --peer, Playwright driving Debian's Chromium then reads the same
// brokers' pages on the same site copy with the same pauses, and the time per
// broker beyond its pauses is printed beside the program's
// (scripts/setup-peer.sh installs the peer).

#include "BenchmarkRun.h"
#include "MeasuredRun.h"
#include "Report.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstring>

namespace {

// The measured process: "--measure N --pause-ms P --reuse 0|1 --work DIR
// --result FILE [--previous FILE]". Read by hand, since the application
// object is part of what is measured.
bool readMeasureOptions(int argc, char **argv, MeasureOptions &options)
{
    if ((argc != 11 && argc != 13) || std::strcmp(argv[1], "--measure") != 0)
        return false;
    options.hits = std::atoi(argv[2]);
    options.pauseMs = std::atoi(argv[4]);
    options.reuse = std::strcmp(argv[6], "0") != 0;
    options.workFolder = QString::fromLocal8Bit(argv[8]);
    options.resultPath = QString::fromLocal8Bit(argv[10]);
    if (argc == 13)
        options.previousPath = QString::fromLocal8Bit(argv[12]);
    return options.hits > 0;
}

bool readBenchmarkOptions(const QCoreApplication &app, BenchmarkOptions &options)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Benchmark of a whole harvest against the local site copy"));
    parser.addHelpOption();
    // --brokers is the option's earlier name.
    const QCommandLineOption hits(
        {QStringLiteral("hits"), QStringLiteral("brokers")},
        QStringLiteral("Hits (rows of the result list) in the prefecture, several separated by commas (200)."),
        QStringLiteral("N[,N...]"), QStringLiteral("200"));
    const QCommandLineOption delay(QStringLiteral("page-delay-ms"),
                                   QStringLiteral("The site's pause before every answer (50)."), QStringLiteral("ms"),
                                   QStringLiteral("50"));
    const QCommandLineOption pause(QStringLiteral("pause-ms"),
                                   QStringLiteral("The program's pause after every page (500, as it ships)."),
                                   QStringLiteral("ms"), QStringLiteral("500"));
    const QCommandLineOption compare(
        QStringLiteral("compare-reuse"),
        QStringLiteral("Each N twice on the same site: loading every page, then reusing the pages of the broker "
                       "read just before (as the program ships)."));
    const QCommandLineOption refresh(
        QStringLiteral("refresh"),
        QStringLiteral("Each N as a full run, then as a refresh from its file once the site has changed this share "
                       "of the hits (e.g. 0.01), 静岡県 in the 2026 markup for both."),
        QStringLiteral("share"));
    const QCommandLineOption peer(
        QStringLiteral("peer"),
        QStringLiteral("Then Playwright with Debian's Chromium reads the same brokers' pages with the same pauses, "
                       "for comparison (scripts/setup-peer.sh installs it)."));
    const QCommandLineOption layout(
        QStringLiteral("layout"),
        QStringLiteral("The site copy and the program in the design's layout (/ZIZORO/, at most 50 hits a page; the "
                       "default) or the live site's (/TAKKEN/, sessions, a broker's pages posted, large pages)."),
        QStringLiteral("design|live"), QStringLiteral("design"));
    const QCommandLineOption pageSize(
        QStringLiteral("list-page-size"),
        QStringLiteral("Hits the program asks for on a page of the list (PERMORE_LIST_PAGE_SIZE; default: its own "
                       "setting)."),
        QStringLiteral("N"));
    const QCommandLineOption sessions(
        QStringLiteral("session-requests"),
        QStringLiteral("Live layout: the site ends a session after N requests (default 0: never)."),
        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption pageBefore(
        QStringLiteral("page-before"),
        QStringLiteral("Live layout: the site answers the first request for a later page with the page before it."));
    parser.addOptions({hits, delay, pause, compare, refresh, peer, layout, pageSize, sessions, pageBefore});
    parser.process(app);

    options.hits.clear();
    for (const QString &text : parser.value(hits).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int n = text.trimmed().toInt();
        if (n <= 0)
            return false;
        options.hits << n;
    }
    options.pageDelayMs = parser.value(delay).toInt();
    options.pauseMs = parser.value(pause).toInt();
    options.compareReuse = parser.isSet(compare);
    options.peer = parser.isSet(peer);
    if (parser.value(layout) != QLatin1String("design") && parser.value(layout) != QLatin1String("live"))
        return false;
    options.layout = parser.value(layout) == QLatin1String("live") ? BenchLayout::Live : BenchLayout::Design;
    bool read = true;
    options.habits.sessionRequests = parser.value(sessions).toInt(&read);
    options.habits.pageBefore = parser.isSet(pageBefore);
    if (!read || options.habits.sessionRequests < 0)
        return false;
    if (parser.isSet(pageSize)) {
        options.listPageSize = parser.value(pageSize).toInt(&read);
        if (!read || options.listPageSize < 1 || options.listPageSize > 50000)
            return false;
    }
    // The peer asks for a broker's pages by GET, as the design's site serves them.
    if (options.peer && options.layout == BenchLayout::Live)
        return false;
    if (parser.isSet(refresh)) {
        options.refreshShare = parser.value(refresh).toDouble(&read);
        if (!read || *options.refreshShare < 0 || *options.refreshShare > 1 || options.compareReuse)
            return false;
    }
    return !options.hits.isEmpty() && options.pageDelayMs >= 0 && options.pauseMs >= 0;
}

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();

    MeasureOptions measure;
    if (readMeasureOptions(argc, argv, measure))
        return runMeasured(argc, argv, measure, sinceMain);

    QCoreApplication app(argc, argv);
    BenchmarkOptions options;
    if (!readBenchmarkOptions(app, options)) {
        std::fprintf(stderr,
                     "bench_harvest: --hits wants positive numbers, the times ms of 0 or more, --refresh a "
                     "share from 0 to 1 and no --compare-reuse, --layout design or live (--peer design only), "
                     "--list-page-size 1 to 50000, --session-requests 0 or more\n");
        return 2;
    }
    const QList<RunFigures> runs = runBenchmark(options);
    printReport(machineFigures(), options, runs);
    for (const RunFigures &run : runs) {
        if (!run.error.isEmpty())
            return 1;
    }
    return 0;
}
