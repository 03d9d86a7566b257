#include "PageTimeline.h"

#include "ProcFigures.h"
#include "platform/WebEngineBrowser.h"

#include <QUrlQuery>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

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

void PageTimeline::start()
{
    m_clock.start();
}

void PageTimeline::browser1LoadingChanged(const QWebEngineLoadingInfo &info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus && m_firstDetailStartMs >= 0) {
        ++m_resultListLoads;
        m_resultListBetween = true;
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
    m_brokerStarted(++m_brokers);
}

void PageTimeline::browser2LoadEnded()
{
    if (m_loadStartMs < 0)
        return;
    m_loadEndMs = m_clock.elapsed();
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
    };
}
