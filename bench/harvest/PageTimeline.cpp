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
    connect(&webBrowser1, &Browser::ExecuteScriptCompleted, this, &PageTimeline::browser1ScriptHandled);
}

void PageTimeline::watchRows(Harvest &harvest)
{
    m_harvest = &harvest;
    connect(&harvest, &Harvest::rowsOnDisk, this, &PageTimeline::rowsOnDisk);
    connect(&harvest, &Harvest::placeSaved, this, &PageTimeline::rowDone);
}

void PageTimeline::start()
{
    m_clock.start();
}

void PageTimeline::browser1LoadingChanged(const QWebEngineLoadingInfo &info)
{
    if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus) {
        if (m_resultStartMs >= 0) {
            const qint64 loadMs = m_clock.elapsed() - m_resultStartMs;
            ++m_resultLoads;
            m_resultLoadMs += loadMs;
            m_resultLoadMaxMs = qMax(m_resultLoadMaxMs, loadMs);
            m_resultLoadEndCpuUs = threadCpuUs();
        }
        m_resultStartMs = -1;
        return;
    }
    // The search form, then the first page of its list and the pages after it.
    if (++m_browser1Loads == 2)
        m_firstResultStartMs = m_clock.elapsed();
    m_resultStartMs = m_browser1Loads >= 2 ? m_clock.elapsed() : -1;
    if (m_firstDetailStartMs >= 0) {
        ++m_resultListLoads;
        m_resultListBetween = true;
        m_brokerStartMs = -1;
    }
}

// Only the capture of a result page: the form's scripts answer too. The
// hits of the page before the one the run stopped at (a broker to read, or
// the end of the page) had their rows written within the step; a step that
// ended the run holds its end too, and is left out.
void PageTimeline::browser1ScriptHandled(const QString &resultAsJson)
{
    if (m_resultLoadEndCpuUs < 0 || !resultAsJson.startsWith(QLatin1String("\"%3C")))
        return;
    const qint64 cpuUs = threadCpuUs() - m_resultLoadEndCpuUs;
    m_resultLoadEndCpuUs = -1;
    if (!m_harvest || m_harvest->run().crawlState == CrawlState::Stopped)
        return;
    const RunPlace &place = m_harvest->run().place;
    ++m_resultSteps;
    m_resultStepCpuUs += cpuUs;
    m_resultStepRows += qMin(place.queueIndex, int(place.licenseQueue.size()));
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
    QString key = QUrlQuery(QUrl(address)).queryItemValue(QStringLiteral("sv_licenseNo"));
    if (key.isEmpty() && m_harvest)
        key = m_harvest->run().place.currentKey();
    if (m_firstLoads.size() < 40)
        m_firstLoads.append({address, key});

    if (!address.contains(QLatin1String("tkJimusyo")))
        return;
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

// A row read from the site counts from its office page's load. Rows written
// without a page loaded (from the previous file of a refresh, or from the
// pages of the broker before) have their place kept with the next request's,
// once for them all.
void PageTimeline::rowDone()
{
    const qint64 now = m_clock.elapsed();
    if (m_rowsOnDiskMs >= 0)
        m_placeSaveMs << now - m_rowsOnDiskMs;
    m_rowsOnDiskMs = -1;
    if (m_detailSinceRowMs >= 0) {
        ++m_fetchedRows;
        m_fetchedRowMs += now - m_detailSinceRowMs;
    }
    m_rowMs = now;
    m_detailSinceRowMs = -1;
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
        {QStringLiteral("resultLoads"), m_resultLoads},
        {QStringLiteral("resultLoadMs"), m_resultLoadMs},
        {QStringLiteral("resultLoadMaxMs"), m_resultLoadMaxMs},
        {QStringLiteral("resultSteps"), m_resultSteps},
        {QStringLiteral("resultStepCpuMs"), m_resultStepCpuUs / 1000.0},
        {QStringLiteral("resultStepRows"), m_resultStepRows},
        {QStringLiteral("fetchedRows"), m_fetchedRows},
        {QStringLiteral("fetchedRowMs"), m_fetchedRowMs},
        {QStringLiteral("lastRowMs"), m_rowMs},
        {QStringLiteral("brokerMedianMs"), median(m_brokerMs)},
        {QStringLiteral("brokersTimed"), m_brokerMs.size()},
        {QStringLiteral("rowOnDiskMedianMs"), median(m_rowOnDiskMs)},
        {QStringLiteral("placeSaveMedianMs"), median(m_placeSaveMs)},
    };
}
