/*
 * Runs the site copy as a child process and works out what it serves. The child is steered by its
 * command line and by signals, and answers with lines on its standard output: first its address,
 * later a report of each register switch. The brokers it lists, and those it changes a month
 * later, are generated here from matching options instead of being asked for. Its request log is
 * written as it ends, so stop() has to come before readSiteLog(), whose list is then counted by
 * spans of arrival time.
 */
#include "SiteProcess.h"

#include "SiteCases2026.h"
#include "SiteChains.h"
#include "SiteChanges.h"
#include "SiteData.h"

#include <QFile>

#include <csignal>

const QString BenchPrefecture = SiteChains::prefecture;
const QString BenchPrefectureItem = QStringLiteral("静岡県");

SiteProcess::~SiteProcess()
{
    // QProcess would kill a child still running when it is destroyed, and the log would not be
    // written.
    stop();
}

QString layoutName(BenchLayout layout)
{
    return layout == BenchLayout::Live ? QStringLiteral("live") : QStringLiteral("design");
}

namespace {

QStringList layoutArguments(BenchLayout layout, const SiteHabits &habits)
{
    QStringList arguments{QStringLiteral("--layout"), layoutName(layout)};
    if (layout == BenchLayout::Live) {
        arguments << QStringLiteral("--session-requests") << QString::number(habits.sessionRequests);
        // This option turns a habit off, so it is sent when pageBefore is false.
        if (!habits.pageBefore)
            arguments << QStringLiteral("--no-page-before");
    }
    return arguments;
}

} // namespace

bool SiteProcess::start(const QString &program, int hits, int pageDelayMs, const QString &logPath, BenchLayout layout,
                        const SiteHabits &habits, const QStringList &extraArguments)
{
    // --plain: no hand-made special cases, so every page is complete at its
    // first load and the run is the pace of the site alone.
    m_process.setProgram(program);
    m_process.setArguments(layoutArguments(layout, habits)
                           + QStringList{QStringLiteral("--hits"), QString::number(hits), QStringLiteral("--plain"),
                                         QStringLiteral("--page-delay-ms"), QString::number(pageDelayMs),
                                         QStringLiteral("--log"), logPath}
                           + extraArguments);
    // Only the error channel is passed through; standard output stays piped, since the address and
    // the register reports are read from it.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    if (!m_process.waitForStarted(10000)) {
        m_error = QStringLiteral("cannot start %1: %2").arg(program, m_process.errorString());
        return false;
    }
    // Output can arrive in pieces, so this waits until a whole line is there. The two minutes
    // apply to each wait, not to the sum of them.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(120000)) {
            m_error = QStringLiteral("%1 printed no address").arg(program);
            return false;
        }
    }
    m_baseAddress = QString::fromLatin1(m_process.readLine().trimmed());
    return m_baseAddress.startsWith(QLatin1String("http://"));
}

bool SiteProcess::switchRegister(QString *served)
{
    // The state is checked first because processId() is 0 without a running process, and kill()
    // with 0 would signal the benchmark's own process group.
    if (m_process.state() != QProcess::Running || ::kill(pid_t(m_process.processId()), SIGUSR1) != 0) {
        m_error = QStringLiteral("the site is not running");
        return false;
    }
    // The register a month later is made at the first switch: a large one takes a while.
    for (;;) {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(300000)) {
                m_error = QStringLiteral("the site did not report the switch of its register");
                return false;
            }
        }
        // Lines other than the report are read and dropped.
        const QString line = QString::fromUtf8(m_process.readLine().trimmed());
        if (line.startsWith(QLatin1String("register:"))) {
            if (served)
                *served = line;
            return true;
        }
    }
}

void SiteProcess::stop()
{
    // The destructor calls this again after an explicit stop, which then does nothing.
    if (m_process.state() == QProcess::NotRunning)
        return;
    // SIGTERM: the site writes its log before it ends.
    m_process.terminate();
    if (!m_process.waitForFinished(60000))
        m_process.kill();
    // Collects the child after a kill; returns at once when it has already ended.
    m_process.waitForFinished(5000);
}

SiteList siteList(int hits, int samples)
{
    SiteDataOptions options;
    options.brokersByPrefecture.clear();
    options.specialCases = false;
    options.chainPrefectureHits = hits;
    QStringList listed;
    for (const SiteBroker &broker : generateBrokers(options)) {
        for (const SiteOffice &office : broker.offices) {
            if (office.prefectureCode == BenchPrefecture) {
                listed << broker.key;
                // One office in the prefecture is enough; going on would list a broker once per
                // office.
                break;
            }
        }
    }
    SiteList list;
    list.hits = hits;
    list.brokers = int(listed.size());
    list.keys = listed;
    // 100 brokers and 10 samples give step 10: indexes 0, 10, up to 90. With 25 brokers the step
    // is 2, and the size check ends the loop at index 18. The outer qMax keeps the step from being
    // 0, which would never end the loop when there are fewer brokers than samples.
    const int step = qMax(1, int(listed.size()) / qMax(1, samples));
    for (int i = 0; i < listed.size() && list.sampleKeys.size() < samples; i += step)
        list.sampleKeys << listed.at(i);
    return list;
}

QList<LoggedRequest> readSiteLog(const QString &path)
{
    QList<LoggedRequest> log;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return log;
    // number, page, status, arrival, licence key, then 1 where the request
    // met an ended session (the live site's; 0 on the design's).
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        // Also skips the empty piece after the last newline. The key and the session mark may be
        // absent, as value() gives an empty field for them.
        if (fields.size() < 4)
            continue;
        log.append({QString::fromLatin1(fields.at(1)), fields.at(2).toInt(), fields.at(3).toLongLong(),
                    QString::fromLatin1(fields.value(4)), fields.value(5) == "1"});
    }
    return log;
}

SiteLoads loadsBetween(const QList<LoggedRequest> &log, qint64 fromMs, qint64 toMs)
{
    SiteLoads loads;
    for (const LoggedRequest &request : log) {
        // Both ends are included, so a request at the very moment two spans share counts in both.
        if (request.arrivedMs < fromMs || request.arrivedMs > toMs)
            continue;
        if (request.page == QLatin1String("search"))
            ++loads.search;
        else if (request.page == QLatin1String("result"))
            ++loads.result;
        else if (request.page == QLatin1String("office"))
            ++loads.office;
        else if (request.page == QLatin1String("overview"))
            ++loads.overview;
        else
            ++loads.other;
        // Counted on top of its page above, so pages() includes failed requests.
        if (request.status != 200)
            ++loads.failed;
        if (request.sessionEnded)
            ++loads.sessionEnded;
        // Follows the order of the log, without comparing arrival times.
        loads.lastPage = request.page;
    }
    return loads;
}

QStringList brokersReadBetween(const QList<LoggedRequest> &log, qint64 fromMs, qint64 toMs)
{
    QStringList keys;
    for (const LoggedRequest &request : log) {
        if (request.arrivedMs < fromMs || request.arrivedMs > toMs)
            continue;
        // A broker's office and overview pages carry the same key, which is kept once, in order of
        // first request.
        if ((request.page == QLatin1String("office") || request.page == QLatin1String("overview"))
            && !keys.contains(request.licenseKey))
            keys << request.licenseKey;
    }
    return keys;
}

MonthLaterChanges monthLaterChanges(int hits, double share, quint64 seed)
{
    // The register of permore-site --hits N --plain, changed as its SIGUSR1 changes it.
    SiteDataOptions options;
    options.specialCases = false;
    options.chainPrefectureHits = hits;
    // Applied from the inside out: licence gained, month later, then the share. The keys match the
    // site's only when hits, share and seed are those it was given.
    const SiteChanges::ShareChanged changed = SiteChanges::withShareChanged(
        SiteCases2026::monthLater(SiteChanges::withLicenceGained(generateBrokers(options))), BenchPrefecture, share,
        seed);
    return {changed.keys, changed.hits};
}
