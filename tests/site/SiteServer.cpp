/*
 * Runs a local HTTP server that plays a broker search site, with faults, delays and sessions on
 * demand. Each request passes through serve: it becomes a log entry, arrive judges it under the
 * mutex and fixes its number, fault, session, delay and data set, and the answer is then built
 * with the lock released, so a slow request does not hold up the others. The outcome is written
 * back to the log entry before the answer goes out. Setters share that mutex and act on requests
 * that arrive afterwards. Stopping wakes delayed requests before it joins the listener thread.
 */
#include "SiteServer.h"

#include "SiteCodePage.h"
#include "SiteResultPage.h"
#include "SiteSessions.h"
#include "platform/AnsiCodePage.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <mutex>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>
#include <thread>

// The entry keeps the posted bytes and decodes them on each call. Of a name posted twice the first
// value counts, and an absent name gives an empty string.
QString SiteRequest::field(const QString &name) const
{
    for (const auto &f : formBytes) {
        if (f.first == name)
            return fromAnsi(f.second);
    }
    return {};
}

// Keeps the posted order and repeated names, which field() does not show.
QList<QPair<QString, QString>> SiteRequest::fields() const
{
    QList<QPair<QString, QString>> decoded;
    for (const auto &f : formBytes)
        decoded.append({f.first, fromAnsi(f.second)});
    return decoded;
}

namespace {

const char contentType[] = "text/html; charset=Shift_JIS";

// Status and body go to the client, while incomplete and habit reach only the log, through record.
// Answers are built by position, so the order of these fields matters.
struct Answer
{
    int status = 200;
    QByteArray body;
    bool incomplete = false;
    // A habit of the site that answered in place of the page, logged as the request's fault.
    Fault habit = Fault::None;
};

Answer rejection(int status)
{
    const QByteArray reason = status == 500 ? "Internal Server Error"
        : status == 503                     ? "Service Unavailable"
                                            : "Not Found";
    const QByteArray title = QByteArray::number(status) + ' ' + reason;
    // The icon link keeps the browser from asking for /favicon.ico after the page.
    return {status,
            "<html><head><title>" + title + "</title><link rel=\"icon\" href=\"data:,\"></head><body><h1>" + reason
                + "</h1></body></html>\n",
            false};
}

// The gateway in front of the site, when the site takes too long to answer.
Answer gatewayTimeout()
{
    return {504,
            "<html>\r\n<head><title>504 Gateway Time-out</title><link rel=\"icon\" href=\"data:,\"></head>\r\n"
            "<body>\r\n<center><h1>504 Gateway Time-out</h1></center>\r\n</body>\r\n</html>\r\n",
            false};
}

// The firewall's refusal; its support ID differs from request to request.
Answer firewallRejection(int requestNumber)
{
    // Computed in 64 bits, each request 7919 above the one before: request 1 ends in 007919,
    // request 2 in 015838.
    const QByteArray supportId = QByteArray::number(Q_UINT64_C(7205301842266000000) + quint64(requestNumber) * 7919);
    return {200,
            "<html><head><title>Request Rejected</title><link rel=\"icon\" href=\"data:,\"></head><body>"
            "The requested URL was rejected. Please consult with your administrator.<br><br>"
            "Your support ID is: "
                + supportId
                + "<br><br>"
                  "<a href='javascript:history.back();'>[Go Back]</a></body></html>\n",
            false};
}

// A page with each table row on one line: the cells of a row, and the lines
// within them, follow each other without the breaks the site puts there. The
// bytes matched are ASCII, which CP932 never uses inside a character.
QByteArray rowsOnOneLine(const QByteArray &page)
{
    QByteArray joined;
    bool inRow = false;
    for (const QByteArray &line : page.split('\n')) {
        const QByteArray text = line.trimmed();
        if (text.startsWith("<tr"))
            inRow = true;
        // Inside a row the line is trimmed and its break dropped; outside it stays as it was. A
        // row ends only where its closing tag begins a line, so an unclosed row runs on into the
        // next one.
        joined += inRow ? text : line + '\n';
        if (inRow && text.startsWith("</tr")) {
            inRow = false;
            joined += '\n';
        }
    }
    return joined;
}

// Ends the connection that carries a request without answering it. The
// library hands a handler no socket, so the socket is found by its two ports.
void closeConnection(int localPort, int remotePort)
{
    // Linux lists the process's open descriptors here, each entry named by its number.
    DIR *dir = opendir("/proc/self/fd");
    if (!dir)
        return;
    while (const dirent *entry = readdir(dir)) {
        char *end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Skips the entries "." and "..", which are not numbers.
        if (end == entry->d_name || *end != '\0')
            continue;
        sockaddr_in local{};
        sockaddr_in peer{};
        socklen_t localLength = sizeof local;
        socklen_t peerLength = sizeof peer;
        // Fails for files, pipes and the listening socket, which has no peer, so connected sockets
        // are left.
        if (getsockname(int(fd), reinterpret_cast<sockaddr *>(&local), &localLength) != 0
            || getpeername(int(fd), reinterpret_cast<sockaddr *>(&peer), &peerLength) != 0)
            continue;
        // The ports are compared in this direction, so a client in the same process, whose end has
        // them the other way round, is not matched. The socket is shut down but not closed,
        // because the library still owns the descriptor and closes it itself; closing it here
        // could let its number be reused too early.
        if (local.sin_family == AF_INET && peer.sin_family == AF_INET && ntohs(local.sin_port) == localPort
            && ntohs(peer.sin_port) == remotePort)
            shutdown(int(fd), SHUT_RDWR);
    }
    closedir(dir);
}

} // namespace

// The state and the request handling behind the public class. Handlers run on the library's
// threads while setters are called from others. The methods that build an answer therefore read
// only the mode, the Arrival and the entry, and need no lock; keep it so when adding one.
struct SiteServer::Impl
{
    Impl(SiteServer *server, SiteData siteData, SiteMode siteMode)
        : q(server)
        , mode(siteMode)
        , data(std::make_shared<const SiteData>(prepared(std::move(siteData), siteMode)))
        , pageBeforeOnce(siteMode == SiteMode::Live)
    {
        // A starting value, which setSessionRequests replaces.
        if (siteMode == SiteMode::Live)
            sessions.setRequestsPerSession(40);
    }

    // What the server decided for a request when it arrived.
    struct Arrival
    {
        // The broker index below counts within this very set, so the two must stay together: after
        // setData the same index may mean another broker.
        std::shared_ptr<const SiteData> data;
        int broker = -1; // index of the licence key's broker, or -1
        int loads = 0;   // of this detail page of this broker, this one included
        int delayMs = 0;
        int rowLimit = 0;
        // Tells serve to send the session in entry.session as a cookie.
        bool newSession = false;
    };

    static SiteData prepared(SiteData data, SiteMode mode);
    void route(httplib::Server &http);
    void serve(const httplib::Request &request, httplib::Response &response, SitePage page);
    SiteRequest entryFor(const httplib::Request &request, SitePage page) const;
    Arrival arrive(SiteRequest &entry, const QByteArray &cookie);
    void judgeSession(SiteRequest &entry, const QByteArray &cookie, const Arrival &arrival);
    bool needsSession(const SiteRequest &entry) const;
    bool detailByGet(const SiteRequest &entry) const;
    RequestFacts factsOf(const SiteData &data, const SiteRequest &entry, int broker) const;
    Answer answer(const Arrival &arrival, const SiteRequest &entry, bool complete) const;
    Answer faultyAnswer(const Arrival &arrival, const SiteRequest &entry) const;
    Answer resultList(const Arrival &arrival, const SiteRequest &entry, bool complete) const;
    Answer detailPage(const Arrival &arrival, const SiteRequest &entry, bool complete) const;
    bool pause(int ms);
    void record(int number, const Answer &answer);

    SiteServer *q;
    const SiteMode mode;
    std::unique_ptr<httplib::Server> http;
    std::thread listener;
    quint16 port = 0;

    // Guards the fields below it. Those above are set up by the constructor, start and stop
    // without it.
    mutable std::mutex mutex;
    // The data set served now; a request keeps the one it arrived under. Those
    // replaced stay alive with the server, for the references data() gave out.
    std::shared_ptr<const SiteData> data;
    QList<std::shared_ptr<const SiteData>> replaced;
    std::condition_variable woken;
    bool stopping = false;
    int requestCount = 0;
    QList<SiteRequest> log;
    FaultTable faults;
    Fault outageFault = Fault::None;
    // Unset it is the clock's epoch, which has passed, so there is no outage.
    std::chrono::steady_clock::time_point outageEnds;
    int faultDelayMs = 10000;
    int pageDelayMs = 0;
    // Loads of each detail page by licence key, which detailPage compares with the broker's number
    // of incomplete loads.
    QHash<QString, int> officeLoads;
    QHash<QString, int> overviewLoads;
    SiteSessions sessions;
    bool pageBeforeOnce;
    // Set once the habit has shown itself, and cleared by resetLoadCounts.
    bool pageBeforeGiven = false;
    int gatewayTimeoutAbove = 0;
};

// Both the constructor and setData pass their data through here before it becomes const, so a live
// server does not serve a set without its live pages.
SiteData SiteServer::Impl::prepared(SiteData data, SiteMode mode)
{
    if (mode == SiteMode::Live)
        data.addLivePages();
    return data;
}

void SiteServer::Impl::route(httplib::Server &server)
{
    // Makes a handler that calls serve with a fixed page. It holds a bare pointer to this object,
    // so the library's server must be gone before the object is.
    const auto to = [this](SitePage page) {
        return [this, page](const httplib::Request &request, httplib::Response &response) {
            serve(request, response, page);
        };
    };
    if (mode == SiteMode::Live) {
        server.Get("/TAKKEN/takkenKensaku.do", to(SitePage::Search));
        server.Post("/TAKKEN/takkenKensaku.do", to(SitePage::Result));
        for (const auto &detail : {std::pair("/TAKKEN/tkJimusyo.do", SitePage::Office),
                                   std::pair("/TAKKEN/tkGaiyo.do", SitePage::Overview)}) {
            server.Post(detail.first, to(detail.second));
            // A GET is routed as well, so that it is logged as a detail page and gets the site's
            // error page rather than a 404.
            server.Get(detail.first, to(detail.second));
        }
    } else {
        server.Get("/ZIZORO/zizoroKensaku.do", to(SitePage::Search));
        server.Post("/ZIZORO/zizoroKensaku.do", to(SitePage::Result));
        server.Get("/ZIZORO/tkJimusyo.do", to(SitePage::Office));
        server.Get("/ZIZORO/tkGaiyo.do", to(SitePage::Overview));
    }
    // The library takes the first pattern that matches, in the order of registration. Put earlier,
    // these two would catch the requests meant for the pages above.
    server.Get(".*", to(SitePage::Other));
    server.Post(".*", to(SitePage::Other));
}

SiteRequest SiteServer::Impl::entryFor(const httplib::Request &request, SitePage page) const
{
    SiteRequest entry;
    entry.method = QString::fromStdString(request.method);
    entry.path = QString::fromStdString(request.path);
    // The query is kept as it was sent, without the question mark; without one in the target it
    // stays empty.
    const auto question = request.target.find('?');
    if (question != std::string::npos)
        entry.query = QString::fromStdString(request.target.substr(question + 1));
    entry.page = page;
    if (request.method == "POST")
        entry.formBytes = parseFormBody(QByteArray::fromStdString(request.body));
    if (page == SitePage::Office || page == SitePage::Overview) {
        // The live site takes the key from the posted form; a GET's query only names the page that fails.
        entry.licenseKey = mode == SiteMode::Live && request.method == "POST"
            ? QString::fromLatin1(SiteResultPage::valueOf(entry.formBytes, QStringLiteral("sv_licenseNo")))
            : QString::fromStdString(request.get_param_value("sv_licenseNo"));
    }
    return entry;
}

// Such a request needs no session, counts as no load and is answered with the error page.
bool SiteServer::Impl::detailByGet(const SiteRequest &entry) const
{
    return mode == SiteMode::Live && entry.method == QLatin1String("GET")
        && (entry.page == SitePage::Office || entry.page == SitePage::Overview);
}

// Leaves posted searches and posted detail pages on the live site. The search form is exempt
// because it is where a session is opened.
bool SiteServer::Impl::needsSession(const SiteRequest &entry) const
{
    return mode == SiteMode::Live && entry.page != SitePage::Search && entry.page != SitePage::Other
        && !detailByGet(entry);
}

RequestFacts SiteServer::Impl::factsOf(const SiteData &data, const SiteRequest &entry, int broker) const
{
    RequestFacts facts;
    facts.number = entry.number;
    facts.page = entry.page;
    facts.licenseKey = entry.licenseKey;
    if (entry.page == SitePage::Result) {
        // Read by the same functions that later build the list, so a fault is matched against the
        // page that would be shown.
        facts.prefectureCodes.append(SiteResultPage::conditionsFrom(entry.formBytes, mode).prefectureCode);
        facts.resultPage = SiteResultPage::requestedPage(entry.formBytes, mode);
    }
    // Adds the prefecture of every office, not just one: a broker with offices in two prefectures
    // brings both codes. The index must belong to the data set passed in.
    if (broker >= 0) {
        for (const SiteOffice &office : data.brokers().at(broker).offices)
            facts.prefectureCodes.append(office.prefectureCode);
    }
    return facts;
}

namespace {

// Whether the answer is the page asked for, though perhaps late or marred,
// rather than another page in its place.
bool answersAsAsked(Fault fault)
{
    // Decides whether a live search form opens a session. A new fault that keeps the page needs
    // its own case here, or the form comes without a cookie.
    switch (fault) {
    case Fault::None:
    case Fault::Delay:
    case Fault::Incomplete:
    case Fault::Truncated:
    case Fault::ErrorPhraseInScript:
    case Fault::RowsOnOneLine:
    case Fault::CommentedOutScript:
    case Fault::PageBefore:
        return true;
    default:
        return false;
    }
}

QByteArray sessionCookie(const httplib::Request &request)
{
    // Goes through each Cookie header and each pair within it; the first match wins.
    for (size_t i = 0; i < request.get_header_value_count("Cookie"); ++i) {
        for (const QByteArray &cookie : QByteArray::fromStdString(request.get_header_value("Cookie", i)).split(';')) {
            const QByteArray pair = cookie.trimmed();
            // sizeof counts the literal's closing null, hence the 1 taken off: 11 characters are
            // cut, and "JSESSIONID=abc" gives "abc".
            if (pair.startsWith("JSESSIONID="))
                return pair.mid(int(sizeof "JSESSIONID=") - 1);
        }
    }
    return {};
}

} // namespace

// Under the mutex: the request's number, its fault, its session and its load.
SiteServer::Impl::Arrival SiteServer::Impl::arrive(SiteRequest &entry, const QByteArray &cookie)
{
    Arrival arrival;
    arrival.data = data;
    if (!entry.licenseKey.isEmpty())
        arrival.broker = data->indexOf(entry.licenseKey);
    const auto now = std::chrono::steady_clock::now();
    entry.number = ++requestCount;
    // Taken from the steady clock, so it serves to measure the time between requests and is no
    // time of day.
    entry.arrivedMs = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    entry.session = QString::fromLatin1(cookie);
    // During an outage judgeSession is left out, so no request is charged to a session and no
    // fault set for later is used up.
    if (now < outageEnds)
        entry.fault = outageFault;
    else
        judgeSession(entry, cookie, arrival);
    // Must follow the choice of the fault: a form replaced by another page opens no session. The
    // new session takes the place of the one the browser sent.
    if (mode == SiteMode::Live && entry.page == SitePage::Search && answersAsAsked(entry.fault)) {
        entry.session = QString::fromLatin1(sessions.open());
        arrival.newSession = true;
    }
    // Counted before the answer is built, so the first load is 1. A load that a fault such as
    // Http500 answers counts too.
    if (arrival.broker >= 0 && !entry.sessionEnded && !detailByGet(entry))
        arrival.loads = ++(entry.page == SitePage::Office ? officeLoads : overviewLoads)[entry.licenseKey];
    // With a page delay of 200 and the default fault delay, a request with the Delay fault waits
    // 10200 ms.
    arrival.delayMs = pageDelayMs + (entry.fault == Fault::Delay ? faultDelayMs : 0);
    arrival.rowLimit = gatewayTimeoutAbove;
    return arrival;
}

// A request without a live session never reaches the site's pages, so it
// uses up no fault; one that does may meet a fault or the site's habits.
void SiteServer::Impl::judgeSession(SiteRequest &entry, const QByteArray &cookie, const Arrival &arrival)
{
    if (needsSession(entry) && !sessions.admit(cookie)) {
        entry.sessionEnded = true;
        return;
    }
    entry.fault = faults.take(factsOf(*arrival.data, entry, arrival.broker));
    // Besides ending the session, the request is marked like one with a refused cookie, and
    // faultyAnswer gives both the search form.
    if (entry.fault == Fault::SessionEnded) {
        sessions.end(cookie);
        entry.sessionEnded = true;
    }
    // Gives way to a fault that was set, and waits for a request for page 2 or later: page 1 has
    // none before it, and the single chance would be lost on it.
    if (entry.fault == Fault::None && pageBeforeOnce && !pageBeforeGiven && entry.page == SitePage::Result
        && SiteResultPage::requestedPage(entry.formBytes, mode) >= 2) {
        entry.fault = Fault::PageBefore;
        pageBeforeGiven = true;
    }
}

Answer SiteServer::Impl::resultList(const Arrival &arrival, const SiteRequest &entry, bool complete) const
{
    SiteResultPage::Listing listing;
    listing.mode = mode;
    listing.complete = complete;
    listing.pageBefore = entry.fault == Fault::PageBefore;
    listing.rowLimit = arrival.rowLimit;
    std::optional<QByteArray> page = SiteResultPage::render(*arrival.data, entry.formBytes, listing);
    // The row limit was exceeded. The entry was logged without this fault, so habit carries it to
    // record.
    if (!page) {
        Answer late = gatewayTimeout();
        late.habit = Fault::GatewayTimeout;
        return late;
    }
    return {200, std::move(*page), !complete};
}

Answer SiteServer::Impl::detailPage(const Arrival &arrival, const SiteRequest &entry, bool complete) const
{
    const SiteData &served = *arrival.data;
    // An unknown licence key is answered with status 200 as well, so only the body shows the
    // failure.
    if (arrival.broker < 0 || detailByGet(entry))
        return {200, served.systemErrorPage(), false};
    const SiteBroker &b = served.brokers().at(arrival.broker);
    const bool office = entry.page == SitePage::Office;
    const int incompleteLoads = office ? b.incompleteOfficeLoads : b.incompleteOverviewLoads;
    // With 2 incomplete loads, loads 1 and 2 are marred and the third is whole. This can take
    // completeness away but not give it back, so the Incomplete fault holds on any load.
    if (incompleteLoads == SiteBroker::Always || arrival.loads <= incompleteLoads)
        complete = false;
    if (mode == SiteMode::Live) {
        return {200,
                office ? served.liveOfficePage(arrival.broker, complete)
                       : served.liveOverviewPage(arrival.broker, complete),
                !complete};
    }
    return {200, office ? served.officePage(arrival.broker, complete) : served.overviewPage(arrival.broker, complete),
            !complete};
}

Answer SiteServer::Impl::answer(const Arrival &arrival, const SiteRequest &entry, bool complete) const
{
    const bool live = mode == SiteMode::Live;
    switch (entry.page) {
    case SitePage::Search:
        return {200, live ? arrival.data->liveSearchPage(complete) : arrival.data->searchPage(complete), !complete};
    case SitePage::Result:
        return resultList(arrival, entry, complete);
    case SitePage::Office:
    case SitePage::Overview:
        return detailPage(arrival, entry, complete);
    default:
        return rejection(404);
    }
}

// False when the server stops during the wait. The mutex is free while waiting, and the condition
// is tested before sleeping, so a stop that came earlier is noticed too.
bool SiteServer::Impl::pause(int ms)
{
    if (ms <= 0)
        return true;
    std::unique_lock<std::mutex> lock(mutex);
    return !woken.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
}

void SiteServer::Impl::record(int number, const Answer &answer)
{
    std::lock_guard<std::mutex> lock(mutex);
    // Looked up by number, since clearRequests may have removed the entry meanwhile; then nothing
    // is written. Numbers begin again at 1 after a restart while the log stays, so the newest
    // entry must be found first.
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
        if (it->number == number) {
            it->status = answer.status;
            it->incomplete = answer.incomplete;
            if (answer.habit != Fault::None)
                it->fault = answer.habit;
            return;
        }
    }
}

Answer SiteServer::Impl::faultyAnswer(const Arrival &arrival, const SiteRequest &entry) const
{
    const SiteData &served = *arrival.data;
    const bool live = mode == SiteMode::Live;
    // Comes before the faults, so it also covers SessionEnded. The visitor gets the search form
    // with status 200, not an error.
    if (entry.sessionEnded)
        return {200, live ? served.liveSearchPage() : served.searchPage(true), false};
    switch (entry.fault) {
    case Fault::Http500:
        return rejection(500);
    case Fault::Http503:
        return rejection(503);
    case Fault::ErrorPage:
        return {200, served.systemErrorPage(), false};
    case Fault::GatewayTimeout:
        return gatewayTimeout();
    case Fault::Rejected:
        return firewallRejection(entry.number);
    case Fault::Busy:
        return {200, served.busyPage(), false};
    case Fault::SearchFormAgain:
        return {200, live ? served.liveSearchPage() : served.searchPage(true), false};
    case Fault::NoData:
        return {200, live ? served.liveNoDataPage(entry.formBytes) : served.noDataPage(), false};
    case Fault::ZeroHits:
        return {200, SiteResultPage::renderZeroHits(served, entry.formBytes, mode), false};
    case Fault::RowsOnOneLine: {
        // The page is built as usual and only then altered. A broker whose loads are still
        // incomplete gives an incomplete page here too.
        Answer sound = answer(arrival, entry, true);
        sound.body = rowsOnOneLine(sound.body);
        return sound;
    }
    case Fault::ErrorPhraseInScript:
    case Fault::CommentedOutScript: {
        Answer sound = answer(arrival, entry, true);
        const qsizetype headEnd = sound.body.indexOf("</head>");
        // Without a closing head tag the script goes to the very front.
        sound.body.insert(headEnd < 0 ? 0 : headEnd,
                          entry.fault == Fault::ErrorPhraseInScript ? served.errorHandlerScript()
                                                                    : served.commentedOutScript());
        return sound;
    }
    // Delay, Truncated and PageBefore also end here with their ordinary page: serve does the
    // waiting and the cutting, and resultList picks the earlier page.
    default:
        return answer(arrival, entry, entry.fault != Fault::Incomplete);
    }
}

void SiteServer::Impl::serve(const httplib::Request &request, httplib::Response &response, SitePage page)
{
    SiteRequest entry = entryFor(request, page);
    Arrival arrival;
    {
        std::lock_guard<std::mutex> lock(mutex);
        arrival = arrive(entry, sessionCookie(request));
        // Appended under the same lock that gave the number, so the log is in the order of the
        // numbers.
        log.append(entry);
    }
    // Emitted on a library thread with the mutex released, so a directly connected slot may call
    // requests() without a deadlock. The entry has no outcome yet.
    emit q->requestArrived(entry.number);

    // A dropped request waits out its delay first. One caught by stop() is cut off in the same
    // way, and neither gets an outcome in the log.
    if (!pause(arrival.delayMs) || entry.fault == Fault::Dropped) {
        closeConnection(request.local_port, request.remote_port);
        return;
    }
    const Answer result = faultyAnswer(arrival, entry);
    // The library sends the answer after this handler returns, so a client that has its page finds
    // the outcome in the log.
    record(entry.number, result);
    response.status = result.status;
    if (arrival.newSession)
        response.set_header("Set-Cookie", "JSESSIONID=" + entry.session.toStdString() + "; Path=/TAKKEN; HttpOnly");
    if (entry.fault == Fault::Truncated) {
        // Content-Length promises the whole page; half of it comes, then the connection ends.
        auto body = std::make_shared<std::string>(result.body.toStdString());
        // The library calls the provider after serve has returned, so the lambda shares ownership
        // of the body. Returning false ends the transfer: of 10001 bytes, 5000 are sent.
        response.set_content_provider(body->size(), contentType,
                                      [body](size_t offset, size_t, httplib::DataSink &sink) {
                                          if (offset == 0)
                                              sink.write(body->data(), body->size() / 2);
                                          return false;
                                      });
        return;
    }
    response.set_content(result.body.toStdString(), contentType);
}

SiteServer::SiteServer(SiteData data, SiteMode mode, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Impl>(this, std::move(data), mode))
{}

// The listener thread must be joined before its std::thread is destroyed, or the process would be
// terminated.
SiteServer::~SiteServer()
{
    stop();
}

bool SiteServer::start(quint16 port)
{
    // A second start while running changes nothing, whatever port it names.
    if (d->http)
        return false;
    auto http = std::make_unique<httplib::Server>();
    d->route(*http);
    // Idle browser connections would otherwise hold stop() for the library's 5 s.
    http->set_keep_alive_timeout(1);

    // Never any other address: the tests and the demo must not be reachable from outside.
    const char *host = "127.0.0.1";
    // Port 0 lets the system choose a free one. Both ways of failing end in a value that is not
    // positive, and the server stays unstarted.
    const int bound = port == 0 ? http->bind_to_any_port(host) : (http->bind_to_port(host, port) ? port : -1);
    if (bound <= 0)
        return false;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        // Left set by an earlier stop, the flag would cut off each delayed request. Log, faults
        // and load counts carry over a restart; the request count does not.
        d->stopping = false;
        d->requestCount = 0;
    }
    d->port = quint16(bound);
    // Stored before the thread starts, because the thread reaches the server through this pointer.
    d->http = std::move(http);
    d->listener = std::thread([this] {
        // A browser that gives up on a page closes its connection while the
        // answer is being written; the write must fail, not kill the process.
        // The serving threads start from this one and inherit the mask.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        // Returns once stop() has told the library's server to stop.
        d->http->listen_after_bind();
    });
    return true;
}

void SiteServer::stop()
{
    if (!d->http)
        return;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        // Set under the mutex, so a request about to sleep in pause cannot miss it.
        d->stopping = true;
    }
    // Must come before the join: a request in a 10 s fault delay would otherwise hold it up for as
    // long.
    d->woken.notify_all();
    d->http->stop();
    if (d->listener.joinable())
        d->listener.join();
    // After the join, as the listener uses the server until then. A null pointer also means not
    // running, so start works again.
    d->http.reset();
    d->port = 0;
}

SiteMode SiteServer::mode() const
{
    return d->mode;
}

QString SiteServer::folder() const
{
    return d->mode == SiteMode::Live ? QStringLiteral("/TAKKEN") : QStringLiteral("/ZIZORO");
}

bool SiteServer::isRunning() const
{
    return d->http != nullptr;
}

quint16 SiteServer::port() const
{
    return d->port;
}

QString SiteServer::baseAddress() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(d->port);
}

// The reference outlives the lock, but after setData it still shows the earlier set.
const SiteData &SiteServer::data() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return *d->data;
}

void SiteServer::setData(SiteData data)
{
    // Prepared before the lock is taken, so requests do not wait while live pages are added.
    auto next = std::make_shared<const SiteData>(Impl::prepared(std::move(data), d->mode));
    std::lock_guard<std::mutex> lock(d->mutex);
    d->replaced.append(std::move(d->data));
    d->data = std::move(next);
}

QList<SiteRequest> SiteServer::requests() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->log;
}

// Numbering goes on from where it was, and a request still being answered finds no entry to
// complete.
void SiteServer::clearRequests()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->log.clear();
}

// Counts since the last start, including requests that clearRequests has removed from the log.
int SiteServer::requestCount() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->requestCount;
}

void SiteServer::setFault(const FaultMatch &match, Fault fault, int times)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->faults.add(match, fault, times);
}

// Applies to every request that arrives within the given time from now. A second call replaces the
// first.
void SiteServer::setOutage(Fault fault, int durationMs)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->outageFault = fault;
    d->outageEnds = std::chrono::steady_clock::now() + std::chrono::milliseconds(durationMs);
}

void SiteServer::clearFaults()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->faults.clear();
    // Moves the end back to the clock's epoch. Requests already judged keep their fault, and the
    // page-before habit stays on.
    d->outageEnds = {};
}

void SiteServer::setFaultDelayMs(int ms)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->faultDelayMs = ms;
}

// Added to every request, on top of any fault delay; those already waiting keep their time.
void SiteServer::setPageDelayMs(int ms)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->pageDelayMs = ms;
}

void SiteServer::resetLoadCounts()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->officeLoads.clear();
    d->overviewLoads.clear();
    // Lets the page-before habit show itself once more.
    d->pageBeforeGiven = false;
}

void SiteServer::setSessionRequests(int requests)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->sessions.setRequestsPerSession(requests);
}

// Turning it on again does not bring back a chance already used; resetLoadCounts does.
void SiteServer::setPageBeforeOnce(bool on)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->pageBeforeOnce = on;
}

// With 0 there is no limit. It holds in both modes and counts the rows of the page asked for.
void SiteServer::setGatewayTimeoutAbove(int rows)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->gatewayTimeoutAbove = rows;
}
