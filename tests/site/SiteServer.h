#pragma once

#include "SiteData.h"
#include "SiteFaults.h"

#include <QObject>
#include <QPair>

#include <memory>

// One request as the site received it.
struct SiteRequest
{
    int number = 0; // from 1, in order of arrival since start()
    // When it arrived, on the steady clock (CLOCK_MONOTONIC) in ms, which the
    // machine's other processes read alike.
    qint64 arrivedMs = 0;
    QString method; // "GET", "POST"
    QString path;   // "/ZIZORO/tkJimusyo.do"
    QString query;  // as sent, "sv_licenseNo=13012345"
    SitePage page = SitePage::Other;
    QString licenseKey; // sv_licenseNo of an office or overview page
    // A POST's fields in posted order, values as CP932 bytes ('+' and %XX decoded).
    QList<QPair<QString, QByteArray>> formBytes;
    int status = 0; // 0 while the answer is pending or when none was sent
    Fault fault = Fault::None;
    bool incomplete = false; // the page came without its content

    // A posted field decoded from CP932 on the calling thread (the program's
    // converter is not thread-safe); characters outside CP932 stay "&#NNNN;".
    QString field(const QString &name) const;
    QList<QPair<QString, QString>> fields() const;
};

// The local copy of the broker search site: serves the data set's pages in
// Shift_JIS on 127.0.0.1 from a thread pool, logs every request and answers
// with faults on demand. All members may be called from any thread.
class SiteServer : public QObject
{
    Q_OBJECT

public:
    static constexpr int Always = FaultTable::Always;

    explicit SiteServer(SiteData data = SiteData(), QObject *parent = nullptr);
    ~SiteServer() override;

    // Listens on 127.0.0.1 and the given port, or a free one for 0.
    bool start(quint16 port = 0);
    // Wakes delayed answers (their connections are dropped) and waits for the serving threads.
    void stop();
    bool isRunning() const;
    quint16 port() const;
    // "http://127.0.0.1:PORT"
    QString baseAddress() const;
    // The data set served now. One replaced by setData() lives on with the
    // server, so a reference from here stays valid.
    const SiteData &data() const;
    // Serves another data set (the register as it changed) from the next
    // request on; requests under way finish on the one they arrived under.
    // The data set is built on the calling thread, as its converter needs.
    void setData(SiteData data);

    QList<SiteRequest> requests() const;
    void clearRequests();
    // Requests received since start(); the next one gets this number plus 1.
    int requestCount() const;

    // The next `times` requests that match get the fault (Always: all of them).
    void setFault(const FaultMatch &match, Fault fault, int times = Always);
    // The site is down: from now until durationMs have passed every request,
    // whatever page it asks for, gets the fault; then the site answers as
    // before. The rules of setFault() are left untouched meanwhile.
    void setOutage(Fault fault, int durationMs);
    // Clears the rules and ends an outage.
    void clearFaults();
    // How long Fault::Delay holds an answer (default 10 s).
    void setFaultDelayMs(int ms);
    // A pause before every answer, for the pace of the real site.
    void setPageDelayMs(int ms);
    // The special cases' incomplete first loads count again from the next request.
    void resetLoadCounts();

signals:
    // Emitted on a serving thread; connections to objects of other threads are queued.
    void requestArrived(int number);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
