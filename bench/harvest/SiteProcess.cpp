#include "SiteProcess.h"

#include "SiteData.h"

#include <QUrl>

#include <httplib.h>

#include <chrono>
#include <thread>

SiteProcess::~SiteProcess()
{
    stop();
}

bool SiteProcess::start(const QString &program, int brokers, int pageDelayMs)
{
    // --plain: no hand-made special cases, so every page is complete at its
    // first load and the run is the pace of the site alone.
    m_process.setProgram(program);
    m_process.setArguments({QStringLiteral("--brokers"), QString::number(brokers), QStringLiteral("--prefecture"),
                            QStringLiteral("13"), QStringLiteral("--plain"), QStringLiteral("--page-delay-ms"),
                            QString::number(pageDelayMs)});
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    if (!m_process.waitForStarted(10000)) {
        m_error = QStringLiteral("cannot start %1: %2").arg(program, m_process.errorString());
        return false;
    }
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(60000)) {
            m_error = QStringLiteral("%1 printed no address").arg(program);
            return false;
        }
    }
    m_baseAddress = QString::fromLatin1(m_process.readLine().trimmed());
    return m_baseAddress.startsWith(QLatin1String("http://"));
}

void SiteProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
    m_process.waitForFinished(5000);
}

QStringList sampleKeys(int brokers, const QString &prefectureCode, int count)
{
    SiteDataOptions options;
    options.brokersByPrefecture[prefectureCode] = brokers;
    options.specialCases = false;
    QStringList listed;
    for (const SiteBroker &broker : generateBrokers(options)) {
        for (const SiteOffice &office : broker.offices) {
            if (office.prefectureCode == prefectureCode) {
                listed << broker.key;
                break;
            }
        }
    }
    QStringList keys;
    const int step = qMax(1, int(listed.size()) / qMax(1, count));
    for (int i = 0; i < listed.size() && keys.size() < count; i += step)
        keys << listed.at(i);
    return keys;
}

namespace {

// Milliseconds for one GET, or a negative number when it failed.
double timedGet(httplib::Client &client, const std::string &path)
{
    const auto begin = std::chrono::steady_clock::now();
    // Asked for the way the browser asks, the site compresses its answer.
    const auto result = client.Get(path.c_str(), {{"Accept-Encoding", "gzip, deflate, br"}});
    const auto end = std::chrono::steady_clock::now();
    if (!result || result->status != 200)
        return -1;
    return std::chrono::duration<double, std::milli>(end - begin).count();
}

} // namespace

ServingTime measureServingTime(const QString &baseAddress, const QStringList &keys, int pauseMs)
{
    const QUrl base(baseAddress);
    httplib::Client client(base.host().toStdString(), base.port());
    // A browser keeps its connection to the site open between pages.
    client.set_keep_alive(true);
    client.set_decompress(false);
    ServingTime time;
    double office = 0;
    double overview = 0;
    const auto pause = std::chrono::milliseconds(pauseMs);
    for (const QString &key : keys) {
        std::this_thread::sleep_for(pause);
        const double officeMs = timedGet(client, "/ZIZORO/tkJimusyo.do?sv_licenseNo=" + key.toStdString());
        std::this_thread::sleep_for(pause);
        const double overviewMs = timedGet(client, "/ZIZORO/tkGaiyo.do?sv_licenseNo=" + key.toStdString());
        if (officeMs < 0 || overviewMs < 0)
            continue;
        office += officeMs;
        overview += overviewMs;
        ++time.brokersSampled;
    }
    if (time.brokersSampled > 0) {
        time.officeMs = office / time.brokersSampled;
        time.overviewMs = overview / time.brokersSampled;
    }
    return time;
}
