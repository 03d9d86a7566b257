/*
 * Measures what one result list page costs at several row counts, with a single web page object
 * kept for the whole measurement. At each size a search is posted, the loaded page is captured by
 * script and the captured text is parsed, with a separate time for each of the three steps. The
 * web engine answers asynchronously, so BarePage runs an event loop of its own to make a load or a
 * script call block until it has ended or a time limit is reached.
 */
#include "ResultPageLoads.h"

#include "crawl/BrowserRequests.h"
#include "crawl/CaptureHandlers.h"
#include "extract/ResultListReader.h"
#include "platform/WebEngineBrowser.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QThread>
#include <QTimer>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

namespace {

// A new page starts a renderer of its own; its first load is not the pace.
constexpr int WarmUpLoads = 1;
constexpr int MeasuredLoads = 5;

// The search as the list's form posts it anew: the first page, at this size.
QWebEngineHttpRequest searchRequest(const SiteAddresses &site, QList<FormField> form, int rows)
{
    // The form is a copy, so the caller's list stays as it was read for the next size.
    bool sized = false;
    for (FormField &field : form) {
        if (field.name == QLatin1String("dispCount")) {
            field.value = QString::number(rows);
            sized = true;
        } else if (field.name == QLatin1String("CMD") || field.name == QLatin1String("sv_licenseNo")) {
            // An empty CMD asks for the first page, as in searchFormBody(); a selectPage left over
            // from the run would ask for a later one.
            field.value.clear();
        }
    }
    if (!sized)
        form.append({QStringLiteral("dispCount"), QString::number(rows)});
    QWebEngineHttpRequest request(QUrl(site.searchPage()), QWebEngineHttpRequest::Post);
    request.setHeader(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setPostData(encodeForm(form));
    return request;
}

class BarePage
{
public:
    BarePage()
        : m_page(WebEngineBrowser::sharedProfile())
    {
        // A failed or stopped load ends the wait too. With m_loop as context the connection goes
        // before m_page, which is declared first and so destroyed last.
        QObject::connect(&m_page, &QWebEnginePage::loadingChanged, &m_loop, [this](const QWebEngineLoadingInfo &info) {
            if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                m_loop.quit();
        });
        m_giveUp.setSingleShot(true);
        QObject::connect(&m_giveUp, &QTimer::timeout, &m_loop, &QEventLoop::quit);
    }

    qint64 load(const QWebEngineHttpRequest &request)
    {
        QElapsedTimer clock;
        clock.start();
        m_page.load(request);
        wait();
        return clock.elapsed();
    }

    // The capture script's value as the program's browser hands it over.
    QString capture()
    {
        QString json;
        m_page.runJavaScript(captureScript(), [&](const QVariant &value) {
            json = scriptValueAsJson(value);
            m_loop.quit();
        });
        wait();
        return json;
    }

private:
    void wait()
    {
        m_giveUp.start(60000);
        m_loop.exec();
        // A timer left running could end a later wait too early.
        m_giveUp.stop();
    }

    QWebEnginePage m_page;
    QEventLoop m_loop;
    QTimer m_giveUp;
};

QJsonObject measureSize(BarePage &page, const SiteAddresses &site, const QList<FormField> &listForm, int rows,
                        int pauseMs)
{
    // Capture and reading are summed in microseconds to keep fractions of a millisecond: five
    // reads of 1400 µs make 7000, and 7000 / 1000.0 / 5 gives 1.4 ms.
    qint64 loadMs = 0;
    qint64 captureUs = 0;
    qint64 readUs = 0;
    qint64 chars = 0;
    int rowsRead = 0;
    for (int i = 0; i < WarmUpLoads + MeasuredLoads; ++i) {
        // A session of its own each time, for a live site whose sessions end.
        if (site.sessions)
            page.load(QWebEngineHttpRequest(QUrl(site.searchPage())));
        // Slept before load() starts its clock, so neither the pause nor the session's page counts
        // in loadMs.
        if (pauseMs > 0)
            QThread::msleep(static_cast<unsigned long>(pauseMs));
        const qint64 load = page.load(searchRequest(site, listForm, rows));
        QElapsedTimer clock;
        clock.start();
        const QString json = page.capture();
        const qint64 capture = clock.nsecsElapsed() / 1000;
        clock.restart();
        const std::optional<QString> text = capturedPage(json);
        // A capture without text is read as an empty page, and its time still counts.
        const ResultListPage reading = readResultList(CapturedPage::fromText(text.value_or(QString())));
        const qint64 read = clock.nsecsElapsed() / 1000;
        if (i < WarmUpLoads)
            continue;
        loadMs += load;
        captureUs += capture;
        readUs += read;
        // Size and row count are those of the last load, not averages.
        chars = json.size();
        rowsRead = int(reading.hits.size());
    }
    return QJsonObject{{QStringLiteral("rows"), rows},
                       {QStringLiteral("rowsRead"), rowsRead},
                       {QStringLiteral("loads"), MeasuredLoads},
                       {QStringLiteral("loadMs"), double(loadMs) / MeasuredLoads},
                       {QStringLiteral("captureMs"), captureUs / 1000.0 / MeasuredLoads},
                       {QStringLiteral("readMs"), readUs / 1000.0 / MeasuredLoads},
                       {QStringLiteral("captureChars"), chars}};
}

} // namespace

QJsonObject measureResultPages(const SiteAddresses &site, const QList<FormField> &listForm, const QList<int> &sizes,
                               int pauseMs)
{
    BarePage page;
    QJsonArray measured;
    for (const int rows : sizes)
        measured.append(measureSize(page, site, listForm, rows, pauseMs));
    return QJsonObject{{QStringLiteral("sizes"), measured}};
}
