// How close a whole harvest comes to the pace the site and the pauses set,
// and what the program costs on top: wall time against the floor, CPU per
// broker, memory of the program with its browser processes, and the time to
// the first window.
//
//   bench_harvest [--brokers 200,1000] [--page-delay-ms 50] [--pause-ms 500]
//
// Each N runs the site copy and the program in processes of their own, one
// N after the other; the table puts them side by side.

#include "BenchmarkRun.h"
#include "MeasuredRun.h"
#include "Report.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstring>

namespace {

// The measured process: "--measure N --pause-ms P --work DIR --result FILE".
// Read by hand, since the application object is part of what is measured.
bool readMeasureOptions(int argc, char **argv, MeasureOptions &options)
{
    if (argc != 9 || std::strcmp(argv[1], "--measure") != 0)
        return false;
    options.brokers = std::atoi(argv[2]);
    options.pauseMs = std::atoi(argv[4]);
    options.workFolder = QString::fromLocal8Bit(argv[6]);
    options.resultPath = QString::fromLocal8Bit(argv[8]);
    return options.brokers > 0;
}

bool readBenchmarkOptions(const QCoreApplication &app, BenchmarkOptions &options)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Benchmark of a whole harvest against the local site copy"));
    parser.addHelpOption();
    const QCommandLineOption brokers(QStringLiteral("brokers"),
                                     QStringLiteral("Brokers in the prefecture, several separated by commas (200)."),
                                     QStringLiteral("N[,N...]"), QStringLiteral("200"));
    const QCommandLineOption delay(QStringLiteral("page-delay-ms"),
                                   QStringLiteral("The site's pause before every answer (50)."), QStringLiteral("ms"),
                                   QStringLiteral("50"));
    const QCommandLineOption pause(QStringLiteral("pause-ms"),
                                   QStringLiteral("The program's pause after every page (500, as it ships)."),
                                   QStringLiteral("ms"), QStringLiteral("500"));
    parser.addOptions({brokers, delay, pause});
    parser.process(app);

    options.brokers.clear();
    for (const QString &text : parser.value(brokers).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int n = text.trimmed().toInt();
        if (n <= 0)
            return false;
        options.brokers << n;
    }
    options.pageDelayMs = parser.value(delay).toInt();
    options.pauseMs = parser.value(pause).toInt();
    return !options.brokers.isEmpty() && options.pageDelayMs >= 0 && options.pauseMs >= 0;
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
        std::fprintf(stderr, "bench_harvest: --brokers wants positive numbers, the times ms of 0 or more\n");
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
