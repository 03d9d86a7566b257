/*
 * Loads the requests one after another on a single page and sums their load times, with CPU read
 * through the callback. A nested event loop turns each asynchronous load into a wait, ended by the
 * load or by a 30 second timer.
 */
#include "ChromiumBaseline.h"

#include "platform/WebEngineBrowser.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

namespace {

// A new page starts a renderer of its own; its first loads are not the pace.
constexpr int WarmUpLoads = 2;

} // namespace

QJsonObject measureBareLoads(const QList<QWebEngineHttpRequest> &requests, int pauseMs,
                             const std::function<qint64()> &processCpuMs)
{
    QWebEnginePage page(WebEngineBrowser::sharedProfile());
    QEventLoop loaded;
    QObject::connect(&page, &QWebEnginePage::loadingChanged, &loaded, [&](const QWebEngineLoadingInfo &info) {
        // A failed or stopped load ends the wait too, and is counted like a finished one.
        if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
            loaded.quit();
    });
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, &loaded, &QEventLoop::quit);

    qint64 loadMs = 0;
    int loads = 0;
    qint64 cpuBefore = processCpuMs();
    for (int i = 0; i < requests.size(); ++i) {
        // Of 10 requests, 8 are counted. With 2 or fewer this is not reached: loads stays 0 and
        // the CPU spans the warm-up.
        if (i == WarmUpLoads)
            cpuBefore = processCpuMs();
        // Before the clock starts, so the pause is not in loadMs.
        if (pauseMs > 0)
            QThread::msleep(static_cast<unsigned long>(pauseMs));
        QElapsedTimer clock;
        clock.start();
        page.load(requests.at(i));
        giveUp.start(30000);
        loaded.exec();
        giveUp.stop();
        if (i >= WarmUpLoads) {
            loadMs += clock.elapsed();
            ++loads;
        }
    }
    return QJsonObject{{QStringLiteral("loads"), loads},
                       {QStringLiteral("loadMs"), loadMs},
                       {QStringLiteral("processCpuMs"), processCpuMs() - cpuBefore}};
}
