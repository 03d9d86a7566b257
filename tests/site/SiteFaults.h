#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The pages of the site, as a request asks for them; the live site's in brackets.
enum class SitePage {
    Any,      // in a FaultMatch: every page
    Search,   // GET /ZIZORO/zizoroKensaku.do (GET /TAKKEN/takkenKensaku.do)
    Result,   // POST /ZIZORO/zizoroKensaku.do (POST /TAKKEN/takkenKensaku.do)
    Office,   // GET /ZIZORO/tkJimusyo.do?sv_licenseNo= (POST /TAKKEN/tkJimusyo.do, or a GET, which fails)
    Overview, // GET /ZIZORO/tkGaiyo.do?sv_licenseNo= (POST /TAKKEN/tkGaiyo.do, or a GET, which fails)
    Other,    // any other path: 404
};

// "search", "result", "office", "overview", "other"; "any" for Any.
const char *pageName(SitePage page);

// What the site does wrong with a request.
enum class Fault {
    None,
    Delay,           // answers normally after the server's fault delay
    Http500,         // status 500 with a short page of its own
    Http503,         // status 503 with a short page of its own
    Truncated,       // declares the whole page's length, sends half of it and closes
    Dropped,         // closes the connection without an answer
    ErrorPage,       // status 200, the site's failure page (SitePages::systemErrorPage)
    Incomplete,      // status 200 with the page lacking its content
    GatewayTimeout,  // status 504 "504 Gateway Time-out", as the gateway answers for very large answers
    Rejected,        // status 200, the firewall's "The requested URL was rejected" with a support ID and "Go Back"
    Busy,            // status 200 with a notice that the site is crowded: no list, no form, no error
    SearchFormAgain, // status 200 with the search form, as for a session that sat idle too long
    NoData,          // status 200, the search form with "該当するデータが存在しません。", as for no hits
    ZeroHits,        // status 200, the result list in the search's markup with "検索結果：0件" and no rows
    // Status 200, the complete page asked for, with a script in its head whose
    // text holds "システムエラーが発生しました": a sound page, not a failure.
    ErrorPhraseInScript,
    // Status 200, the complete page asked for with each table row written on
    // one line, as the site would serve it after a change of its markup.
    RowsOnOneLine,
    // Status 200, the complete page asked for, with an old script block left
    // in a comment in its head (SitePages::commentedOutScript): a sound page.
    CommentedOutScript,
    // The request's session ends: status 200 with the bare search form (no
    // message, no list), as the live site answers any request of an ended
    // session. The design's site answers with its search form.
    SessionEnded,
    // A result request for page n >= 2 gets page n - 1, whole and correct for
    // n - 1; other requests are answered as asked.
    PageBefore,
};

const char *faultName(Fault fault);

// Which requests a fault hits; every condition that is set must hold.
struct FaultMatch
{
    SitePage page = SitePage::Any;
    QString licenseKey;     // office and overview pages of this broker
    QString prefectureCode; // result pages searched for it; office and overview pages of
                            // brokers with an office in it (the search page never matches)
    int requestNumber = 0;  // > 0: only the request with this number (see SiteServer::requestCount)
    int resultPage = 0;     // > 0: only result requests for this page of the list (SiteResultPage::requestedPage)
};

// What the server knows of a request when it picks a fault.
struct RequestFacts
{
    int number = 0;
    SitePage page = SitePage::Other;
    QString licenseKey;
    QStringList prefectureCodes;
    int resultPage = 0; // the page of the list a result request asks for; 0 for other pages
};

// Fault rules in the order they were set; the first that matches and has
// uses left answers a request. Not thread-safe.
class FaultTable
{
public:
    static constexpr int Always = -1;

    void add(const FaultMatch &match, Fault fault, int times);
    void clear() { m_rules.clear(); }
    // The fault for the request, using up one of its rule's uses.
    Fault take(const RequestFacts &request);

private:
    struct Rule
    {
        FaultMatch match;
        Fault fault;
        int usesLeft;
    };
    static bool matches(const FaultMatch &match, const RequestFacts &request);

    QList<Rule> m_rules;
};
