#pragma once

#include "SiteData.h"
#include "SiteFaults.h"
#include "SiteMode.h"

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
    QString licenseKey; // sv_licenseNo of an office or overview page (the live site: posted, or in a GET's query)
    // A POST's fields in posted order, values as CP932 bytes ('+' and %XX decoded).
    QList<QPair<QString, QByteArray>> formBytes;
    int status = 0; // 0 while the answer is pending or when none was sent
    Fault fault = Fault::None;
    bool incomplete = false; // the page came without its content
    // The live site's session: the JSESSIONID the request carried, or the one
    // its search page opened; empty for none.
    QString session;
    // Answered with the bare search form because the request had no live
    // session: none, an unknown one, one that had served its share, or one
    // that Fault::SessionEnded ended.
    bool sessionEnded = false;

    // A posted field decoded from CP932 on the calling thread (the program's
    // converter is not thread-safe); characters outside CP932 stay "&#NNNN;".
    QString field(const QString &name) const;
    QList<QPair<QString, QString>> fields() const;
};

// The local copy of the broker search site: serves the data set's pages in
// Shift_JIS on 127.0.0.1 from a thread pool, logs every request and answers
// with faults on demand. All members may be called from any thread.
//
// SiteMode::Design serves the site the program was designed for, under
// /ZIZORO/. SiteMode::Live serves the site as it is reached in 2026, under
// /TAKKEN/ alone: its search page (GET takkenKensaku.do) opens a session
// (cookie JSESSIONID, path /TAKKEN), and every other request must carry a
// live one or gets the bare search form; the search and its pages are posted
// to takkenKensaku.do (a page: CMD=selectPage, pageListNo1), the detail pages
// are posted to tkGaiyo.do and tkJimusyo.do with sv_licenseNo (a GET gets the
// system-error page); every list and detail page is in the 2026 markup. Its
// habits, on by default: a session ends after 40 requests, and the first
// request for a page after the first gets the page before it, once.
class SiteServer : public QObject
{
    Q_OBJECT

public:
    static constexpr int Always = FaultTable::Always;

    // The data set gets its live pages here (SiteData::addLivePages) in the live mode.
    explicit SiteServer(SiteData data = SiteData(), SiteMode mode = SiteMode::Design, QObject *parent = nullptr);
    ~SiteServer() override;

    SiteMode mode() const;
    // The folder of the mode's pages: "/ZIZORO" or "/TAKKEN".
    QString folder() const;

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
    // The data set is built on the calling thread, as its converter needs,
    // and so are its live pages in the live mode. Sessions stay open.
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
    // The special cases' incomplete first loads count again from the next
    // request, and the page before is given once more (setPageBeforeOnce).
    void resetLoadCounts();

    // The requests a live session serves, its search page included, before it
    // ends; 0: never. The live mode's default is 40.
    void setSessionRequests(int requests);
    // The first request for a page n >= 2 of a list gets page n - 1, once (as
    // Fault::PageBefore). On by default in the live mode, off in the design's.
    void setPageBeforeOnce(bool on);
    // A result page of more rows than this gets "504 Gateway Time-out" (logged
    // as Fault::GatewayTimeout); 0: never, the default.
    void setGatewayTimeoutAbove(int rows);

signals:
    // Emitted on a serving thread; connections to objects of other threads are queued.
    void requestArrived(int number);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
