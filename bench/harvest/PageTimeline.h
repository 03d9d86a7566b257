#pragma once

#include <QElapsedTimer>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class Harvest;
class QWebEngineLoadingInfo;
class WebEngineBrowser;

// Where the time of a run goes, read from the browsers' own signals: how long
// each detail page takes to load, how long from a loaded page to the request
// of the next one (capture, extraction, the pause), and the detours through
// the result list. The program is not touched.
class PageTimeline : public QObject
{
    Q_OBJECT
public:
    // brokerStarted(n) runs when the office page of the n-th broker starts to load.
    PageTimeline(WebEngineBrowser &webBrowser1, WebEngineBrowser &webBrowser2, std::function<void(int)> brokerStarted);

    // Also the rows: the run's place saved after each row tells when it was
    // done. A broker's page posted has no key in its address; the run's
    // current hit names it.
    void watchRows(Harvest &harvest);
    // Counts from now: Start is about to be pressed.
    void start();
    qint64 elapsedMs() const { return m_clock.elapsed(); }
    const QElapsedTimer &clock() const { return m_clock; }
    QJsonObject summary(qint64 endMs) const;
    // The first detail pages of the run, in the order they were loaded, and
    // the broker of each.
    struct DetailLoad
    {
        QString address;
        QString key;
    };
    QList<DetailLoad> firstDetailLoads() const { return m_firstLoads; }

private:
    void browser1LoadingChanged(const QWebEngineLoadingInfo &info);
    void browser2LoadingChanged(const QWebEngineLoadingInfo &info);
    void browser2LoadStarted(const QString &address);
    void browser2LoadEnded();
    void browser2ScriptHandled();
    void browser1ScriptHandled(const QString &resultAsJson);
    void rowsOnDisk();
    void rowDone();

    std::function<void(int)> m_brokerStarted;
    QElapsedTimer m_clock;
    Harvest *m_harvest = nullptr;

    QList<DetailLoad> m_firstLoads;
    QString m_lastOfficeKey;
    int m_brokers = 0;

    qint64 m_firstDetailStartMs = -1;
    qint64 m_loadStartMs = -1;
    qint64 m_loadEndMs = -1;
    qint64 m_loadEndCpuMs = 0;
    qint64 m_stepEndMs = -1;
    bool m_resultListBetween = false;

    int m_detailLoads = 0;
    qint64 m_detailLoadMs = 0;
    int m_steps = 0;
    qint64 m_stepMs = 0;    // page loaded -> its step has returned (capture, extraction, pause, request)
    qint64 m_stepCpuMs = 0; // UI-thread CPU over the same spans
    int m_requests = 0;
    qint64 m_requestMs = 0; // step returned -> the next load has started
    int m_resultListLoads = 0;
    int m_resultDetours = 0;
    qint64 m_resultDetourMs = 0; // step returned -> next detail load, when the result list came between
    qint64 m_lastStepEndMs = -1;

    int m_browser1Loads = 0;
    qint64 m_firstResultStartMs = -1; // the search form's list asked for
    // Result pages in browser 1, load started -> loaded: the site's serving
    // and Chromium's load of the page.
    qint64 m_resultStartMs = -1;
    int m_resultLoads = 0;
    qint64 m_resultLoadMs = 0;
    qint64 m_resultLoadMaxMs = 0;
    // UI-thread CPU from a result page loaded to its capture handled: the
    // capture read, the page read, the rows from the previous file written,
    // but not the pause the thread sleeps.
    qint64 m_resultLoadEndCpuUs = -1;
    int m_resultSteps = 0;
    qint64 m_resultStepCpuUs = 0;
    int m_resultStepRows = 0; // the hits passed within those steps
    // The last row's place saved; since it, the first detail load started.
    qint64 m_rowMs = -1;
    qint64 m_detailSinceRowMs = -1;
    int m_fetchedRows = 0;
    qint64 m_fetchedRowMs = 0; // its first detail load started -> the row's place saved

    // A broker's office page started -> the next broker's, with no result
    // list between: both its pages, both pauses and all the program does.
    qint64 m_brokerStartMs = -1;
    QList<qint64> m_brokerMs;
    // The overview page loaded -> its row's files synced -> its place saved.
    qint64 m_overviewLoadEndMs = -1;
    qint64 m_rowsOnDiskMs = -1;
    QList<qint64> m_rowOnDiskMs;
    QList<qint64> m_placeSaveMs;
};
