#include "BenchmarkRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const QString Prefecture = QStringLiteral("13");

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

void runMeasuredProcess(const BenchmarkOptions &options, int brokers, const QString &baseAddress, RunFigures &figures)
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
                  {QStringLiteral("--measure"), QString::number(brokers), QStringLiteral("--pause-ms"),
                   QString::number(options.pauseMs), QStringLiteral("--work"), folder.filePath(QStringLiteral("work")),
                   QStringLiteral("--result"), resultPath});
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

RunFigures measureOne(const BenchmarkOptions &options, int brokers)
{
    RunFigures figures;
    figures.brokers = brokers;
    SiteProcess site;
    if (!site.start(besideMe(QStringLiteral("permore-site")), brokers, options.pageDelayMs)) {
        figures.error = site.error();
        return figures;
    }
    figures.serving = measureServingTime(site.baseAddress(), sampleKeys(brokers, Prefecture, 20), options.pauseMs);
    std::fprintf(stderr, "N=%d: site at %s serves office + overview in %.1f ms; harvesting...\n", brokers,
                 qPrintable(site.baseAddress()), figures.serving.officeMs + figures.serving.overviewMs);
    runMeasuredProcess(options, brokers, site.baseAddress(), figures);
    site.stop();
    return figures;
}

} // namespace

QList<RunFigures> runBenchmark(const BenchmarkOptions &options)
{
    QList<RunFigures> all;
    for (const int brokers : options.brokers)
        all << measureOne(options, brokers);
    return all;
}
