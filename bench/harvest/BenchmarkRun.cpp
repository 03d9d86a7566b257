/*
 * Measures complete harvests by starting this same executable again as a child with --measure,
 * against a local copy of the site in another process. For each N, measureOne starts the site,
 * times its serving, and runs the variants from runsOf one after another. Each child leaves a JSON
 * file of figures and a CSV. Once the site has stopped, its request log is cut to each run's start
 * and end times to count the loads, and a refresh is checked against the file of the run before
 * it. Failures are kept in each run's error, so the other sizes still run.
 */
#include "BenchmarkRun.h"

#include "PeerWalk.h"
#include "extract/ResultListReader.h"
#include "platform/BuildSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The site program has to lie in the same folder as this executable; PATH is not searched.
QString besideMe(const QString &program)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + program;
}

// Headless, with a home of its own: the browser profile starts empty as on a
// first run, and nothing of the user's is touched.
QProcessEnvironment measuredEnvironment(const BenchmarkOptions &options, const QString &folder,
                                        const QString &baseAddress)
{
    // Starts from the caller's environment, so PATH, locale and the like carry over; the entries
    // inserted below replace those of the same name.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QDir(folder).mkpath(QStringLiteral("home"));
    QDir(folder).mkpath(QStringLiteral("runtime"));
    // A runtime directory has to be open to its owner alone, and mkpath leaves the mode to the
    // umask.
    QFile::setPermissions(folder + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert(QStringLiteral("HOME"), folder + QStringLiteral("/home"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // No GPU offscreen; the program adds its own switches to these.
    environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu"));
    environment.insert(QStringLiteral("PERMORE_SITE_BASE_ADDRESS"), baseAddress);
    environment.insert(QStringLiteral("PERMORE_SITE_LAYOUT"), layoutName(options.layout));
    // With 0 nothing is set here, which leaves the page size to the program's own setting.
    if (options.listPageSize > 0)
        environment.insert(QStringLiteral("PERMORE_LIST_PAGE_SIZE"), QString::number(options.listPageSize));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.webenginecontext.info=false"));
    return environment;
}

// folder: the run's own, which holds its home and the file it writes.
// previousPath: a refresh from that file.
void runMeasuredProcess(const BenchmarkOptions &options, const QString &baseAddress, const QString &folder,
                        RunFigures &figures, const QString &previousPath = QString())
{
    if (!QDir().mkpath(folder)) {
        figures.error = QStringLiteral("no folder for the run");
        return;
    }
    const QString resultPath = folder + QStringLiteral("/figures.json");
    const QString workFolder = folder + QStringLiteral("/work");
    // The measured program gets just the work folder, so this name must match the one it writes
    // there. The file is later the previous file of a refresh and the input of its check.
    figures.csvPath = workFolder + QStringLiteral("/brokers.csv");
    QStringList arguments{QStringLiteral("--measure"),  QString::number(figures.list.hits),
                          QStringLiteral("--pause-ms"), QString::number(options.pauseMs),
                          QStringLiteral("--reuse"),    figures.reuse ? QStringLiteral("1") : QStringLiteral("0"),
                          QStringLiteral("--work"),     workFolder,
                          QStringLiteral("--result"),   resultPath};
    if (!previousPath.isEmpty())
        arguments << QStringLiteral("--previous") << previousPath;
    QProcess program;
    program.setProcessEnvironment(measuredEnvironment(options, folder, baseAddress));
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QCoreApplication::applicationFilePath(), arguments);
    // No time limit here. If the program could not be started this returns at once, and the
    // missing figures file below reports it.
    program.waitForFinished(-1);

    QFile result(resultPath);
    if (!result.open(QIODevice::ReadOnly)) {
        figures.error = QStringLiteral("the measured run gave no figures (exit code %1)").arg(program.exitCode());
        return;
    }
    // Read before the exit code is looked at: a run that was cut short still has figures worth
    // keeping, and they then stand beside an error.
    figures.measured = QJsonDocument::fromJson(result.readAll()).object();
    if (program.exitCode() != 0)
        figures.error = QStringLiteral("the run did not end in time; its figures cover the part it ran");
}

// The runs of one N on one site: as the program ships; with compareReuse
// first loading every page; with refreshShare a full run, then a refresh
// from its file.
QList<RunFigures> runsOf(const BenchmarkOptions &options, int hits)
{
    // Every variant is a copy of this one, so all of them harvest the same list. With both options
    // on the order is: every page loaded, pages reused, refresh. With neither there is the single
    // reusing run.
    RunFigures base;
    base.list = siteList(hits, 20);
    QList<RunFigures> runs{base};
    if (options.compareReuse) {
        runs.first().reuse = false;
        runs << base;
    }
    if (options.refreshShare) {
        // A refresh goes last, behind a full run, because measureOne takes its previous file from
        // the run just before it. The first entry is thus a full run in every case.
        runs << base;
        runs.last().refresh = RefreshFigures();
    }
    return runs;
}

QStringList siteArguments(const BenchmarkOptions &options)
{
    // The list shows what a refresh compares only in the 2026 markup, which
    // the live site shows everywhere.
    if (!options.refreshShare)
        return {};
    // The share and the seed are the ones checkRefreshedFile gives to monthLaterChanges; if they
    // differed, the check would expect other changes than the site made.
    return {QStringLiteral("--markup-2026"),       BenchPrefecture,
            QStringLiteral("--month-later-share"), QString::number(*options.refreshShare),
            QStringLiteral("--month-later-seed"),  QString::number(BenchMonthLaterSeed)};
}

const char *runName(const RunFigures &run)
{
    // Tested first, since a refresh also has reuse set and would otherwise be named as a plain
    // reusing run.
    if (run.refresh)
        return "a refresh from the file of the run before, on the register a month later";
    return run.reuse ? "reusing the pages of the broker read just before" : "loading every page";
}

void checkRefreshedFile(const BenchmarkOptions &options, const QList<LoggedRequest> &log, const QString &previousPath,
                        RunFigures &run)
{
    // Callers must have made sure that the run is a refresh.
    RefreshFigures &refresh = *run.refresh;
    // Without figures there is no start and end to count the brokers read between, so the check
    // keeps its initial state.
    if (run.measured.isEmpty())
        return;
    // Worked out again from the hits, share and seed instead of being asked from the site, so the
    // file is compared with an independent expectation.
    refresh.changes = monthLaterChanges(run.list.hits, *options.refreshShare, BenchMonthLaterSeed);
    refresh.check = checkRefresh(
        previousPath, run.csvPath, refresh.changes,
        brokersReadBetween(log, qint64(run.measured.value(QStringLiteral("runStartSteadyMs")).toDouble()),
                           qint64(run.measured.value(QStringLiteral("runEndSteadyMs")).toDouble())));
    // An error from the run itself is kept, as it comes before what the check finds.
    if (!refresh.check.sound(run.list.hits, refresh.changes) && run.error.isEmpty())
        run.error = QStringLiteral("the refresh wrote an unsound file: ")
            + refresh.check.summary(run.list.hits, refresh.changes);
}

// The peer walks the brokers after the program's runs, on the same site copy;
// its requests fall outside every run's window in the site's log.
void walkPeerBeside(const BenchmarkOptions &options, const QString &baseAddress, QList<RunFigures> &runs)
{
    std::fprintf(stderr, "  the peer: Playwright reading the same brokers' pages\n");
    QString error;
    // Any run's keys would do, as the runs share one list. A failed walk is reported on stderr and
    // leaves the runs without an error.
    const QJsonObject peer = walkPeer(baseAddress, runs.first().list.keys, options.pauseMs, &error);
    if (peer.isEmpty()) {
        std::fprintf(stderr, "  the peer did not run: %s\n", qPrintable(error));
        return;
    }
    for (RunFigures &run : runs)
        run.peer = peer;
}

QList<RunFigures> measureOne(const BenchmarkOptions &options, int hits)
{
    QList<RunFigures> runs = runsOf(options, hits);
    QTemporaryDir folder;
    const QString logPath = folder.filePath(QStringLiteral("requests.log"));
    SiteProcess site;
    // The folder is tested first, so the site is not started without one; the error below is
    // chosen by the same test.
    if (!folder.isValid()
        || !site.start(besideMe(QStringLiteral("permore-site")), hits, options.pageDelayMs, logPath, options.layout,
                       options.habits, siteArguments(options))) {
        for (RunFigures &run : runs)
            run.error = folder.isValid() ? site.error() : QStringLiteral("no temporary folder");
        return runs;
    }
    // Measured once, before the first run, so its own requests lie outside every run's window.
    const ServingTime serving = measureServingTime(site.baseAddress(), options.layout, runs.first().list,
                                                   expectedPageSize(options), options.pauseMs);
    std::fprintf(stderr,
                 "N=%d hits, %d brokers: the %s site at %s serves office + overview in %.1f ms, a result page of "
                 "%d rows in %.1f ms; harvesting...\n",
                 hits, runs.first().list.brokers, qPrintable(layoutName(options.layout)),
                 qPrintable(site.baseAddress()), serving.officeMs + serving.overviewMs, serving.largeRows,
                 serving.resultMs);
    for (int i = 0; i < runs.size(); ++i) {
        RunFigures &run = runs[i];
        run.serving = serving;
        QString previousPath;
        if (run.refresh) {
            const RunFigures &full = runs.at(i - 1);
            // The register is switched only after a sound full run, and nothing here switches it
            // back: a full run placed after this one would harvest the changed register.
            if (!full.error.isEmpty() || !site.switchRegister(&run.refresh->served)) {
                run.error = full.error.isEmpty() ? site.error() : QStringLiteral("no refresh after a failed full run");
                continue;
            }
            std::fprintf(stderr, "  the site's %s\n", qPrintable(run.refresh->served));
            previousPath = full.csvPath;
        }
        std::fprintf(stderr, "  %s\n", runName(run));
        // A folder for each run, named by its index, keeps the browser profile of one run from
        // warming up the next. The folders stay until this function returns, so a refresh can read
        // the file in its neighbour.
        runMeasuredProcess(options, site.baseAddress(), folder.filePath(QString::number(i)), run, previousPath);
    }
    if (options.peer)
        walkPeerBeside(options, site.baseAddress(), runs);
    site.stop();

    // Read after the site has stopped and the last run has ended, so one reading of the log serves
    // all the runs.
    const QList<LoggedRequest> log = readSiteLog(logPath);
    for (int i = 0; i < runs.size(); ++i) {
        RunFigures &run = runs[i];
        if (log.isEmpty() && run.error.isEmpty())
            run.error = QStringLiteral("the site wrote no request log");
        // The run's own requests: the comparison loads after it are left out.
        run.loads = loadsBetween(log, qint64(run.measured.value(QStringLiteral("runStartSteadyMs")).toDouble()),
                                 qint64(run.measured.value(QStringLiteral("runEndSteadyMs")).toDouble()));
        if (run.refresh)
            checkRefreshedFile(options, log, runs.at(i - 1).csvPath, run);
    }
    // The temporary folder is removed on return, and csvPath then names a file that is gone:
    // whatever needs the CSV has to happen above.
    return runs;
}

} // namespace

int askedPageSize(const BenchmarkOptions &options)
{
    return options.listPageSize > 0 ? options.listPageSize : listPageSize();
}

int expectedPageSize(const BenchmarkOptions &options)
{
    const int asked = askedPageSize(options);
    // Asked for 200 hits, the design's layout gives HitsPerPage and the other one the full 200.
    return options.layout == BenchLayout::Design ? qMin(asked, HitsPerPage) : asked;
}

QList<RunFigures> runBenchmark(const BenchmarkOptions &options)
{
    QList<RunFigures> all;
    // One size after another, each site stopped before the next starts, so the measurements do not
    // compete for the machine.
    for (const int hits : options.hits)
        all << measureOne(options, hits);
    return all;
}
