#include "PageTimeline.h"

#include "ProcFigures.h"
#include "platform/WebEngineBrowser.h"
#include "run/Harvest.h"

#include <QUrlQuery>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

#include <algorithm>

PageTimeline::PageTimeline(WebEngineBrowser &webBrowser1, WebEngineBrowser &webBrowser2,
                           std::function<void(int)> brokerStarted)
    : m_brokerStarted(std::move(brokerStarted))
{
    connect(webBrowser1.page(), &QWebEnginePage::loadingChanged, this, &PageTimeline::browser1LoadingChanged);
    connect(webBrowser2.page(), &QWebEnginePage::loadingChanged, this, &PageTimeline::browser2LoadingChanged);
    // Connected after the run's own handler, so this marks the moment the
    // step (extraction, pause and the next request) has returned.
    connect(&webBrowser2, &Browser::ExecuteScriptCompleted, this, &PageTimeline::browser2ScriptHandled);
}

void PageTimeline::watchRows(Harvest &harvest)
{
    connect(&harvest, &Harvest::rowsOnDisk, this, &PageTimeline::rowsOnDisk);
    connect(&harvest, &Harvest::placeSaved, this, &PageTimeline::rowDone);
}

void PageTimeline::start()
{
    m_clock.start();
}

void PageTimeline::browser1LoadingChanged(const QWebEngineLoadingInfo &info)
{
    if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
        return;
    m_loadSinceRow = true;
    // The search form, then the first page of its list.
    if (++m_browser1Loads == 2)
        m_firstResultStartMs = m_clock.elapsed();
    if (m_firstDetailStartMs >= 0) {
        ++m_resultListLoads;
        m_resultListBetween = true;
        m_brokerStartMs = -1;
    }
}

void PageTimeline::browser2LoadingChanged(const QWebEngineLoadingInfo &info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
        browser2LoadStarted(info.url().toString());
    else
        browser2LoadEnded();
}

void PageTimeline::browser2LoadStarted(const QString &address)
{
    const qint64 now = m_clock.elapsed();
    m_loadStartMs = now;
    m_loadSinceRow = true;
    if (m_detailSinceRowMs < 0)
        m_detailSinceRowMs = now;
    if (m_firstDetailStartMs < 0)
        m_firstDetailStartMs = now;
    if (m_stepEndMs >= 0) {
        if (m_resultListBetween) {
            ++m_resultDetours;
            m_resultDetourMs += now - m_stepEndMs;
        } else {
            ++m_requests;
            m_requestMs += now - m_stepEndMs;
        }
    }
    m_stepEndMs = -1;
    m_resultListBetween = false;
    if (m_firstAddresses.size() < 40)
        m_firstAddresses << address;

    if (!address.contains(QLatin1String("tkJimusyo")))
        return;
    const QString key = QUrlQuery(QUrl(address)).queryItemValue(QStringLiteral("sv_licenseNo"));
    if (key == m_lastOfficeKey)
        return;
    m_lastOfficeKey = key;
    if (m_brokerStartMs >= 0)
        m_brokerMs << now - m_brokerStartMs;
    m_brokerStartMs = now;
    m_brokerStarted(++m_brokers);
}

void PageTimeline::browser2LoadEnded()
{
    if (m_loadStartMs < 0)
        return;
    m_loadEndMs = m_clock.elapsed();
    m_overviewLoadEndMs = m_loadEndMs;
    m_loadEndCpuMs = threadCpuMs();
    ++m_detailLoads;
    m_detailLoadMs += m_loadEndMs - m_loadStartMs;
    m_loadStartMs = -1;
}

void PageTimeline::browser2ScriptHandled()
{
    if (m_loadEndMs < 0)
        return;
    const qint64 now = m_clock.elapsed();
    ++m_steps;
    m_stepMs += now - m_loadEndMs;
    m_stepCpuMs += threadCpuMs() - m_loadEndCpuMs;
    m_loadEndMs = -1;
    m_stepEndMs = now;
    m_lastStepEndMs = now;
}

// The last page loaded is the overview page of the row's broker, unless the
// row came without a page.
void PageTimeline::rowsOnDisk()
{
    m_rowsOnDiskMs = m_clock.elapsed();
    if (m_overviewLoadEndMs >= 0 && m_detailSinceRowMs >= 0)
        m_rowOnDiskMs << m_rowsOnDiskMs - m_overviewLoadEndMs;
}

// A row read from the site counts from its office page's load; one written
// without a page loaded (from the previous file of a refresh, or from the
// pages of the broker before) from the row before.
void PageTimeline::rowDone()
{
    const qint64 now = m_clock.elapsed();
    if (m_rowsOnDiskMs >= 0)
        m_placeSaveMs << now - m_rowsOnDiskMs;
    m_rowsOnDiskMs = -1;
    if (m_detailSinceRowMs >= 0) {
        ++m_fetchedRows;
        m_fetchedRowMs += now - m_detailSinceRowMs;
    } else if (m_rowMs >= 0 && !m_loadSinceRow) {
        ++m_quietRows;
        m_quietRowMs += now - m_rowMs;
    }
    m_rowMs = now;
    m_detailSinceRowMs = -1;
    m_loadSinceRow = false;
}

namespace {

qint64 median(QList<qint64> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

QJsonObject PageTimeline::summary(qint64 endMs) const
{
    return QJsonObject{
        {QStringLiteral("beforeFirstDetailMs"), m_firstDetailStartMs},
        // The run ends inside the last step, before this timeline marks its return.
        {QStringLiteral("afterLastStepMs"), m_lastStepEndMs < 0 ? 0 : qMax<qint64>(0, endMs - m_lastStepEndMs)},
        {QStringLiteral("brokersStarted"), m_brokers},
        {QStringLiteral("detailLoads"), m_detailLoads},
        {QStringLiteral("detailLoadMs"), m_detailLoadMs},
        {QStringLiteral("steps"), m_steps},
        {QStringLiteral("stepMs"), m_stepMs},
        {QStringLiteral("stepCpuMs"), m_stepCpuMs},
        {QStringLiteral("requests"), m_requests},
        {QStringLiteral("requestMs"), m_requestMs},
        {QStringLiteral("resultListLoads"), m_resultListLoads},
        {QStringLiteral("resultDetours"), m_resultDetours},
        {QStringLiteral("resultDetourMs"), m_resultDetourMs},
        {QStringLiteral("firstResultStartMs"), m_firstResultStartMs},
        {QStringLiteral("fetchedRows"), m_fetchedRows},
        {QStringLiteral("fetchedRowMs"), m_fetchedRowMs},
        {QStringLiteral("quietRows"), m_quietRows},
        {QStringLiteral("quietRowMs"), m_quietRowMs},
        {QStringLiteral("brokerMedianMs"), median(m_brokerMs)},
        {QStringLiteral("brokersTimed"), m_brokerMs.size()},
        {QStringLiteral("rowOnDiskMedianMs"), median(m_rowOnDiskMs)},
        {QStringLiteral("placeSaveMedianMs"), median(m_placeSaveMs)},
    };
}
