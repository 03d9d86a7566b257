// The site copy's live mode: the site as it is reached in 2026.

#include "SiteCases.h"
#include "SiteCases2026.h"
#include "SiteServer.h"
#include "platform/AnsiCodePage.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>

namespace {

// Given to httplib as the content type of each form posted. The forms themselves are written out
// in the tests already percent-encoded, so nothing escapes them on the way.
const char formType[] = "application/x-www-form-urlencoded";
// A GET of this path serves the search page and a POST runs the search. It is a std::string so
// that a query can be appended to it with +.
const std::string searchPath = "/TAKKEN/takkenKensaku.do";

// Decodes the body from the code page, so that pages can be compared with QString literals. It
// dereferences the result, so a test must first assert that the request got an answer. Where the
// exact bytes matter, the tests search result->body instead.
QString text(const httplib::Result &result)
{
    return fromAnsi(QByteArray::fromStdString(result->body));
}

// Converts to the code page first and percent-encodes the bytes after that, since the site reads
// form values as Shift_JIS and not as UTF-8. ツ, for example, is the bytes 83 63 there and becomes
// %83c, because 63 is the letter c and needs no escape.
QByteArray sj(const QString &text)
{
    return toAnsi(text).toPercentEncoding();
}

// A browser of the live site: it keeps the session cookie that the search
// page sets and sends it with every request, as the program's two browsers
// share theirs.
class Visitor
{
public:
    explicit Visitor(const SiteServer &site)
        : m_http("127.0.0.1", site.port())
    {
        // Bounds the wait for an answer to ten seconds. After that the result is empty and the
        // test's ASSERT_TRUE fails instead of the run hanging.
        m_http.set_read_timeout(10, 0);
    }

    // Sends no cookie, even when the visitor already has a session, so that the server opens a new
    // one. The new session replaces the old one in m_session; an answer without Set-Cookie leaves
    // m_session as it was.
    httplib::Result open()
    {
        auto result = m_http.Get(searchPath + "?outPutKbn=1");
        if (result && result->has_header("Set-Cookie")) {
            const std::string cookie = result->get_header_value("Set-Cookie");
            // From "JSESSIONID=0123...; Path=/TAKKEN; HttpOnly" the first substr keeps what stands
            // before the semicolon and the second skips the eleven characters "JSESSIONID=". Only
            // the value is kept, since headers() puts the name back and the tests compare the
            // value with the server's log.
            m_session = cookie.substr(0, cookie.find(';')).substr(std::string("JSESSIONID=").size());
        }
        return result;
    }
    httplib::Result post(const std::string &path, const QByteArray &form)
    {
        return m_http.Post(path, headers(), form.toStdString(), formType);
    }
    httplib::Result search(const QByteArray &form) { return post(searchPath, form); }
    // Unlike open(), this sends the session's cookie and takes no new session from the answer.
    httplib::Result get(const std::string &path) { return m_http.Get(path, headers()); }

    std::string session() const { return m_session; }
    // Lets a test go on under another session, one the server does not know, or none at all when
    // the string is empty.
    void setSession(const std::string &session) { m_session = session; }

private:
    httplib::Headers headers() const
    {
        // With no session the Cookie header is left out altogether, rather than sent with an empty
        // value.
        if (m_session.empty())
            return {};
        return {{"Cookie", "JSESSIONID=" + m_session}};
    }

    httplib::Client m_http;
    std::string m_session;
};

// The broker keys in the order of the page's rows, duplicates included, so a test can check order
// and count at once. The pattern asks for digits in quotes, so it matches calls for a row and not
// the script function's own definition.
QStringList keysOn(const QString &page)
{
    QStringList keys;
    static const QRegularExpression link(QStringLiteral("js_ShowDetail\\('(\\d+)'\\)"));
    for (auto it = link.globalMatch(page); it.hasNext();)
        keys.append(it.next().captured(1));
    return keys;
}

// Brings the server's data into the same shape as keysOn(), so that a page can be compared with a
// slice of the expected list.
QStringList keysOf(const QList<SiteHit> &hits)
{
    QStringList keys;
    for (const SiteHit &hit : hits)
        keys.append(hit.key);
    return keys;
}

// The form tkModel as a page has it, from its start tag to its end tag.
QString formOn(const QString &page)
{
    const qsizetype start = page.indexOf(QStringLiteral("<form id=\"tkModel\""));
    const qsizetype end = page.indexOf(QStringLiteral("</form>"), start);
    // Gives a null string when either tag is missing, so that the checks for fields within the
    // form fail. The end tag itself is left out.
    return start < 0 || end < 0 ? QString() : page.mid(start, end - start);
}

// The values of the select's options that are selected.
QStringList selectedIn(const QString &html, const QString &select)
{
    // The quote after the name makes the id match as a whole. A missing select leaves start at -1,
    // which the loop's condition turns into an empty list.
    const qsizetype start = html.indexOf(QStringLiteral("<select id=\"%1\"").arg(select));
    const QString options = html.mid(start, html.indexOf(QStringLiteral("</select>"), start) - start);
    QStringList values;
    // Matches only an option whose tag ends with " selected>" right after its value. An option
    // with an empty value adds an empty string, so {""} means that the blank option is selected
    // and {} that none is.
    static const QRegularExpression chosen(QStringLiteral("<option value=\"([^\"]*)\" selected>"));
    for (auto it = chosen.globalMatch(options); start >= 0 && it.hasNext();)
        values.append(it.next().captured(1));
    return values;
}

// The input's tag, from "<input" to ">".
QString inputTag(const QString &html, const QString &id)
{
    // [^>]* keeps the match within one tag, which works because a > in a value is served as &gt;.
    // The pattern depends on the id, so it is built on each call and not kept static like the
    // others; the id goes in unescaped and must hold no regex characters.
    const QRegularExpression tag(QStringLiteral("<input [^>]*id=\"%1\"[^>]*>").arg(id));
    return tag.match(html).captured(0);
}

// The value as it stands in the markup, with its entities left undecoded. A missing input and an
// empty value both compare equal to QString(); inputTag() tells them apart.
QString valueOf(const QString &html, const QString &id)
{
    static const QRegularExpression value(QStringLiteral("value=\"([^\"]*)\""));
    return value.match(inputTag(html, id)).captured(1);
}

bool isChecked(const QString &html, const QString &id)
{
    return inputTag(html, id).contains(QStringLiteral(" checked"));
}

// The "n件目～m件目" line and the page selected in both selectors.
struct Shown
{
    QString range;
    // The first selector's selected values followed by the second's: page 2 gives {"2", "2"}. A
    // missing selector, or one with nothing selected, shortens the list and fails the comparison.
    QStringList pages;
};

Shown shownOn(const QString &page)
{
    // The newlines on both sides require the range to stand on a line of its own. Only the range
    // is captured, without the words after it.
    static const QRegularExpression range(QStringLiteral("\n(\\d+件目～\\d+件目)までを表示\n"));
    return {range.match(page).captured(1),
            selectedIn(page, QStringLiteral("pageListNo1")) + selectedIn(page, QStringLiteral("pageListNo2"))};
}

// Runs a live server and one in the design's mode over the same data, both shared by the whole
// suite so that they start only once. Because they are shared, SetUp() must undo whatever the test
// before left on them. The visitor is new for each test, so no session carries over.
class LiveSiteTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const SiteData data;
        site = new SiteServer(data, SiteMode::Live);
        design = new SiteServer(data);
        ASSERT_TRUE(site->start());
        ASSERT_TRUE(design->start());
        Visitor first(*site);
        // Taken once, before any test sets a fault, as the pattern for isBareForm(). The servers
        // must have been started by then, because a Visitor reads the port when it is constructed.
        bareForm = new std::string(first.open()->body);
    }
    static void TearDownTestSuite()
    {
        delete site;
        site = nullptr;
        delete design;
        design = nullptr;
        delete bareForm;
        bareForm = nullptr;
    }
    // A steady site: the habits are off unless a test turns them on.
    void SetUp() override
    {
        // Faults, logged requests and load counts stay on a server until they are cleared, so a
        // test would otherwise see those of the one before.
        for (SiteServer *server : {site, design}) {
            server->clearFaults();
            server->clearRequests();
            server->resetLoadCounts();
            server->setGatewayTimeoutAbove(0);
        }
        // 0 means that a session never ends by itself. The server's default would end it after
        // forty requests, in the middle of the longer tests. This and the resets above come before
        // the visitor opens its session, so that the opening already meets a steady site.
        site->setSessionRequests(0);
        site->setPageBeforeOnce(false);
        visitor = std::make_unique<Visitor>(*site);
        ASSERT_TRUE(visitor->open());
    }

    // Compares the whole body byte for byte. The cookie tells two cases apart that have the same
    // body: a search page asked for opens a session and sets one, while the form given in place of
    // another page does not.
    static bool isBareForm(const httplib::Result &result)
    {
        return result && result->status == 200 && result->body == *bareForm && !result->has_header("Set-Cookie");
    }

    static SiteServer *site;
    static SiteServer *design;
    // The live search page as it comes to a new session.
    static std::string *bareForm;
    std::unique_ptr<Visitor> visitor;
};

SiteServer *LiveSiteTest::site = nullptr;
SiteServer *LiveSiteTest::design = nullptr;
std::string *LiveSiteTest::bareForm = nullptr;

TEST_F(LiveSiteTest, EachModeAnswersUnderItsOwnFolderOnly)
{
    struct Case
    {
        const char *name;
        bool live;
        bool post;
        std::string path;
        int status;
    };
    const std::string key = SiteCases::emptyLists.toStdString();
    // Each folder is asked of both servers, by GET and by POST. LiveUnknownPage has the right
    // folder with the other mode's page name, so the folder alone is not enough to be served.
    const Case cases[] = {
        {"LiveSearchPage", true, false, searchPath, 200},
        {"LiveDesignsSearchPage", true, false, "/ZIZORO/zizoroKensaku.do", 404},
        {"LiveDesignsSearch", true, true, "/ZIZORO/zizoroKensaku.do", 404},
        {"LiveDesignsOverview", true, false, "/ZIZORO/tkGaiyo.do?sv_licenseNo=" + key, 404},
        {"LiveUnknownPage", true, true, "/TAKKEN/zizoroKensaku.do", 404},
        {"DesignSearchPage", false, false, "/ZIZORO/zizoroKensaku.do", 200},
        {"DesignLivesSearchPage", false, false, searchPath, 404},
        {"DesignLivesSearch", false, true, searchPath, 404},
        {"DesignLivesOverview", false, true, "/TAKKEN/tkGaiyo.do", 404},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A bare client in place of a Visitor, so that no case sends a cookie.
        httplib::Client client("127.0.0.1", (c.live ? site : design)->port());
        const auto result = c.post ? client.Post(c.path, "kenCode=13&sv_licenseNo=" + key, formType)
                                   : client.Get(c.path);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
        // Only the live search page opens a session. Neither a 404 nor the design's search page,
        // which answers 200, may set a cookie.
        EXPECT_EQ(result->has_header("Set-Cookie"), c.live && c.status == 200);
    }
    EXPECT_EQ(site->folder(), QStringLiteral("/TAKKEN"));
    EXPECT_EQ(design->folder(), QStringLiteral("/ZIZORO"));
}

TEST_F(LiveSiteTest, SearchPageOpensASessionAndShowsTheFormTkModel)
{
    Visitor other(*site);
    const auto result = other.open();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->get_header_value("Content-Type"), "text/html; charset=Shift_JIS");
    // The session is 32 upper-case hexadecimal digits, and the cookie's path is the live folder.
    static const QRegularExpression cookie(QStringLiteral("^JSESSIONID=([0-9A-F]{32}); Path=/TAKKEN; HttpOnly$"));
    const QString setCookie = QString::fromStdString(result->get_header_value("Set-Cookie"));
    ASSERT_TRUE(cookie.match(setCookie).hasMatch()) << qPrintable(setCookie);
    // Every search page opens a session of its own.
    EXPECT_NE(other.session(), visitor->session());
    // The request came without a cookie, yet the log names the session that it opened.
    EXPECT_EQ(site->requests().last().session.toStdString(), other.session());

    const QString page = text(result);
    EXPECT_FALSE(page.contains(QStringLiteral("/ZIZORO/")));
    EXPECT_TRUE(page.contains(QStringLiteral("<form id=\"tkModel\" name=\"tkModel\" method=\"post\" "
                                             "action=\"/TAKKEN/takkenKensaku.do\" accept-charset=\"Shift_JIS\">")));
    // The fields are looked for in the form and not in the whole page, since a browser posts only
    // those that belong to the form.
    const QString form = formOn(page);
    for (const char *field : {"comNameKanaOnly", "comNameKanjiOnly", "licenseNoFrom", "licenseNoTo", "licenseNoKbn",
                              "kenCode", "sortValue", "dispCount", "CMD", "sv_licenseNo"})
        EXPECT_TRUE(form.contains(QStringLiteral("id=\"%1\" name=\"%1\"").arg(QLatin1String(field)))) << field;
    // Each entry runs across the closing quote of the id into the name attribute. The first one
    // checks for id="rdoSelectKana" name="rdoSelectName", and thereby that the two radio buttons
    // of a pair share one name and exclude each other.
    for (const char *radio : {"rdoSelectKana\" name=\"rdoSelectName", "rdoSelectKanji\" name=\"rdoSelectName",
                              "rdoSelectSho\" name=\"rdoSelectSort", "rdoSelectKo\" name=\"rdoSelectSort"})
        EXPECT_TRUE(form.contains(QStringLiteral("<input type=\"radio\" id=\"%1\"").arg(QLatin1String(radio))))
            << radio;
    EXPECT_EQ(valueOf(form, QStringLiteral("CMD")), QString());
    EXPECT_EQ(valueOf(form, QStringLiteral("sv_licenseNo")), QString());
    // valueOf() also gives an empty string for a missing input, so this shows that CMD is really
    // there, and hidden.
    EXPECT_TRUE(inputTag(form, QStringLiteral("CMD")).contains(QStringLiteral("type=\"hidden\"")));
    EXPECT_TRUE(form.contains(QStringLiteral("<select id=\"dispCount\" name=\"dispCount\">\n"
                                             "<option value=\"10\" selected>10件</option>\n"
                                             "<option value=\"20\">20件</option>\n"
                                             "<option value=\"50\">50件</option>\n</select>")));

    // The search button is the picture whose source names btn_search, the
    // sixteenth; the fourteenth is another button, one that does not search.
    QStringList images = page.split(QStringLiteral("<img")).mid(1);
    // The split leaves the text before the first picture as piece 0, which mid(1) drops. Each
    // piece is cut here at its first >, so that only the picture's own attributes are searched and
    // not the markup that follows it.
    for (QString &image : images)
        image = image.section(QLatin1Char('>'), 0, 0);
    ASSERT_EQ(images.size(), 17);
    QList<int> buttons;
    for (int i = 0; i < images.size(); ++i) {
        EXPECT_TRUE(images.at(i).startsWith(QStringLiteral(" src=\"data:image/gif;"))) << i;
        if (images.at(i).contains(QStringLiteral("btn_search")))
            buttons.append(i);
    }
    // Indexes count from 0, so 15 is the sixteenth picture. Comparing the whole list also shows
    // that no other picture names btn_search.
    EXPECT_EQ(buttons, QList<int>{15});
    EXPECT_TRUE(images.at(15).contains(QStringLiteral("onclick=\"js_Search()\"")));
    EXPECT_TRUE(images.at(13).contains(QStringLiteral("onclick=\"js_Clear()\"")));
    EXPECT_TRUE(form.contains(QStringLiteral("<img")) && form.contains(QStringLiteral("btn_search")));
}

TEST_F(LiveSiteTest, RequestsWithoutALiveSessionGetTheBareForm)
{
    const QByteArray key = SiteCases::emptyLists.toLatin1();
    struct Request
    {
        const char *name;
        std::string path;
        QByteArray form;
        QString mark; // on the page served
    };
    // One request for each kind of page, with a mark that the bare form lacks. The second asks for
    // page 2 at 50 rows a page, hence the range from 51 to 100.
    const Request requests[] = {
        {"Search", searchPath, "kenCode=13&dispCount=50&CMD=", QStringLiteral("件目～")},
        {"PageOfTheList", searchPath, "kenCode=23&dispCount=50&CMD=selectPage&pageListNo1=2",
         QStringLiteral("51件目～100件目")},
        {"Overview", "/TAKKEN/tkGaiyo.do", "kenCode=13&CMD=&sv_licenseNo=" + key,
         QStringLiteral("<th>免許証番号</th>")},
        {"Office", "/TAKKEN/tkJimusyo.do", "kenCode=13&CMD=&sv_licenseNo=" + key,
         QStringLiteral("<th>政令使用人</th>")},
    };
    struct Case
    {
        const char *name;
        std::string session; // "live": the visitor's own
        bool served;
    };
    const Case cases[] = {
        {"LiveSession", "live", true},
        {"NoSession", "", false},
        {"UnknownSession", "0123456789ABCDEF0123456789ABCDEF", false},
    };
    const std::string live = visitor->session();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The word "live" stands in the table for a value known only at run time; it is replaced
        // here by the session that SetUp() opened.
        visitor->setSession(c.session == "live" ? live : c.session);
        for (const Request &r : requests) {
            SCOPED_TRACE(r.name);
            const auto result = visitor->post(r.path, r.form);
            ASSERT_TRUE(result);
            // The body, the mark and the server's log must agree. The log also keeps the session
            // as it was sent, even one that the server does not know.
            EXPECT_EQ(isBareForm(result), !c.served);
            EXPECT_EQ(text(result).contains(r.mark), c.served);
            EXPECT_EQ(site->requests().last().sessionEnded, !c.served);
            EXPECT_EQ(site->requests().last().session.toStdString(), visitor->session());
        }
    }
    // The bare form: the search page, with no message, no count and no list.
    const QString bare = fromAnsi(QByteArray::fromStdString(*bareForm));
    for (const char *absent : {"messageText", "検索結果", "js_ShowDetail('", "pageListNo1", "information_body"})
        EXPECT_FALSE(bare.contains(QString::fromUtf8(absent))) << absent;

    // A fault ends the session: that request and every later one get the bare form.
    visitor->setSession(live);
    FaultMatch secondPage;
    // Only page 2 of a list matches. The first search below is therefore served, and the request
    // for the second page is the one that ends the session.
    secondPage.resultPage = 2;
    site->setFault(secondPage, Fault::SessionEnded, 1);
    ASSERT_FALSE(isBareForm(visitor->search(requests[0].form)));
    const auto ended = visitor->search(requests[1].form);
    EXPECT_TRUE(isBareForm(ended));
    EXPECT_EQ(site->requests().last().fault, Fault::SessionEnded);
    EXPECT_TRUE(site->requests().last().sessionEnded);
    for (const Request &r : requests)
        EXPECT_TRUE(isBareForm(visitor->post(r.path, r.form))) << r.name;
    // A new session from the search page serves them again.
    ASSERT_TRUE(visitor->open());
    // open() has put the new session into the visitor, so the same requests go out with another
    // cookie.
    for (const Request &r : requests)
        EXPECT_FALSE(isBareForm(visitor->post(r.path, r.form))) << r.name;
}

// Uses a server of its own, because the fixture's SetUp() sets the number of requests and the
// default could not be seen there.
TEST(LiveSiteSessionTest, ASessionServesFortyRequestsUnlessTold)
{
    SiteServer site(SiteData(), SiteMode::Live);
    ASSERT_TRUE(site.start());
    Visitor visitor(site);
    const QByteArray overview = "sv_licenseNo=" + SiteCases::emptyLists.toLatin1();
    struct Case
    {
        const char *name;
        int requests; // given to setSessionRequests; -1: none, the default
        int served;   // by one session, its search page included; 0: all
    };
    // The order matters: Default leaves the server's setting alone and so has to run before a case
    // that changes it.
    const Case cases[] = {
        {"Default", -1, 40},
        {"Three", 3, 3},
        {"Never", 0, 0},
    };
    // More than the default of forty, so that the default shows itself, and a bound for the case
    // in which the session never ends.
    const int tries = 60;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.requests >= 0)
            site.setSessionRequests(c.requests);
        ASSERT_TRUE(visitor.open());
        // Starts at 1 because the search page counts as a request of its session. With a limit of
        // three, two overviews are served, served reaches 3, and the next request finds the
        // session ended and breaks the loop.
        int served = 1;
        for (; served < tries; ++served) {
            const auto result = visitor.post("/TAKKEN/tkGaiyo.do", overview);
            ASSERT_TRUE(result);
            if (site.requests().last().sessionEnded)
                break;
            // The mark is converted to the code page and looked for in the raw body, as the page
            // is not decoded here.
            EXPECT_NE(result->body.find(toAnsi(QStringLiteral("免許証番号")).toStdString()), std::string::npos);
        }
        EXPECT_EQ(served, c.served == 0 ? tries : c.served);
    }
}

TEST_F(LiveSiteTest, DetailPagesArePostedAndAGetFails)
{
    const QByteArray tokyo = SiteCases::emptyLists.toLatin1();
    // The list's form as js_ShowDetail posts it: its fields, CMD empty, the key.
    const QByteArray listForm = "rdoSelectName=kana&comNameKanaOnly=&licenseNoKbn=&kenCode=13&sortValue=1"
                                "&rdoSelectSort=asc&dispCount=50&CMD=&resultCount=18&pageListNo1=1&sv_licenseNo=";
    struct Case
    {
        const char *name;
        bool post;
        std::string path;
        QByteArray key;
        QString mark; // on the page
        SitePage page;
    };
    const QString errorPage = QStringLiteral("<div id=\"information_body\">システムエラーが発生しました</div>");
    // A missing broker and a GET both give the error page with status 200, so only the text shows
    // the failure. In the GET cases the key stands in the path, and the key field is there to
    // compare with the log.
    const Case cases[] = {
        // 東京都's brokers have the design's markup in the design's mode.
        {"Overview", true, "/TAKKEN/tkGaiyo.do", tokyo, QStringLiteral("<table class=\"re_summ_2\">"),
         SitePage::Overview},
        {"Office", true, "/TAKKEN/tkJimusyo.do", tokyo, QStringLiteral("<th>政令使用人</th>"), SitePage::Office},
        {"OverviewOf2026", true, "/TAKKEN/tkGaiyo.do", SiteCases2026::minister.toLatin1(),
         QStringLiteral("\t<td>国土交通大臣免許　(2)第000301号</td>"), SitePage::Overview},
        {"UnknownKey", true, "/TAKKEN/tkGaiyo.do", "99999999", errorPage, SitePage::Overview},
        {"OverviewByGet", false, "/TAKKEN/tkGaiyo.do?sv_licenseNo=" + tokyo.toStdString(), tokyo, errorPage,
         SitePage::Overview},
        {"OfficeByGet", false, "/TAKKEN/tkJimusyo.do?sv_licenseNo=" + tokyo.toStdString(), tokyo, errorPage,
         SitePage::Office},
        {"OverviewByGetWithoutKey", false, "/TAKKEN/tkGaiyo.do", {}, errorPage, SitePage::Overview},
    };
    // A visitor who has not opened the search page sends no cookie at all. Running the same cases
    // both ways separates what the session decides from what the method decides.
    for (const bool withSession : {true, false}) {
        SCOPED_TRACE(withSession ? "WithSession" : "WithoutSession");
        Visitor visiting(*site);
        if (withSession) {
            ASSERT_TRUE(visiting.open());
        }
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            const auto result = c.post ? visiting.post(c.path, listForm + c.key) : visiting.get(c.path);
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, 200);
            // A GET fails whatever the session; a POST needs one.
            EXPECT_EQ(text(result).contains(c.mark), withSession || !c.post);
            const SiteRequest logged = site->requests().last();
            EXPECT_EQ(logged.page, c.page);
            // The key is logged from the query as well as from the form, and also when the request
            // is refused.
            EXPECT_EQ(logged.licenseKey, QString::fromLatin1(c.key));
            // A GET without a session is not logged as an ended session, since it fails for being
            // a GET.
            EXPECT_EQ(logged.sessionEnded, !withSession && c.post);
        }
    }
    // A fault finds a broker's pages by the key posted.
    FaultMatch broker;
    // The key is the only condition, so the fault applies to the broker's office page as well as
    // to the overview.
    broker.licenseKey = SiteCases::emptyLists;
    site->setFault(broker, Fault::Http503, 1);
    const auto faulty = visitor->post("/TAKKEN/tkJimusyo.do", listForm + tokyo);
    ASSERT_TRUE(faulty);
    EXPECT_EQ(faulty->status, 503);
}

TEST_F(LiveSiteTest, ListStandsInTheFormFilledAsPosted)
{
    // The kana name is filled in although the search goes by kanji, to show that the field not
    // searched by comes back too. It decodes to "a<b>&c, which holds the characters that need
    // escaping in an attribute. The string ends at dispCount= so that each case can append its
    // size.
    const QByteArray conditions = "rdoSelectName=kanji&comNameKanjiOnly=" + sj(QStringLiteral("ツイン"))
        + "&comNameKanaOnly=%22a%3Cb%3E%26c&licenseNoKbn=13&licenseNoFrom=&licenseNoTo=999999&kenCode=13"
          "&sortValue=3&rdoSelectSort=desc&CMD=&sv_licenseNo=&dispCount=";
    struct Case
    {
        const char *name;
        QByteArray dispCount;
        QStringList selected; // in dispCount
    };
    const Case cases[] = {
        {"Ten", "10", {QStringLiteral("10")}},
        {"Fifty", "50", {QStringLiteral("50")}},
        // No option stands for it: a browser would post the first, 10.
        {"Thousand", "1000", {}},
        {"Seven", "7", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = visitor->search(conditions + c.dispCount);
        ASSERT_TRUE(result);
        const QString page = text(result);
        const QString form = formOn(page);
        // This broker stands in the list twice, so two rows with the same key are right and must
        // not be merged. The next line shows that no row stands outside the form.
        EXPECT_EQ(keysOn(form), (QStringList{SiteCases::listedTwice, SiteCases::listedTwice}));
        EXPECT_EQ(keysOn(page), keysOn(form));
        EXPECT_EQ(selectedIn(form, QStringLiteral("dispCount")), c.selected);
        EXPECT_EQ(selectedIn(form, QStringLiteral("licenseNoKbn")), QStringList{QStringLiteral("13")});
        EXPECT_EQ(selectedIn(form, QStringLiteral("kenCode")), QStringList{QStringLiteral("13")});
        EXPECT_EQ(selectedIn(form, QStringLiteral("sortValue")), QStringList{QStringLiteral("3")});
        EXPECT_EQ(selectedIn(form, QStringLiteral("pageListNo1")), QStringList{QStringLiteral("1")});
        EXPECT_TRUE(isChecked(form, QStringLiteral("rdoSelectKanji")));
        EXPECT_FALSE(isChecked(form, QStringLiteral("rdoSelectKana")));
        EXPECT_TRUE(isChecked(form, QStringLiteral("rdoSelectKo")));
        EXPECT_FALSE(isChecked(form, QStringLiteral("rdoSelectSho")));
        EXPECT_EQ(valueOf(form, QStringLiteral("comNameKanjiOnly")), QStringLiteral("ツイン"));
        // Escaped, because a bare quote would end the value attribute early and lose the rest of
        // the name.
        EXPECT_EQ(valueOf(form, QStringLiteral("comNameKanaOnly")), QStringLiteral("&quot;a&lt;b&gt;&amp;c"));
        EXPECT_EQ(valueOf(form, QStringLiteral("licenseNoFrom")), QString());
        EXPECT_EQ(valueOf(form, QStringLiteral("licenseNoTo")), QStringLiteral("999999"));
        EXPECT_EQ(valueOf(form, QStringLiteral("CMD")), QString());
        EXPECT_EQ(valueOf(form, QStringLiteral("sv_licenseNo")), QString());
        EXPECT_EQ(valueOf(form, QStringLiteral("resultCount")), QStringLiteral("2"));
        EXPECT_TRUE(form.contains(QStringLiteral("<select id=\"pageListNo1\" name=\"pageListNo1\" "
                                                 "onchange=\"js_ChangePage(this)\">")));
    }

    // A name the charset lacks, as the browser posted it, and the site's
    // gaiji go back as the bytes that came.
    const auto outside = visitor->search("rdoSelectName=kanji&comNameKanjiOnly=%26%239825%3B&kenCode=13");
    // The name posted decodes to &#9825;, the character reference a browser sends for a character
    // that the form's charset lacks. On the way back its ampersand is escaped, so the field holds
    // the reference as text and not the character.
    ASSERT_TRUE(outside);
    EXPECT_EQ(keysOn(text(outside)), QStringList{SiteCases::outsideCp932});
    EXPECT_EQ(valueOf(text(outside), QStringLiteral("comNameKanjiOnly")), QStringLiteral("&amp;#9825;"));
    const auto gaiji = visitor->search("rdoSelectName=kanji&comNameKanjiOnly=%F0%40&kenCode=40");
    ASSERT_TRUE(gaiji);
    EXPECT_EQ(keysOn(text(gaiji)), QStringList{SiteCases2026::gaiji});
    // F0 40 is a two-byte character from the range that Shift_JIS leaves to users. It is compared
    // in the raw body, so that decoding has no part in the result.
    EXPECT_NE(gaiji->body.find("id=\"comNameKanjiOnly\" name=\"comNameKanjiOnly\" maxlength=\"60\" value=\"\xF0\x40\""),
              std::string::npos);
}

TEST_F(LiveSiteTest, PagesComeByCmdSelectPage)
{
    const QStringList keys = keysOf(site->data().hitsIn(QStringLiteral("23")));
    ASSERT_EQ(keys.size(), 120);
    const QByteArray aichi = "kenCode=23&dispCount=50&sv_licenseNo=";
    struct Case
    {
        const char *name;
        QByteArray form;
        int page;
    };
    // 120 brokers at 50 a page make three pages, the last with 20. SecondPage posts different
    // numbers in the two selectors, and pageListNo1 decides. A page past the end gives the last
    // one, and without CMD=selectPage every page number is ignored.
    const Case cases[] = {
        {"Search", aichi + "&CMD=", 1},
        {"SecondPage", aichi + "&CMD=selectPage&pageListNo1=2&pageListNo2=1", 2},
        {"LastPage", aichi + "&CMD=selectPage&pageListNo1=3", 3},
        {"PastTheLast", aichi + "&CMD=selectPage&pageListNo1=9", 3},
        // A search again from a later page starts at the first.
        {"SearchFromAPage", aichi + "&CMD=&pageListNo1=3&pageListNo2=3", 1},
        {"PageNoOfTheDesign", aichi + "&CMD=&pageNo=2", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = visitor->search(c.form);
        ASSERT_TRUE(result);
        const QString page = text(result);
        // Page 3 starts at index 100, where only 20 keys are left; mid() stops at the end of the
        // list. The range below is capped at 120 for the same reason.
        EXPECT_EQ(keysOn(page), keys.mid((c.page - 1) * 50, 50));
        const Shown shown = shownOn(page);
        EXPECT_EQ(shown.range,
                  QStringLiteral("%1件目～%2件目").arg((c.page - 1) * 50 + 1).arg(std::min(120, c.page * 50)));
        EXPECT_EQ(shown.pages, QStringList(2, QString::number(c.page)));
        EXPECT_TRUE(page.contains(QStringLiteral("<option value=\"%1\" selected>%1/3</option>").arg(c.page)));
        EXPECT_TRUE(page.contains(QStringLiteral(">検索結果：120件\n")));
    }

    // A fault finds a page of the list by the page the request asks for.
    FaultMatch secondPage;
    secondPage.page = SitePage::Result;
    secondPage.prefectureCode = QStringLiteral("23");
    secondPage.resultPage = 2;
    // Of these cases only SecondPage counts as asking for page 2. PageNoOfTheDesign posts
    // pageNo=2, but the live site does not read that field and the fault does not match it.
    site->setFault(secondPage, Fault::ErrorPage);
    for (const Case &c : cases) {
        const auto result = visitor->search(c.form);
        ASSERT_TRUE(result);
        EXPECT_EQ(text(result).contains(QStringLiteral("information_body")), c.page == 2) << c.name;
    }
}

TEST_F(LiveSiteTest, AnyPageSizeUpToFiftyThousand)
{
    const int aichi = int(site->data().hitsIn(QStringLiteral("23")).size());
    ASSERT_EQ(aichi, 120);
    struct Case
    {
        const char *name;
        bool live;
        QByteArray dispCount;
        int rows;
    };
    // The live site takes any number, even one that no option offers, and the list's 120 rows are
    // then the limit. A size of zero, a missing one and one that is not a number fall back to 10
    // in both modes as far as they are tried here.
    const Case cases[] = {
        {"One", true, "1", 1},
        {"Seventy", true, "70", 70},
        {"Thousand", true, "1000", aichi},
        {"FiftyThousand", true, "50000", aichi},
        {"Zero", true, "0", 10},
        {"NotANumber", true, "all", 10},
        {"None", true, "", 10},
        {"DesignsFifty", false, "50", 50},
        // The design's form offers no more than 50, nor shows its site more.
        {"DesignsThousand", false, "1000", 50},
        {"DesignsZero", false, "0", 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray form = "kenCode=23&dispCount=" + c.dispCount;
        httplib::Client designClient("127.0.0.1", design->port());
        const auto result = c.live ? visitor->search(form)
                                   : designClient.Post("/ZIZORO/zizoroKensaku.do", form.toStdString(), formType);
        ASSERT_TRUE(result);
        EXPECT_EQ(keysOn(text(result)).size(), c.rows);
    }
}

TEST_F(LiveSiteTest, GatewayTimesOutAboveItsRows)
{
    struct Case
    {
        const char *name;
        int above; // 0: never
        QByteArray form;
        int rows; // 0: the gateway's time-out
    };
    // The limit itself is still allowed: with 100, a page of 100 rows is served and one of 101 is
    // not. ShortLastPage asks for 110 a page, but its second page holds only the 10 rows left of
    // 120.
    const Case cases[] = {
        {"Never", 0, "dispCount=50000", 120},
        {"OneRowTooMany", 100, "dispCount=101", 0},
        {"AsManyAsAllowed", 100, "dispCount=100", 100},
        // The rows of the page, not the size asked for.
        {"ShortLastPage", 100, "dispCount=110&CMD=selectPage&pageListNo1=2", 10},
        {"WholeList", 100, "dispCount=50000", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        site->setGatewayTimeoutAbove(c.above);
        const auto result = visitor->search("kenCode=23&" + c.form);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.rows == 0 ? 504 : 200);
        EXPECT_EQ(text(result).contains(QStringLiteral("<title>504 Gateway Time-out</title>")), c.rows == 0);
        EXPECT_EQ(keysOn(text(result)).size(), c.rows);
        EXPECT_EQ(site->requests().last().fault, c.rows == 0 ? Fault::GatewayTimeout : Fault::None);
        // The log must hold the status that was really sent, also when the gateway's page replaces
        // the list.
        EXPECT_EQ(site->requests().last().status, result->status);
    }
}

TEST_F(LiveSiteTest, PageBeforeComesWholeForItsOwnPage)
{
    const QStringList keys = keysOf(site->data().hitsIn(QStringLiteral("23")));
    const auto pageOf = [this](int page) {
        return visitor->search("kenCode=23&dispCount=50&CMD=selectPage&pageListNo1=" + QByteArray::number(page));
    };
    // The page served has to be consistent in itself: its rows, its range and both its selectors
    // belong to the same page. A client can therefore notice the wrong page only by comparing it
    // with the one it asked for. The lambda returns nothing, as ASSERT_TRUE requires, and a failed
    // assertion leaves only the lambda.
    const auto expectPage = [&keys](const httplib::Result &result, int page) {
        ASSERT_TRUE(result);
        const QString list = text(result);
        EXPECT_EQ(keysOn(list), keys.mid((page - 1) * 50, 50));
        EXPECT_EQ(shownOn(list).range,
                  QStringLiteral("%1件目～%2件目").arg((page - 1) * 50 + 1).arg(std::min(120, page * 50)));
        EXPECT_EQ(shownOn(list).pages, QStringList(2, QString::number(page)));
    };

    // The fault: every page asked for from the second on.
    site->setFault(FaultMatch{}, Fault::PageBefore);
    for (const int page : {1, 2, 3}) {
        SCOPED_TRACE(page);
        // Pages 1, 2 and 3 bring pages 1, 1 and 2. Nothing comes before the first page, but the
        // log names the fault there too.
        expectPage(pageOf(page), std::max(1, page - 1));
        EXPECT_EQ(site->requests().last().fault, Fault::PageBefore);
    }
    site->clearFaults();

    // The habit: once, at the first request for a later page.
    site->setPageBeforeOnce(true);
    expectPage(pageOf(1), 1);
    // The request for page 1 has not used the habit up. The first request for page 3 brings page
    // 2, and the same request repeated brings page 3.
    expectPage(pageOf(3), 2);
    EXPECT_EQ(site->requests().last().fault, Fault::PageBefore);
    expectPage(pageOf(3), 3);
    expectPage(pageOf(2), 2);
    EXPECT_EQ(site->requests().last().fault, Fault::None);
    // Given again once the load counts are reset; not at all when switched off.
    site->resetLoadCounts();
    expectPage(pageOf(2), 1);
    // The counts are reset before the habit is switched off, so that it would be due again. Page 2
    // coming as asked is then the work of the switch alone.
    site->resetLoadCounts();
    site->setPageBeforeOnce(false);
    expectPage(pageOf(2), 2);
}

TEST_F(LiveSiteTest, ListsInThe2026MarkupWithTheBureausForAMinister)
{
    struct Case
    {
        const char *name;
        QByteArray form;
        QStringList lines; // the list shows, trimmed
        // The default lets a case leave this out when it has no line to rule out.
        QStringList absent = {};
    };
    // A broker licensed by the minister is listed under the regional bureaus and not under the
    // minister's own name, while one with a prefecture's licence shows the prefecture.
    const Case cases[] = {
        {"MinistersLicence",
         "kenCode=40&dispCount=50",
         {QStringLiteral("<td style=\"text-align:left; white-space : nowrap;\">各地方整備局等</td>"),
          QStringLiteral("<td style=\"text-align:left; white-space : nowrap;\">福岡県</td>")},
         {QStringLiteral("<td style=\"text-align:left; white-space : nowrap;\">国土交通大臣</td>")}},
        // 東京都 is in the design's markup in the design's mode.
        {"DesignsPrefecture",
         "kenCode=13&dispCount=50",
         {QStringLiteral("<tr class=\"trev\">"),
          QStringLiteral("<td style=\"text-align:left; white-space : nowrap;\">各地方整備局等</td>"),
          QStringLiteral("<td style=\"text-align:left; white-space : nowrap;\">東京都</td>")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = visitor->search(c.form);
        ASSERT_TRUE(result);
        QStringList lines = text(result).split(QLatin1Char('\n'));
        // Trimmed so that indentation does not matter. A line must still match as a whole, so a
        // cell with other text around it does not count.
        for (QString &line : lines)
            line = line.trimmed();
        for (const QString &line : c.lines)
            EXPECT_TRUE(lines.contains(line)) << qPrintable(line);
        for (const QString &line : c.absent)
            EXPECT_FALSE(lines.contains(line)) << qPrintable(line);
    }
}

TEST_F(LiveSiteTest, NoHitsAndTheFaultsThatStandForThePage)
{
    const QString message = QStringLiteral(
        "<p id=\"messageText\" class=\"message\">該当するデータが存在しません。</p>");
    struct Case
    {
        const char *name;
        Fault fault;
        QByteArray form;
        QStringList marks;
        bool bare = false;
    };
    // Prefecture 41 has no brokers, while 40 has some that the faults hide. SearchFormAgain serves
    // the same bytes as an ended session does, and only the log tells the two apart. ZeroHits is a
    // result page with its table markup and a count of 0, without the message.
    const Case cases[] = {
        {"NoHits", Fault::None, "kenCode=41&dispCount=50", {message}},
        {"NoDataFault", Fault::NoData, "kenCode=40&dispCount=50", {message}},
        {"SearchFormAgain", Fault::SearchFormAgain, "kenCode=40&dispCount=50", {}, true},
        {"ZeroHits",
         Fault::ZeroHits,
         "kenCode=40&dispCount=50",
         {QStringLiteral(">検索結果：0件\n<br />\n0件目～0件目までを表示\n"), QStringLiteral("<tr class=\"trev\">")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves each case with its own fault only.
        site->clearFaults();
        site->setFault(FaultMatch{}, c.fault);
        const auto result = visitor->search(c.form);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        EXPECT_EQ(isBareForm(result), c.bare);
        const QString page = text(result);
        EXPECT_TRUE(keysOn(page).isEmpty());
        EXPECT_FALSE(page.contains(QStringLiteral("/ZIZORO/")));
        for (const QString &mark : c.marks)
            EXPECT_TRUE(page.contains(mark)) << qPrintable(mark);
        // "kenCode=" is eight characters long, so mid(8, 2) takes the prefecture's two digits,
        // such as 41. On the bare form the blank option is selected, which gives a list of one
        // empty string and not an empty list.
        EXPECT_EQ(selectedIn(formOn(page), QStringLiteral("kenCode")),
                  QStringList{c.bare ? QString() : QString::fromLatin1(c.form.mid(8, 2))});
        // Not an ended session: the next request is served.
        EXPECT_FALSE(site->requests().last().sessionEnded);
    }
}

// permore-site --layout live with its switches.
TEST(SiteProgramTest, LiveLayoutAndItsSwitches)
{
    // Runs the program itself, so that its switches are tested from the command line through to
    // the pages served. 60 hits are more than one page of 50 and above the gateway's limit of 50,
    // so one list serves for both checks.
    QProcess site;
    site.start(QStringLiteral(PERMORE_SITE_PROGRAM),
               {QStringLiteral("--plain"), QStringLiteral("--hits"), QStringLiteral("60"), QStringLiteral("--layout"),
                QStringLiteral("live"), QStringLiteral("--session-requests"), QStringLiteral("4"),
                QStringLiteral("--gateway-timeout-above"), QStringLiteral("50"), QStringLiteral("--no-page-before")});
    ASSERT_TRUE(site.waitForStarted(10000));
    // The program's first line is its address. The loop waits for a whole line, since one read may
    // bring only a part of it, and gives up when no output comes for a minute.
    while (!site.canReadLine())
        ASSERT_TRUE(site.waitForReadyRead(60000));
    const QString base = QString::fromUtf8(site.readLine().trimmed());
    ASSERT_TRUE(base.startsWith(QStringLiteral("http://127.0.0.1:"))) << qPrintable(base);
    httplib::Client client("127.0.0.1", base.section(QLatin1Char(':'), 2).toInt());
    const auto designs = client.Get("/ZIZORO/zizoroKensaku.do");
    ASSERT_TRUE(designs);
    EXPECT_EQ(designs->status, 404);
    // This opens the session and is the first of the four requests that it serves. The request
    // before it was sent without a cookie and belongs to no session.
    const auto searchPage = client.Get(searchPath);
    ASSERT_TRUE(searchPage);
    const std::string cookie = searchPage->get_header_value("Set-Cookie");
    const httplib::Headers session{{"Cookie", cookie.substr(0, cookie.find(';'))}};
    const auto post = [&](const std::string &form) { return client.Post(searchPath, session, form, formType); };
    // 50 rows are not above the limit of 50, so this page passes the gateway.
    const auto whole = post("kenCode=22&dispCount=50");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->status, 200);
    EXPECT_EQ(keysOn(text(whole)).size(), 50);
    // No page before: page 2 is page 2.
    const auto second = post("kenCode=22&dispCount=50&CMD=selectPage&pageListNo1=2");
    ASSERT_TRUE(second);
    EXPECT_NE(second->body.find("51" + toAnsi(QStringLiteral("件目～")).toStdString()), std::string::npos);
    // All 60 rows on one page are above the limit. The request still counts for the session: the
    // search page, two lists and this one make four.
    const auto tooLarge = post("kenCode=22&dispCount=60");
    ASSERT_TRUE(tooLarge);
    EXPECT_EQ(tooLarge->status, 504);
    // The session has served its four requests.
    const auto ended = post("kenCode=22&dispCount=50");
    ASSERT_TRUE(ended);
    // The bare form has the same bytes as the search page that opened the session.
    EXPECT_EQ(ended->body, searchPage->body);

    // terminate() asks the program to end and does not kill it, so exit code 0 shows that it
    // closed down in an orderly way.
    site.terminate();
    ASSERT_TRUE(site.waitForFinished(30000));
    EXPECT_EQ(site.exitCode(), 0);

    QProcess wrong;
    // 2026 is not the name of a layout. The program must then end by itself with code 2 and not
    // start serving, or waitForFinished() runs out.
    wrong.start(QStringLiteral(PERMORE_SITE_PROGRAM), {QStringLiteral("--layout"), QStringLiteral("2026")});
    ASSERT_TRUE(wrong.waitForFinished(30000));
    EXPECT_EQ(wrong.exitCode(), 2);
}

} // namespace
