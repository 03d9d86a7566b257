#include "SiteProcess.h"

#include "SiteCases2026.h"
#include "SiteChains.h"
#include "SiteChanges.h"
#include "SiteData.h"

#include <QFile>
#include <QUrl>

#include <httplib.h>

#include <chrono>
#include <csignal>
#include <thread>

const QString BenchPrefecture = SiteChains::prefecture;
const QString BenchPrefectureItem = QStringLiteral("静岡県");

SiteProcess::~SiteProcess()
{
    stop();
}

bool SiteProcess::start(const QString &program, int hits, int pageDelayMs, const QString &logPath,
                        const QStringList &extraArguments)
{
    // --plain: no hand-made special cases, so every page is complete at its
    // first load and the run is the pace of the site alone.
    m_process.setProgram(program);
    m_process.setArguments(QStringList{QStringLiteral("--layout"), QStringLiteral("design"), QStringLiteral("--hits"),
                                       QString::number(hits), QStringLiteral("--plain"),
                                       QStringLiteral("--page-delay-ms"), QString::number(pageDelayMs),
                                       QStringLiteral("--log"), logPath}
                           + extraArguments);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    if (!m_process.waitForStarted(10000)) {
        m_error = QStringLiteral("cannot start %1: %2").arg(program, m_process.errorString());
        return false;
    }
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
    if (m_process.state() == QProcess::NotRunning)
        return;
    // SIGTERM: the site writes its log before it ends.
    m_process.terminate();
    if (!m_process.waitForFinished(60000))
        m_process.kill();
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
                break;
            }
        }
    }
    SiteList list;
    list.hits = hits;
    list.brokers = int(listed.size());
    list.keys = listed;
    const int step = qMax(1, int(listed.size()) / qMax(1, samples));
    for (int i = 0; i < listed.size() && list.sampleKeys.size() < samples; i += step)
        list.sampleKeys << listed.at(i);
    return list;
}

namespace {

// Asked for the way the browser asks, the site compresses its answer.
const httplib::Headers browserHeaders{{"Accept-Encoding", "gzip, deflate, br"}};

// Milliseconds for one request, or a negative number when it failed.
template <typename Request>
double timed(Request request)
{
    const auto begin = std::chrono::steady_clock::now();
    const auto result = request();
    const auto end = std::chrono::steady_clock::now();
    if (!result || result->status != 200)
        return -1;
    return std::chrono::duration<double, std::milli>(end - begin).count();
}

struct Average
{
    double sum = 0;
    int count = 0;

    void add(double ms)
    {
        if (ms >= 0) {
            sum += ms;
            ++count;
        }
    }
    double value() const { return count > 0 ? sum / count : 0; }
};

// The form the search page posts, for one page of the list.
std::string resultForm(int page)
{
    return "rdoSelectName=kana&comNameKanaOnly=&comNameKanjiOnly=&licenseNoKbn=&licenseNoFrom=&licenseNoTo=&kenCode="
        + BenchPrefecture.toStdString() + "&sortValue=1&rdoSelectSort=asc&dispCount=50&pageNo=" + std::to_string(page);
}

} // namespace

ServingTime measureServingTime(const QString &baseAddress, const SiteList &list, int pauseMs)
{
    const QUrl base(baseAddress);
    httplib::Client client(base.host().toStdString(), base.port());
    // A browser keeps its connection to the site open between pages.
    client.set_keep_alive(true);
    client.set_decompress(false);
    const auto pause = std::chrono::milliseconds(pauseMs);
    Average office;
    Average overview;
    Average search;
    Average result;
    int brokers = 0;
    for (const QString &key : list.sampleKeys) {
        std::this_thread::sleep_for(pause);
        const double officeMs = timed(
            [&] { return client.Get("/ZIZORO/tkJimusyo.do?sv_licenseNo=" + key.toStdString(), browserHeaders); });
        std::this_thread::sleep_for(pause);
        const double overviewMs = timed(
            [&] { return client.Get("/ZIZORO/tkGaiyo.do?sv_licenseNo=" + key.toStdString(), browserHeaders); });
        if (officeMs < 0 || overviewMs < 0)
            continue;
        office.add(officeMs);
        overview.add(overviewMs);
        ++brokers;
    }
    const int pages = qMax(1, (list.hits + 49) / 50);
    for (int i = 0; i < 5; ++i) {
        std::this_thread::sleep_for(pause);
        search.add(timed([&] { return client.Get("/ZIZORO/zizoroKensaku.do", browserHeaders); }));
        std::this_thread::sleep_for(pause);
        const int page = 1 + i * pages / 5;
        result.add(timed([&] {
            return client.Post("/ZIZORO/zizoroKensaku.do", browserHeaders, resultForm(page),
                               "application/x-www-form-urlencoded");
        }));
    }
    ServingTime time;
    time.searchMs = search.value();
    time.resultMs = result.value();
    time.officeMs = office.value();
    time.overviewMs = overview.value();
    time.brokersSampled = brokers;
    return time;
}

QList<LoggedRequest> readSiteLog(const QString &path)
{
    QList<LoggedRequest> log;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return log;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() < 4)
            continue;
        log.append({QString::fromLatin1(fields.at(1)), fields.at(2).toInt(), fields.at(3).toLongLong(),
                    QString::fromLatin1(fields.value(4))});
    }
    return log;
}

SiteLoads loadsBetween(const QList<LoggedRequest> &log, qint64 fromMs, qint64 toMs)
{
    SiteLoads loads;
    for (const LoggedRequest &request : log) {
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
        if (request.status != 200)
            ++loads.failed;
    }
    return loads;
}

QStringList brokersReadBetween(const QList<LoggedRequest> &log, qint64 fromMs, qint64 toMs)
{
    QStringList keys;
    for (const LoggedRequest &request : log) {
        if (request.arrivedMs < fromMs || request.arrivedMs > toMs)
            continue;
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
    const SiteChanges::ShareChanged changed = SiteChanges::withShareChanged(
        SiteCases2026::monthLater(SiteChanges::withLicenceGained(generateBrokers(options))), BenchPrefecture, share,
        seed);
    return {changed.keys, changed.hits};
}
