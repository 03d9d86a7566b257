#include "MeasuredRun.h"

#include "Checkpoints.h"
#include "ChromiumBaseline.h"
#include "MemorySampler.h"
#include "PageTimeline.h"
#include "ProcFigures.h"
#include "ResultPageLoads.h"
#include "ServingTime.h"
#include "SiteProcess.h"
#include "WindowWatches.h"
#include "crawl/BrowserRequests.h"
#include "crawl/HarvestRun.h"
#include "extract/SiteAddresses.h"
#include "platform/BuildSettings.h"
#include "platform/QtPrompts.h"
#include "platform/WebEngineBrowser.h"
#include "shell/Application.h"
#include "shell/ChromiumFlags.h"
#include "shell/uniLogin.h"
#include "shell/uniZizoro.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The program's objects, made in the order its main() makes them. The
// single-instance lock and the signal handlers are left out: the lock so
// that a copy of the program the user runs meanwhile is not turned away.
struct Program
{
    explicit Program(const QString &folder)
        : frmMain(webBrowser1, webBrowser2, prompts, folder)
        , frmLogin(&frmMain)
    {
        prompts.setOwner(&frmMain);
    }

    QtPrompts prompts;
    WebEngineBrowser webBrowser1;
    WebEngineBrowser webBrowser2;
    TFrmMain frmMain;
    TFrmLogin frmLogin;
};

void waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// Shows the window and waits for its first paint.
QJsonObject showWindow(Program &program, const QElapsedTimer &sinceMain)
{
    FirstPaintWatch firstPaint(&program.frmMain, sinceMain);
    program.frmMain.show();
    const qint64 showFromMainMs = sinceMain.elapsed();
    waitUntil([&] { return firstPaint.painted(); }, 20000);
    // The settings are loaded from the queue after the first show.
    QCoreApplication::processEvents();
    return QJsonObject{{QStringLiteral("showFromMainMs"), showFromMainMs},
                       {QStringLiteral("exposeFromMainMs"), firstPaint.exposeFromMainMs},
                       {QStringLiteral("paintFromMainMs"), firstPaint.paintFromMainMs},
                       {QStringLiteral("paintFromExecMs"), firstPaint.paintFromExecMs}};
}

// A refresh from the previous file, as the user chooses it: the box ticked,
// the file picked with 参照, every broker not read again.
bool chooseRefresh(Program &program, const QString &previousPath)
{
    auto *update = program.frmMain.findChild<QCheckBox *>(QStringLiteral("chkUpdate"));
    auto *previous = program.frmMain.findChild<QAbstractButton *>(QStringLiteral("btnPrevious"));
    auto *fetchAll = program.frmMain.findChild<QCheckBox *>(QStringLiteral("chkFetchAll"));
    auto *shown = program.frmMain.findChild<QLabel *>(QStringLiteral("lblPrevious"));
    if (!update || !previous || !fetchAll || !shown)
        return false;
    update->setChecked(true);
    QtPrompts::queueOpenFileName(previousPath);
    previous->click();
    fetchAll->setChecked(false);
    return shown->toolTip() == previousPath;
}

// Ticks the prefecture and scripts the save dialog and the closing question.
bool prepareHarvest(Program &program, const MeasureOptions &options, const QString &csvPath)
{
    auto *areas = program.frmMain.findChild<QListWidget *>(QStringLiteral("clstArea"));
    const QList<QListWidgetItem *> prefecture = areas->findItems(BenchPrefectureItem, Qt::MatchExactly);
    if (prefecture.size() != 1)
        return false;
    prefecture.first()->setCheckState(Qt::Checked);
    if (!options.previousPath.isEmpty() && !chooseRefresh(program, options.previousPath))
        return false;
    // A box the script did not foresee is answered at once, not left to end the run by the time limit.
    QtPrompts::setScriptedOnly(true);
    QtPrompts::queueSaveFileName(csvPath);
    // "Open the saved file?" at the end.
    QtPrompts::queueAnswer(MessageAnswer::No);
    HarvestRun &run = program.frmMain.harvest().run();
    run.pauseMs = options.pauseMs;
    run.reuseBrokerPages = options.reuse;
    return true;
}

// The capture script once more on the last page, to time the trip into the
// renderer and back on its own.
QJsonObject captureRoundTrip(WebEngineBrowser &browser)
{
    QList<qint64> times;
    qint64 size = 0;
    for (int i = 0; i < 21; ++i) {
        QElapsedTimer clock;
        clock.start();
        bool done = false;
        browser.page()->runJavaScript(captureScript(), [&](const QVariant &value) {
            size = value.toString().size();
            done = true;
        });
        waitUntil([&] { return done; }, 10000);
        times << clock.nsecsElapsed() / 1000;
    }
    std::sort(times.begin(), times.end());
    return QJsonObject{{QStringLiteral("medianUs"), times.at(times.size() / 2)},
                       {QStringLiteral("captureChars"), size}};
}

int rowsIn(const QString &csvPath)
{
    QFile file(csvPath);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return int(file.readAll().count('\n')) - 1;
}

// The texts of the message boxes the run showed, the question at its end included.
QJsonArray shownMessages()
{
    QJsonArray texts;
    for (const QtPrompts::Shown &shown : QtPrompts::shownMessages())
        texts.append(shown.text);
    return texts;
}

// CPU of the program's browser processes, or with includeProgram of the program too.
qint64 treeCpuMs(bool includeProgram)
{
    const QList<pid_t> tree = processTree(getpid());
    qint64 sum = includeProgram ? selfCpuMs() : 0;
    for (int i = 1; i < tree.size(); ++i)
        sum += processCpuMs(tree.at(i));
    return sum;
}

// The detail pages the run loaded first, asked for as it asked for them.
QList<QWebEngineHttpRequest> detailRequests(const QList<PageTimeline::DetailLoad> &loads,
                                            const QList<FormField> &listForm)
{
    const bool posted = SiteAddresses::configured().details == DetailRequest::Post;
    QList<QWebEngineHttpRequest> requests;
    for (const PageTimeline::DetailLoad &load : loads) {
        if (!posted) {
            requests << QWebEngineHttpRequest(QUrl(load.address));
            continue;
        }
        QWebEngineHttpRequest request(QUrl(load.address), QWebEngineHttpRequest::Post);
        request.setHeader(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-www-form-urlencoded"));
        request.setPostData(encodeForm(detailForm(listForm, load.key)));
        requests << request;
    }
    return requests;
}

// Result pages of two sizes, the larger that of the run's full pages, with
// the capture and the reading of each: the part of a page's cost that grows
// with its rows.
QJsonObject resultPageCosts(const HarvestRun &run, int hits, int pauseMs)
{
    const int large = largePageRows(hits, run.place.pageSize);
    return measureResultPages(SiteAddresses::configured(), run.place.listForm, {smallPageRows(large), large}, pauseMs);
}

// A result page's capture has been read: the page in the renderer, the
// capture (the signal's value, alive until its last handler returns) and
// what the run read of it are all in memory at once.
// context: ends the watch when it goes.
void noteResultCaptures(WebEngineBrowser &browser, MemorySampler &sampler, QJsonObject &peak, QObject &context)
{
    QObject::connect(&browser, &Browser::ExecuteScriptCompleted, &context, [&](const QString &resultAsJson) {
        if (!resultAsJson.startsWith(QLatin1String("\"%3C")))
            return;
        const qint64 pssKb = sampler.note();
        sampler.watchClosely(false);
        if (pssKb > peak.value(QStringLiteral("pssKb")).toDouble())
            peak = QJsonObject{{QStringLiteral("pssKb"), pssKb}, {QStringLiteral("captureChars"), resultAsJson.size()}};
    });
    // From the request of a result page to its capture read, the sampler looks closely.
    QObject::connect(browser.page(), &QWebEnginePage::loadingChanged, &context, [&](const QWebEngineLoadingInfo &info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            sampler.watchClosely(true);
    });
}

// Presses Start and waits for the end of the run, taking the checkpoints on the way.
QJsonObject runHarvest(Program &program, const MeasureOptions &options, const QString &csvPath)
{
    MemorySampler sampler(getpid(), 1000, 100);
    QJsonObject resultCapturePeak;
    QObject captureWatch;
    noteResultCaptures(program.webBrowser1, sampler, resultCapturePeak, captureWatch);
    Checkpoints checkpoints(sampler, options.hits);
    PageTimeline timeline(program.webBrowser1, program.webBrowser2, [&](int started) {
        // The office page of broker 101 starts: 100 brokers are done.
        if (started > 1 && (started - 1) % 100 == 0)
            checkpoints.take(started - 1, timeline.elapsedMs());
    });
    timeline.watchRows(program.frmMain.harvest());

    auto *start = program.frmMain.findChild<QAbstractButton *>(QStringLiteral("btnAction"));
    QEventLoop untilRunEnds;
    RunEndWatch runEnd(start, untilRunEnds, timeline.clock());
    // Far beyond any sane pace; a run that takes longer is reported as unfinished.
    QTimer::singleShot(std::chrono::milliseconds(qint64(options.hits) * 5000 + 300000), &untilRunEnds,
                       &QEventLoop::quit);

    checkpoints.take(0, 0);
    const MachineCpuTime machineBefore = machineCpuTime();
    const qint64 treeBefore = treeCpuMs(true);
    // On the clock the site stamps its requests with, to pick the run's own
    // from its log.
    const qint64 runStartSteadyMs = steadyMs();
    timeline.start();
    start->click();
    // Start refused (a message says why): no run to wait for.
    if (!start->isEnabled())
        untilRunEnds.exec();
    const qint64 runEndSteadyMs = steadyMs();

    const bool completed = runEnd.endMs >= 0;
    const qint64 wallMs = completed ? runEnd.endMs : timeline.elapsedMs();
    const qint64 processCpuMs = checkpoints.processCpuMs();
    const qint64 uiCpuMs = checkpoints.uiThreadCpuMs();
    const MachineCpuTime machineAfter = machineCpuTime();
    const qint64 treeMs = treeCpuMs(true) - treeBefore;
    const QJsonObject summary = timeline.summary(wallMs);
    checkpoints.take(summary.value(QStringLiteral("brokersStarted")).toInt(), wallMs);
    const HarvestRun &run = program.frmMain.harvest().run();

    QJsonObject figures{
        {QStringLiteral("completed"), completed},
        {QStringLiteral("rows"), rowsIn(csvPath)},
        {QStringLiteral("wallMs"), wallMs},
        {QStringLiteral("runStartSteadyMs"), runStartSteadyMs},
        {QStringLiteral("runEndSteadyMs"), runEndSteadyMs},
        {QStringLiteral("processCpuMs"), processCpuMs},
        {QStringLiteral("uiCpuMs"), uiCpuMs},
        {QStringLiteral("browserProcessesCpuMs"), treeCpuMs(false)},
        {QStringLiteral("machineBusyMs"), machineAfter.busyMs - machineBefore.busyMs},
        {QStringLiteral("machineTotalMs"), machineAfter.totalMs - machineBefore.totalMs},
        {QStringLiteral("programTreeCpuMs"), treeMs},
        {QStringLiteral("timeline"), summary},
        {QStringLiteral("checkpoints"), checkpoints.list()},
        {QStringLiteral("messages"), shownMessages()},
        {QStringLiteral("pageSizeAsked"), listPageSize()},
        {QStringLiteral("pageSizeRead"), run.place.pageSize},
        {QStringLiteral("pagesFellBack"), run.place.pagesFellBack},
        {QStringLiteral("peakPssKb"), sampler.peakPssKb()},
        {QStringLiteral("resultCapturePeak"), resultCapturePeak},
    };
    figures.insert(QStringLiteral("capture"), captureRoundTrip(program.webBrowser2));
    figures.insert(QStringLiteral("bare"),
                   measureBareLoads(detailRequests(timeline.firstDetailLoads(), run.place.listForm), options.pauseMs,
                                    [&] { return selfCpuMs() - sampler.ownCpuMs(); }));
    figures.insert(QStringLiteral("resultPages"), resultPageCosts(run, options.hits, options.pauseMs));
    return figures;
}

bool writeJson(const QString &path, const QJsonObject &figures)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(figures).toJson()) > 0;
}

} // namespace

int runMeasured(int &argc, char **argv, const MeasureOptions &options, const QElapsedTimer &sinceMain)
{
    const qint64 mainFromExecMs = msSinceProcessStart() - sinceMain.elapsed();
    QDir(options.workFolder).mkpath(QStringLiteral("db"));

    // As the program's main() starts.
    prepareChromiumFlags();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    Application app(argc, argv);
    Application::setIdentity();
    Program program(options.workFolder);
    QJsonObject figures = showWindow(program, sinceMain);
    figures.insert(QStringLiteral("mainFromExecMs"), mainFromExecMs);

    const QString csvPath = options.workFolder + QStringLiteral("/brokers.csv");
    if (!prepareHarvest(program, options, csvPath)) {
        std::fprintf(stderr, "bench_harvest: no %s row in the prefecture list, or the previous file not chosen\n",
                     qPrintable(BenchPrefectureItem));
        return 2;
    }
    const QJsonObject run = runHarvest(program, options, csvPath);
    for (auto it = run.begin(); it != run.end(); ++it)
        figures.insert(it.key(), it.value());
    if (!writeJson(options.resultPath, figures)) {
        std::fprintf(stderr, "bench_harvest: cannot write %s\n", qPrintable(options.resultPath));
        return 2;
    }
    return run.value(QStringLiteral("completed")).toBool() ? 0 : 1;
}
