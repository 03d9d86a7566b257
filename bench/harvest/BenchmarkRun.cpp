#include "BenchmarkRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QString besideMe(const QString &program)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + program;
}

// Headless, with a home of its own: the browser profile starts empty as on a
// first run, and nothing of the user's is touched.
QProcessEnvironment measuredEnvironment(const QString &folder, const QString &baseAddress)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QDir(folder).mkpath(QStringLiteral("home"));
    QDir(folder).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(folder + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                   | QFileDevice::ExeOwner);
    environment.insert(QStringLiteral("HOME"), folder + QStringLiteral("/home"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // No GPU offscreen; the program adds its own switches to these.
    environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu"));
    environment.insert(QStringLiteral("PERMORE_SITE_BASE_ADDRESS"), baseAddress);
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.webenginecontext.info=false"));
    return environment;
}

void runMeasuredProcess(const BenchmarkOptions &options, const QString &baseAddress, RunFigures &figures)
{
    QTemporaryDir folder;
    if (!folder.isValid()) {
        figures.error = QStringLiteral("no temporary folder");
        return;
    }
    const QString resultPath = folder.filePath(QStringLiteral("figures.json"));
    QProcess program;
    program.setProcessEnvironment(measuredEnvironment(folder.path(), baseAddress));
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--measure"), QString::number(figures.list.hits), QStringLiteral("--pause-ms"),
                   QString::number(options.pauseMs), QStringLiteral("--reuse"),
                   figures.reuse ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("--work"),
                   folder.filePath(QStringLiteral("work")), QStringLiteral("--result"), resultPath});
    program.waitForFinished(-1);

    QFile result(resultPath);
    if (!result.open(QIODevice::ReadOnly)) {
        figures.error = QStringLiteral("the measured run gave no figures (exit code %1)").arg(program.exitCode());
        return;
    }
    figures.measured = QJsonDocument::fromJson(result.readAll()).object();
    if (program.exitCode() != 0)
        figures.error = QStringLiteral("the run did not end in time; its figures cover the part it ran");
}

QList<RunFigures> measureOne(const BenchmarkOptions &options, int hits)
{
    RunFigures base;
    base.list = siteList(hits, 20);
    QList<RunFigures> runs;
    for (const bool reuse : options.compareReuse ? QList<bool>{false, true} : QList<bool>{true}) {
        RunFigures run = base;
        run.reuse = reuse;
        runs << run;
    }

    QTemporaryDir folder;
    const QString logPath = folder.filePath(QStringLiteral("requests.log"));
    SiteProcess site;
    if (!folder.isValid()
        || !site.start(besideMe(QStringLiteral("permore-site")), hits, options.pageDelayMs, logPath)) {
        for (RunFigures &run : runs)
            run.error = folder.isValid() ? site.error() : QStringLiteral("no temporary folder");
        return runs;
    }
    const ServingTime serving = measureServingTime(site.baseAddress(), base.list, options.pauseMs);
    std::fprintf(stderr, "N=%d hits, %d brokers: site at %s serves office + overview in %.1f ms; harvesting...\n", hits,
                 base.list.brokers, qPrintable(site.baseAddress()), serving.officeMs + serving.overviewMs);
    for (RunFigures &run : runs) {
        run.serving = serving;
        std::fprintf(stderr, "  %s\n",
                     run.reuse ? "reusing the pages of the broker read just before" : "loading every page");
        runMeasuredProcess(options, site.baseAddress(), run);
    }
    site.stop();

    const QList<LoggedRequest> log = readSiteLog(logPath);
    for (RunFigures &run : runs) {
        if (log.isEmpty() && run.error.isEmpty())
            run.error = QStringLiteral("the site wrote no request log");
        // The run's own requests: the comparison loads after it are left out.
        run.loads = loadsBetween(log, qint64(run.measured.value(QStringLiteral("runStartSteadyMs")).toDouble()),
                                 qint64(run.measured.value(QStringLiteral("runEndSteadyMs")).toDouble()));
    }
    return runs;
}

} // namespace

QList<RunFigures> runBenchmark(const BenchmarkOptions &options)
{
    QList<RunFigures> all;
    for (const int hits : options.hits)
        all << measureOne(options, hits);
    return all;
}
