#include "Report.h"

#include <QJsonArray>

#include <cstdio>
#include <functional>

namespace {

constexpr int LabelWidth = 58;
constexpr int ColumnWidth = 24;

// The derived figures of one run, per broker where it says so.
struct Derived
{
    explicit Derived(const RunFigures &run, int pauseMs)
        : n(qMax(1, run.brokers))
        , m(run.measured)
        , timeline(run.measured.value(QStringLiteral("timeline")).toObject())
    {
        servingMs = run.serving.officeMs + run.serving.overviewMs;
        floorMs = n * (servingMs + 2.0 * pauseMs);
        wallMs = number(m, "wallMs");
        pausesMs = 2.0 * pauseMs;
    }

    static double number(const QJsonObject &object, const char *key)
    {
        return object.value(QLatin1String(key)).toDouble();
    }
    double perBroker(const char *key) const { return number(timeline, key) / n; }
    double cpuPerBroker(const char *key) const { return number(m, key) / n; }

    int n;
    QJsonObject m;
    QJsonObject timeline;
    double servingMs = 0;
    double floorMs = 0;
    double wallMs = 0;
    double pausesMs = 0;
};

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

void printMachine(const MachineFigures &machine, const BenchmarkOptions &options)
{
    std::printf("Machine: %d CPUs (nproc), %s, %.1f GB memory\n", machine.cpus, qPrintable(machine.cpuModel),
                machine.memoryKb / 1024.0 / 1024.0);
    std::printf("Site: permore-site in a process of its own, N brokers in one prefecture (東京都), "
                "page delay %d ms\n",
                options.pageDelayMs);
    std::printf("Program: the main window with Qt WebEngine, offscreen, Chromium without GPU, pauses of %d ms\n\n",
                options.pauseMs);
}

void printPace(const QList<Derived> &runs)
{
    printRow(QStringLiteral("Site serves office + overview page (ms)"), runs,
             [](const Derived &r) { return fixed(r.servingMs); });
    printRow(QStringLiteral("Floor N x (2 page loads + 2 pauses) (s)"), runs,
             [](const Derived &r) { return fixed(r.floorMs / 1000.0); });
    printRow(QStringLiteral("Wall time, Start pressed to run ended (s)"), runs,
             [](const Derived &r) { return fixed(r.wallMs / 1000.0); });
    printRow(QStringLiteral("Ratio wall / floor (target <= 1.03)"), runs,
             [](const Derived &r) { return fixed(r.wallMs / r.floorMs, 3); });
    printRow(QStringLiteral("Rows written"), runs,
             [](const Derived &r) { return QString::number(Derived::number(r.m, "rows")); });
}

void printOverhead(const QList<Derived> &runs)
{
    std::printf("\nPer broker, time beyond the floor (ms)\n");
    printRow(QStringLiteral("  2 loads in Chromium, beyond the site's serving"), runs,
             [](const Derived &r) { return fixed(r.perBroker("detailLoadMs") - r.servingMs); });
    printRow(QStringLiteral("  2 steps, page loaded -> next request, beyond pauses"), runs,
             [](const Derived &r) { return fixed(r.perBroker("stepMs") - r.pausesMs); });
    printRow(QStringLiteral("    of it UI-thread CPU (capture, extraction, writing)"), runs,
             [](const Derived &r) { return fixed(r.perBroker("stepCpuMs")); });
    printRow(QStringLiteral("    capture script round trip alone, x2 (median)"), runs, [](const Derived &r) {
        return fixed(2 * Derived::number(r.m.value(QStringLiteral("capture")).toObject(), "medianUs") / 1000.0);
    });
    printRow(QStringLiteral("    for comparison: a bare page, same pages, 2 loads"), runs, [](const Derived &r) {
        const QJsonObject bare = r.m.value(QStringLiteral("bare")).toObject();
        return fixed(2 * Derived::number(bare, "loadMs") / qMax(1.0, Derived::number(bare, "loads")) - r.servingMs);
    });
    printRow(QStringLiteral("  2 requests, Navigate -> load started"), runs,
             [](const Derived &r) { return fixed(r.perBroker("requestMs")); });
    printRow(QStringLiteral("  result-list pages between brokers, share"), runs,
             [](const Derived &r) { return fixed(r.perBroker("resultDetourMs")); });
    printRow(QStringLiteral("  search page and first result list, share"), runs,
             [](const Derived &r) { return fixed(r.perBroker("beforeFirstDetailMs")); });
    printRow(QStringLiteral("  end of the run after the last page, share"), runs,
             [](const Derived &r) { return fixed(r.perBroker("afterLastStepMs")); });
    printRow(QStringLiteral("  total beyond the floor"), runs,
             [](const Derived &r) { return fixed((r.wallMs - r.floorMs) / r.n); });
    printRow(QStringLiteral("  (result-list loads during the detail pages)"), runs,
             [](const Derived &r) { return QString::number(Derived::number(r.timeline, "resultListLoads")); });
}

void printCpu(const QList<Derived> &runs)
{
    std::printf("\nCPU per broker, user + system (ms)\n");
    printRow(QStringLiteral("  program's process, all threads (target <= 10)"), runs,
             [](const Derived &r) { return fixed(r.cpuPerBroker("processCpuMs"), 2); });
    printRow(QStringLiteral("    of it the UI thread"), runs,
             [](const Derived &r) { return fixed(r.cpuPerBroker("uiCpuMs"), 2); });
    printRow(QStringLiteral("  for comparison: a bare page's process, same 2 loads"), runs, [](const Derived &r) {
        const QJsonObject bare = r.m.value(QStringLiteral("bare")).toObject();
        return fixed(2 * Derived::number(bare, "processCpuMs") / qMax(1.0, Derived::number(bare, "loads")), 2);
    });
    printRow(QStringLiteral("  browser processes (zygote, renderers alive at the end)"), runs,
             [](const Derived &r) { return fixed(r.cpuPerBroker("browserProcessesCpuMs"), 2); });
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
    std::printf("\nMemory of the program and its browser processes (MB): the peak of the summed VmRSS since the line\n"
                "before / now: resident with each shared page counted once / summed Pss / summed RssAnon;\n"
                "then the program's CPU per broker since the line before (ms)\n");
    int most = 0;
    for (const Derived &run : runs)
        most = qMax(most, run.n);
    QList<int> marks;
    for (int brokers = 0; brokers < most; brokers += 100)
        marks << brokers;
    marks << most;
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
            const QJsonObject before = checkpointAt(run, brokers - 100 > 0 ? brokers - 100 : 0);
            const double done = brokers - Derived::number(before, "brokers");
            if (brokers > 0 && done > 0)
                cell += QStringLiteral(" %1").arg(
                    fixed((Derived::number(now, "processCpuMs") - Derived::number(before, "processCpuMs")) / done, 2));
            cells << cell;
        }
        printRow(brokers == 0 ? QStringLiteral("  at Start") : QStringLiteral("  after %1 brokers").arg(brokers),
                 cells);
    }
    printRow(QStringLiteral("  sum of VmHWM at the end (upper bound of the peak)"), runs, [](const Derived &r) {
        return mb(Derived::number(checkpointAt(r, r.n), "hwmKb"));
    });
    printRow(QStringLiteral("  longest time one of these readings took (ms)"), runs, [](const Derived &r) {
        double longest = 0;
        for (const QJsonValue &value : r.m.value(QStringLiteral("checkpoints")).toArray())
            longest = qMax(longest, Derived::number(value.toObject(), "costMs"));
        return fixed(longest, 0);
    });
    printRow(QStringLiteral("  processes at the end (program, zygotes, renderers)"), runs, [](const Derived &r) {
        return QString::number(Derived::number(checkpointAt(r, r.n), "processes"));
    });
}

} // namespace

void printReport(const MachineFigures &machine, const BenchmarkOptions &options, const QList<RunFigures> &runs)
{
    printMachine(machine, options);
    QList<Derived> derived;
    QStringList heads;
    for (const RunFigures &run : runs) {
        derived << Derived(run, options.pauseMs);
        heads << QStringLiteral("N=%1").arg(run.brokers);
    }
    printRow(QString(), heads);
    printPace(derived);
    printOverhead(derived);
    printCpu(derived);
    printStartUp(derived);
    printMemory(derived);
    for (const RunFigures &run : runs) {
        if (!run.error.isEmpty())
            std::printf("\nN=%d: %s\n", run.brokers, qPrintable(run.error));
    }
}
