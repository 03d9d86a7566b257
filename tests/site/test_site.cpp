/*
 * Tests the local copy of the site over real HTTP and, where no server is needed, the data behind
 * it. The SiteTest tests share one running server: SetUpTestSuite() starts it, SetUp() clears
 * faults, request log and load counts before a test, and TearDown() puts the first register back
 * after switchData(). Requests go out through client() and search(); text(), keysOn(), rowsOf()
 * and linesOf() reduce the answers to what is compared, often with the lists of the server's own
 * SiteData. The other tests build data from SiteDataOptions or run the program as a child process.
 * Many expected strings are exact lines or bytes of HTML, so markup changes have to be made here
 * too.
 */
#include "SiteCases.h"
#include "SiteCases2026.h"
#include "SiteCasesGaiji.h"
#include "SiteChains.h"
#include "SiteChanges.h"
#include "SiteResultPage.h"
#include "SiteServer.h"
#include "platform/AnsiCodePage.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <future>

namespace {

// One server serves the whole suite, so whatever a test changes on it reaches the next test unless
// SetUp() or TearDown() undoes it. A new kind of server state needs its reset in one of them.
class SiteTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        server = new SiteServer;
        // A copy of the register as the server starts with it, taken before a test can switch it;
        // TearDown() restores from this one.
        registered = new SiteData(server->data());
        // client() asks the server for its port at each call, so nothing can be requested before
        // this has succeeded.
        ASSERT_TRUE(server->start());
    }
    static void TearDownTestSuite()
    {
        delete server;
        // Cleared because the suite may be set up again in the same process, as with
        // --gtest_repeat, and a stale pointer would look valid until then.
        server = nullptr;
        delete registered;
        registered = nullptr;
    }
    void SetUp() override
    {
        server->clearFaults();
        server->clearRequests();
        // Some brokers' pages come incomplete on their first loads, counted by the server. Without
        // the reset, a broker loaded in an earlier test would already have used up its incomplete
        // answers.
        server->resetLoadCounts();
    }
    void TearDown() override
    {
        // GoogleTest makes a new fixture object for each test, so the flag starts as false and the
        // register is put back only after a test that switched it.
        if (switched)
            server->setData(*registered);
    }

    // The register changed, for the rest of the test.
    void switchData(SiteData data)
    {
        server->setData(std::move(data));
        switched = true;
    }

    // Each call makes a new client and with it a new connection, so a connection that a fault has
    // cut off cannot disturb the next request. A read that gets nothing for 5 seconds fails.
    static httplib::Client client()
    {
        httplib::Client c("127.0.0.1", server->port());
        c.set_read_timeout(5, 0);
        return c;
    }
    // Posts the form exactly as given: the caller has to percent-encode names, and in CP932 bytes,
    // as the page is Shift_JIS. The result is false when no answer arrived and must be checked
    // before it is dereferenced.
    static httplib::Result search(const QByteArray &form)
    {
        return client().Post("/ZIZORO/zizoroKensaku.do", form.toStdString(), "application/x-www-form-urlencoded");
    }
    // Decodes the body but leaves character references such as &#x2661; as they stand. Needs a
    // result that holds an answer.
    static QString text(const httplib::Result &result) { return fromAnsi(QByteArray::fromStdString(result->body)); }
    // Collects one key for each detail link, in page order. A broker listed with two offices
    // therefore appears twice, just as in keysOf().
    static QStringList keysOn(const QString &page)
    {
        QStringList keys;
        static const QRegularExpression link(QStringLiteral("js_ShowDetail\\('(\\d+)'\\)"));
        for (auto it = link.globalMatch(page); it.hasNext();)
            keys.append(it.next().captured(1));
        return keys;
    }
    // One key for each hit, duplicates kept, so that comparing with keysOn() checks the order and
    // the number of rows as well as the brokers.
    static QStringList keysOf(const QList<SiteHit> &hits)
    {
        QStringList keys;
        for (const SiteHit &hit : hits)
            keys.append(hit.key);
        return keys;
    }

    // Static because SetUpTestSuite() runs without a fixture object. The suite owns both objects
    // and deletes them in TearDownTestSuite().
    static SiteServer *server;
    static SiteData *registered;
    bool switched = false;
};

SiteServer *SiteTest::server = nullptr;
SiteData *SiteTest::registered = nullptr;

// The rows of a result list, or those of one broker, each without its No.
// cell, so that rows compare whatever place they have.
QStringList rowsOf(const QString &page, const QString &key = QString())
{
    // The link text stays open after the key, so that the default empty key matches the rows of
    // all brokers.
    const QString link = QStringLiteral("js_ShowDetail('") + key;
    QStringList rows;
    // Each piece starts just after a "<tr>" line, so its first line is the No. cell. section(…, 1)
    // drops that line and the second section() cuts at "</tr>", which leaves the remaining cells
    // of the row.
    for (const QString &row : page.split(QStringLiteral("<tr>\n"))) {
        if (row.contains(link))
            rows.append(row.section(QLatin1Char('\n'), 1).section(QStringLiteral("</tr>"), 0, 0));
    }
    return rows;
}

TEST_F(SiteTest, SearchPageIsShiftJisWithTheFormTheCrawlerDrives)
{
    const auto result = client().Get("/ZIZORO/zizoroKensaku.do");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "text/html; charset=Shift_JIS");
    const QString page = text(result);
    EXPECT_TRUE(page.contains(QStringLiteral("<meta charset=\"Shift_JIS\">")));
    EXPECT_TRUE(page.contains(QStringLiteral("宅地建物取引業者 検索")));
    for (const char *id : {"comNameKanaOnly", "rdoSelectKanji", "comNameKanjiOnly", "licenseNoKbn", "licenseNoFrom",
                           "licenseNoTo", "sortValue", "rdoSelectKo", "kenCode", "dispCount"})
        EXPECT_TRUE(page.contains(QStringLiteral("id=\"%1\"").arg(QLatin1String(id)))) << id;
    // Piece 0 is the text before the first image, so piece 14 is the 14th image and the list needs
    // more than 14 pieces. Of the first 14 images, the 14th alone may start the search; moving an
    // image before it breaks this.
    const QStringList images = page.split(QStringLiteral("<img"));
    ASSERT_GT(images.size(), 14);
    for (int i = 1; i <= 14; ++i)
        EXPECT_EQ(images.at(i).section(QLatin1Char('>'), 0, 0).contains(QStringLiteral("onclick=\"js_Search()\"")),
                  i == 14);
}

TEST_F(SiteTest, PostedNameFiltersInCp932)
{
    // form is the raw request body, and keys are the rows expected, in order. An empty list stands
    // for a search without hits, whose page in this prefecture still shows a count of 0.
    struct Case
    {
        const char *name;
        QByteArray form;
        QStringList keys;
    };
    const QByteArray tokyo = "&kenCode=13&dispCount=50";
    const Case cases[] = {
        {"KanjiName",
         "rdoSelectName=kanji&comNameKanjiOnly=" + toAnsi(QStringLiteral("ツイン")).toPercentEncoding() + tokyo,
         {SiteCases::listedTwice, SiteCases::listedTwice}},
        // How the browser posts a character the page's charset lacks: ♡ as &#9825;.
        {"CharacterTheCharsetLacks",
         "rdoSelectName=kanji&comNameKanjiOnly=%26%239825%3B" + tokyo,
         {SiteCases::outsideCp932}},
        {"KanaName",
         "rdoSelectName=kana&comNameKanaOnly=" + toAnsi(QStringLiteral("ドリームズ")).toPercentEncoding() + tokyo,
         {SiteCases::apostrophe}},
        // The kanji field counts only when its radio button is chosen.
        {"KanjiFieldWithKanaChosen",
         "rdoSelectName=kana&comNameKanjiOnly=" + toAnsi(QStringLiteral("ツイン")).toPercentEncoding() + tokyo,
         keysOf(server->data().hitsIn(QStringLiteral("13")))},
        {"NothingMatches",
         "rdoSelectName=kanji&comNameKanjiOnly=" + toAnsi(QStringLiteral("該当なし")).toPercentEncoding() + tokyo,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = search(c.form);
        ASSERT_TRUE(result);
        const QString page = text(result);
        EXPECT_EQ(keysOn(page), c.keys);
        // The count on the page is of rows, not brokers: the search for ツイン finds one broker in
        // two rows and shows 2件.
        EXPECT_TRUE(page.contains(QStringLiteral("\n検索結果：%1件\n").arg(c.keys.size())));
    }
    // SetUp() emptied the log, so the first entry belongs to the first case. Its fields come back
    // as text, which shows that the server decoded the CP932 bytes and did not merely match them.
    const SiteRequest first = server->requests().first();
    EXPECT_EQ(first.page, SitePage::Result);
    EXPECT_EQ(first.field(QStringLiteral("comNameKanjiOnly")), QStringLiteral("ツイン"));
    EXPECT_EQ(first.field(QStringLiteral("kenCode")), QStringLiteral("13"));
}

TEST_F(SiteTest, PagesOfFiftyWithSelectors)
{
    const QStringList keys = keysOf(server->data().hitsIn(QStringLiteral("23")));
    // 120 hits at 50 a page make pages of 50, 50 and 20. The third page therefore holds the keys
    // from index 100 on, and its first row is No. 101.
    ASSERT_EQ(keys.size(), 120);
    const auto third = search("kenCode=23&dispCount=50&pageNo=3");
    ASSERT_TRUE(third);
    const QString page = text(third);
    EXPECT_EQ(keysOn(page), keys.mid(100));
    EXPECT_TRUE(page.contains(QStringLiteral("\n検索結果：120件\n")));
    EXPECT_TRUE(page.contains(QStringLiteral("id=\"resultCount\" name=\"resultCount\" value=\"120\"")));
    EXPECT_TRUE(page.contains(QStringLiteral("<td class=\"no\">101</td>")));
    for (const char *selector : {"pageListNo1", "pageListNo2"})
        EXPECT_TRUE(page.contains(QStringLiteral("<select id=\"%1\"").arg(QLatin1String(selector))));
    // Twice, because the same options stand in both page selectors, pageListNo1 and pageListNo2.
    EXPECT_EQ(page.count(QStringLiteral("<option value=\"3\" selected>3/3</option>")), 2);
    // The page's own form searches again with the same conditions.
    EXPECT_TRUE(page.contains(QStringLiteral("<input type=\"hidden\" name=\"kenCode\" value=\"23\">")));

    // Exactly one full page of hits is the edge case: 50 hits have to give 1/1 and no empty second
    // page.
    const auto fifty = search("kenCode=14&dispCount=50");
    ASSERT_TRUE(fifty);
    EXPECT_EQ(keysOn(text(fifty)).size(), 50);
    EXPECT_TRUE(text(fifty).contains(QStringLiteral("<option value=\"1\" selected>1/1</option>")));
    EXPECT_FALSE(text(fifty).contains(QStringLiteral("/2</option>")));
}

TEST_F(SiteTest, DetailPagesKeepTheLineLayout)
{
    const auto office = client().Get("/ZIZORO/tkJimusyo.do?sv_licenseNo=" + SiteCases::fullWidthAddress.toStdString());
    ASSERT_TRUE(office);
    const QStringList officeLines = text(office).split(QLatin1Char('\n'));
    // Cells are found by their distance from the line with the row number: one line on is the
    // office name, four lines on the address with its postal code. An additional line in between
    // would shift them.
    const qsizetype row = officeLines.indexOf(QStringLiteral("<th class=\"no\">1</th>"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(officeLines.at(row + 1), QStringLiteral("<td>本店</td>"));
    EXPECT_EQ(officeLines.at(row + 4),
              QStringLiteral("<td>〒１６０－００２２<br>東京都新宿区新宿１２－３４―５６　新宿第一ビル　１０階</td>"));

    const auto overview = client().Get("/ZIZORO/tkGaiyo.do?sv_licenseNo=" + SiteCases::outsideCp932.toStdString());
    ASSERT_TRUE(overview);
    // Characters outside CP932 arrive as character references.
    EXPECT_TRUE(overview->body.find("&#x20BB7;") != std::string::npos);
    const QStringList lines = text(overview).split(QLatin1Char('\n'));
    const qsizetype name = lines.indexOf(QStringLiteral("<th class=\"w20\">商号又は名称</th>"));
    ASSERT_GE(name, 0);
    // The reading and the name share one line. Both characters that CP932 lacks are still
    // references here, because decoding the bytes does not resolve HTML references.
    EXPECT_EQ(
        lines.at(name + 1),
        QStringLiteral("<td><p class=\"phonetic\">ヨシダハートホーム</p>&#x20BB7;田ハート&#x2661;ホーム株式会社</td>"));
    const qsizetype guarantee = lines.indexOf(
        QStringLiteral("<th class=\"w20\">加入している宅地建物取引業保証協会</th>"));
    ASSERT_GE(guarantee, 0);
    // Two lines after the label, as the cell opens on a line of its own; the association follows
    // on the next line, indented by a tab.
    const QString association = lines.at(guarantee + 2);
    EXPECT_TRUE(association.startsWith(QLatin1Char('\t'))
                && association.trimmed().startsWith(QStringLiteral("（公社）")))
        << qPrintable(association);

    // An unknown key is answered with status 200 and the error message, so the status alone does
    // not tell a failed page from a sound one.
    const auto unknown = client().Get("/ZIZORO/tkGaiyo.do?sv_licenseNo=99999999");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 200);
    EXPECT_TRUE(text(unknown).contains(QStringLiteral("システムエラーが発生しました")));
}

// Each case sets a fault for one request to one broker's overview page, checks how the faulty
// answer looks, and then checks that the same request is answered properly again.
TEST_F(SiteTest, FaultsHitTheMatchingRequestsOnly)
{
    struct Case
    {
        const char *name;
        Fault fault;
        int status;       // 0: no answer reaches the client
        bool errorPhrase; // "システムエラーが発生しました" anywhere in the page
        // Whether the label cell of the licence number is in the page, which is taken as the sign
        // that the overview arrived whole.
        bool complete;
        QStringList marks = {}; // texts the answer shows
        // Whether the page carries the search form, as the answers SearchFormAgain and NoData do
        // in place of the overview.
        bool searchForm = false;
    };
    // The site's failure page is short: its body holds the message alone.
    const QString errorBody = QStringLiteral("<body>\n<div id=\"information\">\n"
                                             "<div id=\"information_body\">システムエラーが発生しました</div>\n"
                                             "</div>\n</body>");
    const QStringList gateway{QStringLiteral("<title>504 Gateway Time-out</title>"),
                              QStringLiteral("<center><h1>504 Gateway Time-out</h1></center>")};
    const QStringList firewall{
        QStringLiteral("<title>Request Rejected</title>"),
        QStringLiteral("The requested URL was rejected. Please consult with your administrator."),
        QStringLiteral("Your support ID is: "), QStringLiteral("<a href='javascript:history.back();'>[Go Back]</a>")};
    const QString noData = QStringLiteral("<p id=\"messageText\" class=\"message\">該当するデータが存在しません。</p>");
    // A sound page: the phrase stands in a script only.
    const QString script = QStringLiteral("    alert('システムエラーが発生しました');");
    const Case cases[] = {
        {"Http500", Fault::Http500, 500, false, false},
        {"Http503", Fault::Http503, 503, false, false},
        {"Incomplete", Fault::Incomplete, 200, false, false},
        {"Truncated", Fault::Truncated, 0, false, false},
        {"Dropped", Fault::Dropped, 0, false, false},
        {"Delay", Fault::Delay, 0, false, false},
        {"ErrorPage", Fault::ErrorPage, 200, true, false, {errorBody}},
        {"GatewayTimeout", Fault::GatewayTimeout, 504, false, false, gateway},
        {"Rejected", Fault::Rejected, 200, false, false, firewall},
        {"Busy", Fault::Busy, 200, false, false, {QStringLiteral("ただいまアクセスが集中しております。")}},
        {"SearchFormAgain", Fault::SearchFormAgain, 200, false, false, {}, true},
        {"NoData", Fault::NoData, 200, false, false, {noData}, true},
        {"ErrorPhraseInScript", Fault::ErrorPhraseInScript, 200, true, true, {script}},
        {"RowsOnOneLine",
         Fault::RowsOnOneLine,
         200,
         false,
         true,
         {QStringLiteral("<tr><th class=\"w20\">免許証番号</th><td")}},
        {"CommentedOutScript",
         Fault::CommentedOutScript,
         200,
         false,
         true,
         {QStringLiteral("<!--\n<script type=\"text/javascript\">\n"), QStringLiteral("</SCRIPT>\n-->\n")}},
    };
    // Ten times the 300 ms that the client below waits, so that the Delay case ends as a request
    // without an answer and not as a slow success.
    server->setFaultDelayMs(3000);
    const std::string path = "/ZIZORO/tkGaiyo.do?sv_licenseNo=" + SiteCases::emptyLists.toStdString();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server->clearFaults();
        FaultMatch match;
        match.page = SitePage::Overview;
        match.licenseKey = SiteCases::emptyLists;
        server->setFault(match, c.fault, 1);
        auto faulty = client();
        // The second argument is in microseconds: 300000 are 0.3 seconds.
        faulty.set_read_timeout(0, 300000);
        const auto first = faulty.Get(path);
        if (c.status == 0) {
            EXPECT_FALSE(first);
        } else {
            ASSERT_TRUE(first);
            EXPECT_EQ(first->status, c.status);
            const QString page = text(first);
            EXPECT_EQ(page.contains(QStringLiteral("システムエラーが発生しました")), c.errorPhrase);
            // The phrase alone does not make an error page. ErrorPhraseInScript shows it too, but
            // the element with this id belongs to the real failure page.
            EXPECT_EQ(page.contains(QStringLiteral("id=\"information_body\"")), c.fault == Fault::ErrorPage);
            EXPECT_EQ(page.contains(QStringLiteral(">免許証番号</th>")), c.complete);
            EXPECT_EQ(page.contains(QStringLiteral("id=\"searchForm\"")), c.searchForm);
            EXPECT_FALSE(page.contains(QStringLiteral("js_ShowDetail(")));
            for (const QString &mark : c.marks)
                EXPECT_TRUE(page.contains(mark)) << qPrintable(mark);
        }
        // The fault was set for one request: the next one is answered in full.
        const auto second = client().Get(path);
        ASSERT_TRUE(second);
        EXPECT_EQ(second->status, 200);
        EXPECT_TRUE(text(second).contains(QStringLiteral("免許証番号")));
        EXPECT_FALSE(text(second).contains(QStringLiteral("システムエラー")));
        // The log ends with the faulty request and the sound one after it, so the faulty one is
        // last but one. This holds for the cases without an answer too: the server logs requests
        // that the client saw fail.
        EXPECT_EQ(server->requests().at(server->requests().size() - 2).fault, c.fault);
    }
}

// Loads a page with and without the fault and compares the two byte for byte, so that a reader
// that trips over the phrase does so because of the script and nothing else.
TEST_F(SiteTest, ErrorPhraseInScriptLeavesThePageAsItIs)
{
    const std::string keyQuery = "?sv_licenseNo=" + SiteCases2026::ampersand.toStdString();
    struct Case
    {
        const char *name;
        SitePage page;
        std::function<httplib::Result()> load;
    };
    const Case cases[] = {
        {"ResultList", SitePage::Result, [] { return search("kenCode=23&dispCount=50&pageNo=2"); }},
        {"ResultList2026", SitePage::Result, [] { return search("kenCode=40&dispCount=50"); }},
        {"OfficePage", SitePage::Office, [&] { return client().Get("/ZIZORO/tkJimusyo.do" + keyQuery); }},
        {"OverviewPage", SitePage::Overview, [&] { return client().Get("/ZIZORO/tkGaiyo.do" + keyQuery); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server->clearFaults();
        // Loaded after clearFaults() and before setFault(); in the other order both answers would
        // carry the script and the comparison would prove nothing.
        const auto sound = c.load();
        FaultMatch match;
        match.page = c.page;
        server->setFault(match, Fault::ErrorPhraseInScript);
        const auto scripted = c.load();
        ASSERT_TRUE(sound && scripted);
        EXPECT_EQ(scripted->status, 200);
        EXPECT_EQ(server->requests().last().fault, Fault::ErrorPhraseInScript);
        // The same page but for one script element in its head.
        const std::string script = toAnsi(QStringLiteral("<script>\nfunction js_ShowSystemError() {\n"
                                                         "    alert('システムエラーが発生しました');\n}\n</script>\n"))
                                       .toStdString();
        const size_t at = scripted->body.find(script);
        ASSERT_NE(at, std::string::npos);
        EXPECT_LT(at, scripted->body.find("</head>"));
        // Cutting the script out of a copy of the faulty body has to give back the sound body
        // exactly: the fault adds one element and alters nothing else.
        EXPECT_EQ(std::string(scripted->body).erase(at, script.size()), sound->body);
    }
}

// Puts a permanent fault on page 2 of one prefecture's list and checks that pages 1 and 3, and
// page 2 of another prefecture, are untouched.
TEST_F(SiteTest, FaultsHitOnePageOfAResultList)
{
    struct Case
    {
        const char *name;
        QString prefecture;
        int pageSize;
        Fault fault;
        int status;
        QStringList marks;
    };
    const QString errorPage = QStringLiteral("<div id=\"information_body\">システムエラーが発生しました</div>");
    const QStringList noData{
        QStringLiteral("<p id=\"messageText\" class=\"message\">該当するデータが存在しません。</p>"),
        QStringLiteral("<select id=\"kenCode\" name=\"kenCode\">")};
    const QString zeroCount = QStringLiteral(
        "<input type=\"hidden\" id=\"resultCount\" name=\"resultCount\" value=\"0\">");
    const QStringList zeroHits{QStringLiteral("\n検索結果：0件\n") + zeroCount};
    const QStringList zeroHits2026{
        QStringLiteral("<p style=\"float : left ; line-height : 1 ; width : 192px ;\">検索結果：0件\n"
                       "<br />\n0件目～0件目までを表示\n</p>\n")
            + zeroCount,
        QStringLiteral("<tr class=\"trev\">\n</tbody></table>")};
    const Case cases[] = {
        {"GatewayTimeout",
         QStringLiteral("23"),
         50,
         Fault::GatewayTimeout,
         504,
         {QStringLiteral("504 Gateway Time-out")}},
        {"ErrorPage", QStringLiteral("23"), 50, Fault::ErrorPage, 200, {errorPage}},
        // Page 2 says that nothing matched, after page 1 listed hits.
        {"NoData", QStringLiteral("23"), 50, Fault::NoData, 200, noData},
        {"ZeroHits", QStringLiteral("23"), 50, Fault::ZeroHits, 200, zeroHits},
        {"ZeroHits2026", SiteCases2026::prefecture, 3, Fault::ZeroHits, 200, zeroHits2026},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server->clearFaults();
        FaultMatch match;
        match.page = SitePage::Result;
        match.prefectureCode = c.prefecture;
        match.resultPage = 2;
        server->setFault(match, c.fault, SiteServer::Always);
        const QStringList keys = keysOf(server->data().hitsIn(c.prefecture));
        // More than two full pages are needed for a page 3 to exist: 120 hits exceed 2 × 50, and
        // the 8 hits of the 2026 prefecture exceed 2 × 3, which leaves two rows for page 3.
        ASSERT_GT(keys.size(), 2 * c.pageSize);
        const QByteArray form = "kenCode=" + c.prefecture.toLatin1() + "&dispCount=" + QByteArray::number(c.pageSize);
        // Page 1 has no pageNo; the pages around 2 are sound.
        for (const int page : {1, 3}) {
            const auto sound = search(page == 1 ? form : form + "&pageNo=" + QByteArray::number(page));
            ASSERT_TRUE(sound);
            // mid() stops at the end of the list, so a short last page needs no case of its own:
            // with 8 hits and 3 a page, page 3 is mid(6, 3) and holds two keys.
            EXPECT_EQ(keysOn(text(sound)), keys.mid((page - 1) * c.pageSize, c.pageSize));
        }
        // Loaded twice to show that a fault set with Always is not used up by its first request.
        for (int load = 0; load < 2; ++load) {
            const auto faulty = search(form + "&pageNo=2");
            ASSERT_TRUE(faulty);
            EXPECT_EQ(faulty->status, c.status);
            const QString page = text(faulty);
            EXPECT_TRUE(keysOn(page).isEmpty());
            // No page selectors either: from such an answer a reader cannot learn how many pages
            // the list has.
            EXPECT_FALSE(page.contains(QStringLiteral("pageListNo")));
            for (const QString &mark : c.marks)
                EXPECT_TRUE(page.contains(mark)) << qPrintable(mark);
            EXPECT_EQ(server->requests().last().fault, c.fault);
        }
        // Page 2 of another prefecture is sound.
        const auto elsewhere = search("kenCode=13&dispCount=5&pageNo=2");
        // The fault is bound to its prefecture code as well as to page 2. With 5 rows a page, page
        // 2 here is hits 6 to 10, hence mid(5, 5).
        ASSERT_TRUE(elsewhere);
        EXPECT_EQ(keysOn(text(elsewhere)), keysOf(server->data().hitsIn(QStringLiteral("13"))).mid(5, 5));
    }
}

// A broken record: one broker's page is the system-error page on every load.
TEST_F(SiteTest, OneBrokersPageFailsOnEveryLoad)
{
    const QString broken = SiteCases2026::fullLists;
    const QString sound = SiteCases2026::minister;
    // Covers the two kinds of detail page; anything that is not the office page is requested as
    // the overview.
    const auto load = [](SitePage page, const QString &key) {
        return client().Get(std::string(page == SitePage::Office ? "/ZIZORO/tkJimusyo.do" : "/ZIZORO/tkGaiyo.do")
                            + "?sv_licenseNo=" + key.toStdString());
    };
    struct Case
    {
        const char *name;
        SitePage failing;
    };
    const Case cases[] = {
        {"OfficePage", SitePage::Office},
        {"OverviewPage", SitePage::Overview},
        {"BothPages", SitePage::Any},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server->clearFaults();
        FaultMatch match;
        match.page = c.failing;
        match.licenseKey = broken;
        server->setFault(match, Fault::ErrorPage, SiteServer::Always);
        for (const SitePage page : {SitePage::Office, SitePage::Overview}) {
            // SitePage::Any in the rule stands for both pages of the broker, while a single page
            // in it must leave the other one sound.
            const bool fails = c.failing == SitePage::Any || c.failing == page;
            for (int i = 0; i < 3; ++i) {
                const auto result = load(page, broken);
                ASSERT_TRUE(result);
                EXPECT_EQ(text(result).contains(QStringLiteral("id=\"information_body\"")), fails) << pageName(page);
            }
            // The same page of another broker, loaded while the fault is still set, shows that the
            // rule goes by the licence key.
            const auto other = load(page, sound);
            ASSERT_TRUE(other);
            EXPECT_FALSE(text(other).contains(QStringLiteral("システムエラー"))) << pageName(page);
        }
    }
}

// Checks first that an outage ends by itself when its time is up, then that other faults can serve
// as one and that clearFaults() ends it early.
TEST_F(SiteTest, OutageFailsEveryPageUntilItEnds)
{
    const std::string overview = "/ZIZORO/tkGaiyo.do?sv_licenseNo=" + SiteCases::emptyLists.toStdString();
    // One request for each kind of page: search form, result list, office page and overview. The
    // overview comes last, which the look at the last log entry further down may rely on only for
    // the fault, not for the page.
    const auto everyPage = [&] {
        std::vector<httplib::Result> results;
        results.push_back(client().Get("/ZIZORO/zizoroKensaku.do"));
        results.push_back(search("kenCode=13&dispCount=50"));
        results.push_back(client().Get("/ZIZORO/tkJimusyo.do?sv_licenseNo=" + SiteCases::emptyLists.toStdString()));
        results.push_back(client().Get(overview));
        return results;
    };
    // A rule set before the outage still has its use when the site is back.
    FaultMatch overviews;
    overviews.page = SitePage::Overview;
    // Allowed one use. The overview requested during the outage must not take it, so that the
    // first overview afterwards still gets the error page.
    server->setFault(overviews, Fault::ErrorPage, 1);

    const int outageMs = 1500;
    QElapsedTimer clock;
    // Started before the outage is set, so that elapsed() is never less than the outage's own age.
    // Both time checks below depend on this order.
    clock.start();
    server->setOutage(Fault::Http503, outageMs);
    const std::vector<httplib::Result> during = everyPage();
    // Only if the four requests finished within the 1500 ms is it certain that they all fell into
    // the outage. Otherwise the test stops with a message of its own instead of a puzzling status.
    ASSERT_LT(clock.elapsed(), outageMs) << "the machine is too slow for this test";
    for (const httplib::Result &result : during) {
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 503);
    }
    httplib::Result after = client().Get(overview);
    // Asks again every 20 ms until something other than 503 arrives, for at most 15 seconds. A
    // request without an answer ends the loop too and is caught by the check below.
    while (after && after->status == 503 && clock.elapsed() < 10 * outageMs) {
        QThread::msleep(20);
        after = client().Get(overview);
    }
    ASSERT_TRUE(after);
    // The outage must not end before its time, counted from a clock that started no later than it
    // did.
    EXPECT_GE(clock.elapsed(), outageMs);
    // The first answer after the outage meets the waiting one-time rule, which proves that the
    // outage took precedence without using it up.
    EXPECT_TRUE(text(after).contains(QStringLiteral("システムエラーが発生しました")));
    // By now the rule has been used, so all four pages have to be sound.
    for (const httplib::Result &result : everyPage()) {
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        EXPECT_FALSE(text(result).contains(QStringLiteral("システムエラーが発生しました")));
    }

    // Every fault serves as an outage; clearFaults() ends one early.
    struct Case
    {
        const char *name;
        Fault fault;
        int status; // 0: no answer
        QString mark;
    };
    const Case cases[] = {
        {"Rejected", Fault::Rejected, 200, QStringLiteral("The requested URL was rejected.")},
        {"Busy", Fault::Busy, 200, QStringLiteral("ただいまアクセスが集中しております。")},
        {"GatewayTimeout", Fault::GatewayTimeout, 504, QStringLiteral("504 Gateway Time-out")},
        {"SearchFormAgain", Fault::SearchFormAgain, 200, QStringLiteral("id=\"searchForm\"")},
        {"Dropped", Fault::Dropped, 0, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A minute is far longer than the requests should take, so the return of the page below is
        // due to clearFaults() and not to the time running out.
        server->setOutage(c.fault, 60000);
        for (const httplib::Result &result : everyPage()) {
            if (c.status == 0) {
                // Without an answer there is no status or text to look at, so the checks below
                // have to be skipped.
                EXPECT_FALSE(result);
                continue;
            }
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, c.status);
            EXPECT_TRUE(text(result).contains(c.mark));
            EXPECT_FALSE(text(result).contains(QStringLiteral("js_ShowDetail(")));
        }
        EXPECT_EQ(server->requests().last().fault, c.fault);
        server->clearFaults();
        const auto back = client().Get(overview);
        ASSERT_TRUE(back);
        EXPECT_TRUE(text(back).contains(QStringLiteral("免許証番号")));
    }
}

// The lines of a page as served, CP932 decoded.
QStringList linesOf(const httplib::Result &result)
{
    // Keeps indentation and empty lines, as the tests compare whole lines and count the lines
    // between a label and its value.
    return fromAnsi(QByteArray::fromStdString(result->body)).split(QLatin1Char('\n'));
}

TEST_F(SiteTest, Markup2026ResultListsAndTheNoDataAnswer)
{
    const QStringList fukuoka = keysOf(server->data().hitsIn(SiteCases2026::prefecture));
    // The cases below are written for exactly 8 hits: the page range 1件目～8件目, and a second page of
    // five rows that holds hits 6 to 8.
    ASSERT_EQ(fukuoka.size(), 8);
    struct Case
    {
        const char *name;
        QByteArray form;
        QStringList keys;       // empty: the no-data answer
        QStringList lines = {}; // lines the list shows in this order, from the hit count on
    };
    const QByteArray noMatch = "&rdoSelectName=kanji&comNameKanjiOnly="
        + toAnsi(QStringLiteral("該当なし")).toPercentEncoding();
    const Case cases[] = {
        {"WholeList",
         "kenCode=40&dispCount=50",
         fukuoka,
         {QStringLiteral("<p style=\"float : left ; line-height : 1 ; width : 192px ;\">検索結果：8件"),
          QStringLiteral("<br />"), QStringLiteral("1件目～8件目までを表示"), QStringLiteral("</p>"),
          QStringLiteral("<select id=\"pageListNo1\" name=\"pageListNo1\" onchange=\"js_ChangePage(this)\">")}},
        {"SecondPageOfFive",
         "kenCode=40&dispCount=5&pageNo=2",
         fukuoka.mid(5),
         {QStringLiteral("<p style=\"float : left ; line-height : 1 ; width : 192px ;\">検索結果：8件"),
          QStringLiteral("<br />"), QStringLiteral("6件目～8件目までを表示")}},
        {"PrefectureWithoutBrokers", "kenCode=41&dispCount=50", {}},
        {"NameThatMatchesNothing", "kenCode=40&dispCount=50" + noMatch, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = search(c.form);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        const QString page = text(result);
        EXPECT_EQ(keysOn(page), c.keys);
        // Without hits, this markup shows the search form with a message instead of a list with a
        // count of 0, so there is neither a count nor a page selector to check.
        if (c.keys.isEmpty()) {
            EXPECT_TRUE(page.contains(
                QStringLiteral("<p id=\"messageText\" class=\"message\">該当するデータが存在しません。</p>")));
            EXPECT_TRUE(page.contains(QStringLiteral("<select id=\"kenCode\" name=\"kenCode\">")));
            EXPECT_FALSE(page.contains(QStringLiteral("検索結果")) || page.contains(QStringLiteral("pageListNo1")));
            continue;
        }
        const QStringList lines = linesOf(result);
        const qsizetype count = lines.indexOf(QStringLiteral("<div class=\"result clr\">"));
        ASSERT_GE(count, 0);
        // Compares only as many lines as the case names, starting right after the opening of the
        // result block.
        EXPECT_EQ(lines.mid(count + 1, c.lines.size()), c.lines);
        // A stray, unclosed row right after the header row.
        const qsizetype header = lines.indexOf(QStringLiteral("\t\t<th>所在地</th>"));
        ASSERT_GE(header, 0);
        // The row of class trev is opened and never closed before the first real row. A reader
        // that pairs each <tr> with a </tr> has to cope with that, so the copy keeps it.
        EXPECT_EQ(
            lines.mid(header + 1, 3),
            (QStringList{QStringLiteral("</tr>"), QStringLiteral("<tr class=\"trev\">"), QStringLiteral("<tr>")}));
        // The page selectors submit the search again, as in the older list.
        EXPECT_EQ(page.count(QStringLiteral("onchange=\"js_ChangePage(this)\"")), 2);
        EXPECT_TRUE(page.contains(QStringLiteral("<input type=\"hidden\" name=\"kenCode\" value=\"40\">")));
    }
    // Each cell on its own line, indented; authority, office and address cells
    // two lines from the link.
    const QStringList lines = linesOf(search("kenCode=40&dispCount=50"));
    const qsizetype link = lines.indexOf(
        QStringLiteral("\t\t\t  <td style=\"text-align:left;\"><a href=\"javascript:void(0);\" "
                       "onclick=\"js_ShowDetail('40000001')\">試験建設&amp;興業　株式会社</a></td>"));
    // The three lines before the link are read next, so the link has to stand at index 3 or later.
    ASSERT_GE(link, 3);
    EXPECT_EQ(lines.mid(link - 3, 3),
              (QStringList{
                  QStringLiteral("\t\t\t  <td style=\"text-align:right;\">3</td>"),
                  QStringLiteral("\t\t\t  <td style=\"text-align:left; white-space : nowrap;\">福岡県</td>"),
                  QStringLiteral("\t\t\t  <td style=\"text-align:left;\" title=\"licenseNo\">(17)第000001号</td>")}));
    EXPECT_EQ(lines.at(link + 2), QStringLiteral("\t\t\t  <td style=\"text-align:left;\">本店</td>"));
    // A row takes nine lines here: the office cell is two lines after the link, and 11 = 2 + 9 is
    // the same cell in the broker's next row.
    EXPECT_EQ(lines.at(link + 11), QStringLiteral("\t\t\t  <td style=\"text-align:left;\">天神&amp;博多営業所</td>"));
    EXPECT_TRUE(lines.contains(
        QStringLiteral("\t\t\t  <td style=\"text-align:left; white-space : nowrap;\">国土交通大臣</td>")));
    EXPECT_TRUE(lines.contains(QStringLiteral("\t\t\t  <td style=\"text-align:left;\"></td>")));
}

TEST_F(SiteTest, Markup2026DetailPages)
{
    // Takes the page's file name, so that the overview checks and the office checks below share
    // one way to request.
    const auto get = [](const char *page, const QString &key) {
        return client().Get(std::string("/ZIZORO/") + page + "?sv_licenseNo=" + key.toStdString());
    };
    // Value lines that follow label lines on an overview page.
    struct Case
    {
        const char *name;
        QString key;
        QString label;
        QStringList next;
    };
    // The labels are whole lines with their tabs, breaks and styles, since indexOf() looks for an
    // equal line. A label whose markup varies, like that of the address or the telephone number,
    // therefore has to be written just as it is served.
    const Case cases[] = {
        {"LicenceNumber",
         SiteCases2026::ampersand,
         QStringLiteral("\t<th>免許証番号</th>"),
         {QStringLiteral("\t<td>福岡県知事免許　(17)第000001号</td>")}},
        {"TradeNameWithAmpersand",
         SiteCases2026::ampersand,
         QStringLiteral("\t<th>商号又は名称</th>"),
         {QStringLiteral("\t<td><p class=\"phonetic\">ｼｹﾝｹﾝｾﾂｱﾝﾄﾞｺｳｷﾞｮｳ</p>試験建設&amp;興業　株式会社</td>")}},
        {"RepresentativeWithNote",
         SiteCases2026::ampersand,
         QStringLiteral("\t<th>代表者の氏名<br>([]内は旧姓)</th>"),
         {QStringLiteral("\t<td><p class=\"phonetic\">ﾐﾎﾝ　ｲﾁﾛｳ</p>見本　一郎</td>")}},
        {"StaffCount",
         SiteCases2026::ampersand,
         QStringLiteral("\t<th>総従事者数</th>"),
         {QStringLiteral("\t<td>16<span class=\"phonetic\">人</span></td>")}},
        {"TradeNameWithAngleBrackets",
         SiteCases2026::angleBrackets,
         QStringLiteral("\t<th>商号又は名称</th>"),
         {QStringLiteral("\t<td><p class=\"phonetic\">ｶﾌﾞｼｷｶﾞｲｼﾔ　ﾐﾗｲｼﾞﾕｳﾀｸ</p>株式会社　&lt;ミライ&gt;住宅</td>")}},
        {"AddressLabelWithABreak",
         SiteCases2026::angleBrackets,
         QStringLiteral("\t<th>主たる事務所の<br />所在地</th>"),
         {QStringLiteral("\t<td>福岡県福岡市中央区天神３－３－３&nbsp;天神見本ビル５階</td>")}},
        {"TelephoneLabelWithAStyle",
         SiteCases2026::angleBrackets,
         QStringLiteral("\t<th style=\"width : 100px;\">電話番号</th>"),
         {QStringLiteral("\t<td>092-000-0031</td>")}},
        {"AssociationOverThreeLines",
         SiteCases2026::angleBrackets,
         QStringLiteral("\t<th style=\"width : 180px;\">加入している<br />宅地建物取引業保証協会</th>"),
         {QStringLiteral("\t<td style=\"width : 290px;\">"), QStringLiteral("\t\t（公社）不動産保証協会"),
          QStringLiteral("\t</td>")}},
        {"MinistersLicenceNumber",
         SiteCases2026::minister,
         QStringLiteral("\t<th>免許証番号</th>"),
         {QStringLiteral("\t<td>国土交通大臣免許　(2)第000301号</td>")}},
        {"SideBusinessList",
         SiteCases2026::fullLists,
         QStringLiteral("\t<td class=\"title\">兼業</td>"),
         {QStringLiteral("</tr>"), QStringLiteral("<tr>"), QStringLiteral("\t<td class=\"head\">兼業の種類</td>"),
          QStringLiteral("</tr>"), QStringLiteral("<tr>"), QStringLiteral("\t<td>建設業</td>")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto overview = get("tkGaiyo.do", c.key);
        ASSERT_TRUE(overview);
        const QStringList lines = linesOf(overview);
        const qsizetype at = lines.indexOf(c.label);
        ASSERT_GE(at, 0);
        // Comparing a run of lines also fixes how a value is spread over them: the association
        // takes three lines, its cell opening, its text and its closing.
        EXPECT_EQ(lines.mid(at + 1, c.next.size()), c.next);
        for (const char *table : {"re_summ", "re_summ_2", "re_summ6", "re_summ7", "re_stan"})
            EXPECT_TRUE(lines.contains(QStringLiteral("<table class=\"%1\">").arg(QLatin1String(table))));
    }

    // Gaiji go out as their two bytes of CP932's user-defined area.
    const auto gaiji = get("tkGaiyo.do", SiteCases2026::gaiji);
    ASSERT_TRUE(gaiji);
    // Searched in the raw bytes, because decoding would turn the pair into a private-use character
    // and hide how it was sent. F0 40 is the first code of the user-defined area and F9 FC below
    // is the last, so both ends are covered.
    EXPECT_NE(
        gaiji->body.find("<p class=\"phonetic\">" + toAnsi(QStringLiteral("ﾖｼﾀﾞﾎｰﾑ")).toStdString() + "</p>\xF0\x40"),
        std::string::npos);
    EXPECT_NE(gaiji->body.find("</p>\xF9\xFC"), std::string::npos);

    // Office pages keep their rows' first six lines; the columns of 2025 follow.
    const QStringList office = linesOf(get("tkJimusyo.do", SiteCases2026::ampersand));
    const qsizetype row = office.indexOf(QStringLiteral("<th class=\"no\">2</th>"));
    ASSERT_GE(row, 0);
    // Seven lines: the six that the earlier markup has as well, from the office name to the
    // telephone number and the name after it, and then the staff count as the first of the further
    // columns.
    EXPECT_EQ(office.mid(row + 1, 7),
              (QStringList{QStringLiteral("<td>天神&amp;博多営業所</td>"), QStringLiteral("<td>従たる事務所</td>"),
                           QStringLiteral("<td>平成15年10月01日</td>"),
                           QStringLiteral("<td>〒812-0011<br>福岡県福岡市博多区博多駅前２－１－１</td>"),
                           QStringLiteral("<td>092-000-0012</td>"), QStringLiteral("<td>見本　二郎</td>"),
                           QStringLiteral("<td>2人</td>")}));
    EXPECT_TRUE(office.contains(QStringLiteral("<th>政令使用人</th>")));
}

// Looks for each gaiji together with the text around it, so that a match proves the right
// character in the right cell and not just somewhere on the page.
TEST_F(SiteTest, GaijiGoOutAsTheirTwoBytesOnEveryPage)
{
    namespace Gaiji = SiteCasesGaiji;
    const QList<SiteHit> hits = server->data().hitsIn(Gaiji::prefecture);
    EXPECT_EQ(hits.size(), 7);
    const auto sj = [](const QString &text) { return toAnsi(text); };
    // The second byte of a pair can be an ASCII character by itself, as 5C is the backslash and 4E
    // the letter N. The pairs are therefore compared as whole byte strings, without decoding.
    const QByteArray tsukaF5F4 = "\xF5\xF4", tsukaF65C = "\xF6\x5C", tsujiF74E = "\xF7\x4E", yoshiF041 = "\xF0\x41",
                     undecidedF2A0 = "\xF2\xA0", ordinaryTsuka = "\x92\xCB";
    enum Page { List, Office, Overview };
    struct Case
    {
        const char *name;
        QString key;
        Page page;
        QByteArray shown;
        // A spelling that must not appear on the page, for the broker whose list and detail pages
        // write the same character differently. Left empty, it is not checked.
        QByteArray absent = {};
    };
    const Case cases[] = {
        {"TsukaInAListedName", Gaiji::tsuka, List,
         sj(QStringLiteral("大")) + tsukaF5F4 + sj(QStringLiteral("不動産株式会社</a></td>"))},
        {"TsukaInAListedAddress", Gaiji::tsuka, List,
         sj(QStringLiteral("長崎県長崎市石")) + tsukaF65C + sj(QStringLiteral("町１－２－３</td>"))},
        {"TsukaInAnOfficeAddress", Gaiji::tsuka, Office, sj(QStringLiteral("<br>長崎県長崎市石")) + tsukaF65C},
        {"TsukaInAnOverviewName", Gaiji::tsuka, Overview,
         sj(QStringLiteral("ｵｵﾂｶﾌﾄﾞｳｻﾝ</p>大")) + tsukaF5F4 + sj(QStringLiteral("不動産株式会社</td>"))},
        {"TsujiInAListedOffice", Gaiji::tsuji, List, "\">" + tsujiF74E + sj(QStringLiteral("町営業所</td>"))},
        {"TsujiInAListedRepresentative", Gaiji::tsuji, List, "\">" + tsujiF74E + sj(QStringLiteral("　健一</td>"))},
        {"TsujiInAnOfficeRow", Gaiji::tsuji, Office, "<td>" + tsujiF74E + sj(QStringLiteral("　次郎</td>"))},
        {"TsujiInAnOverviewRepresentative", Gaiji::tsuji, Overview,
         sj(QStringLiteral("ﾂｼﾞ　ｹﾝｲﾁ</p>")) + tsujiF74E + sj(QStringLiteral("　健一</td>"))},
        {"YoshiInAListedName", Gaiji::yoshi, List,
         "')\">" + yoshiF041 + sj(QStringLiteral("田ハウジング株式会社</a>"))},
        {"YoshiInAnOverviewRepresentative", Gaiji::yoshi, Overview,
         sj(QStringLiteral("ﾖｼﾀﾞ　ﾊﾅｺ</p>")) + yoshiF041 + sj(QStringLiteral("田　花子</td>"))},
        {"UndecidedInAListedRepresentative", Gaiji::undecided, List,
         "\">" + undecidedF2A0 + sj(QStringLiteral("川　修</td>"))},
        {"UndecidedInAnOfficeAddress", Gaiji::undecided, Office,
         sj(QStringLiteral("長崎県島原市")) + undecidedF2A0 + sj(QStringLiteral("町５－５－５</td>"))},
        {"TwoCodesInAListedName", Gaiji::twoCodes, List,
         "')\">" + tsujiF74E + tsukaF65C + sj(QStringLiteral("建設株式会社</a>"))},
        {"TwoCodesInAnOfficeName", Gaiji::twoCodes, Office, "<p class=\"name\">" + tsujiF74E + tsukaF65C},
        {"TwoCodesInAnOverviewName", Gaiji::twoCodes, Overview,
         sj(QStringLiteral("ﾂｼﾞﾂｶｹﾝｾﾂ</p>")) + tsujiF74E + tsukaF65C},
        // The list has the gaiji, the detail pages the ordinary 塚.
        {"GaijiInTheList", Gaiji::ordinaryOnDetailPages, List,
         "')\">" + tsukaF5F4 + sj(QStringLiteral("本地所株式会社</a>"))},
        {"OrdinaryOnTheOfficePage", Gaiji::ordinaryOnDetailPages, Office, "<p class=\"name\">" + ordinaryTsuka,
         tsukaF65C},
        {"OrdinaryOnTheOverviewPage", Gaiji::ordinaryOnDetailPages, Overview,
         sj(QStringLiteral("ﾂｶﾓﾄ　ﾏｺﾄ</p>")) + ordinaryTsuka, tsukaF5F4},
    };
    const auto list = search("kenCode=42&dispCount=50");
    ASSERT_TRUE(list);
    EXPECT_EQ(keysOn(text(list)), keysOf(hits));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string body;
        if (c.page == List) {
            // The key's rows only.
            const QByteArray link = "js_ShowDetail('" + c.key.toLatin1() + "')";
            const QByteArray page = QByteArray::fromStdString(list->body);
            // Walks from one "<tr>" to the next and gathers the rows that hold the key's link. For
            // the last row next is -1, so mid() takes the rest of the page, and the loop ends as
            // at becomes -1.
            for (qsizetype at = page.indexOf("<tr>"); at >= 0;) {
                const qsizetype next = page.indexOf("<tr>", at + 4);
                const QByteArray row = page.mid(at, next < 0 ? -1 : next - at);
                if (row.contains(link))
                    body += row.toStdString();
                at = next;
            }
            // If no row were found, the text would be empty and the checks for absent characters
            // would pass without having looked at anything.
            ASSERT_FALSE(body.empty());
        } else {
            const auto page = client().Get(std::string(c.page == Office ? "/ZIZORO/tkJimusyo.do" : "/ZIZORO/tkGaiyo.do")
                                           + "?sv_licenseNo=" + c.key.toStdString());
            ASSERT_TRUE(page);
            body = page->body;
        }
        EXPECT_NE(body.find(c.shown.toStdString()), std::string::npos);
        if (!c.absent.isEmpty()) {
            EXPECT_EQ(body.find(c.absent.toStdString()), std::string::npos);
        }
        // Never a character reference in their place.
        EXPECT_EQ(body.find("&#xE"), std::string::npos);
    }
}

// Loads the same overview three times: the first two answers lack the licence number and the third
// has it. The request log must tell the same story.
TEST_F(SiteTest, SpecialCasesComeIncompleteOnTheirFirstLoads)
{
    const std::string path = "/ZIZORO/tkGaiyo.do?sv_licenseNo=" + SiteCases::overviewIncompleteTwice.toStdString();
    // Milliseconds of the steady clock, the same clock as arrivedMs, so that the times noted here
    // and the server's can be compared directly.
    const auto steadyMs = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    const qint64 beforeMs = steadyMs();
    for (int load = 1; load <= 3; ++load) {
        const auto result = client().Get(path);
        ASSERT_TRUE(result);
        EXPECT_EQ(text(result).contains(QStringLiteral("免許証番号")), load == 3) << load;
    }
    const QList<SiteRequest> log = server->requests();
    // Exactly the three loads above, as SetUp() emptied the log. The entries are in the order of
    // arrival, so index 2 is the complete answer.
    ASSERT_EQ(log.size(), 3);
    EXPECT_TRUE(log.at(0).incomplete);
    EXPECT_EQ(log.at(0).licenseKey, SiteCases::overviewIncompleteTwice);
    EXPECT_EQ(log.at(0).query, QStringLiteral("sv_licenseNo=") + SiteCases::overviewIncompleteTwice);
    EXPECT_FALSE(log.at(2).incomplete);
    // Arrival times on the clock that other processes read too.
    EXPECT_GE(log.at(0).arrivedMs, beforeMs);
    EXPECT_LE(log.at(0).arrivedMs, log.at(2).arrivedMs);
    EXPECT_LE(log.at(2).arrivedMs, steadyMs());
}

// Switches the register while a delayed request is still waiting for its answer, and checks that
// the waiting request sees the old list and the later ones the new list.
TEST_F(SiteTest, SwitchedDataIsServedFromTheNextRequest)
{
    const QString aichi = QStringLiteral("23");
    const QStringList before = keysOf(server->data().hitsIn(aichi));
    ASSERT_EQ(before.size(), 120);
    // A request under way when the register changes is answered from the register it arrived under.
    server->setFaultDelayMs(1000);
    FaultMatch secondPage;
    secondPage.page = SitePage::Result;
    secondPage.resultPage = 2;
    // For one request only, so that the later request for page 2 of the new list is not delayed.
    server->setFault(secondPage, Fault::Delay, 1);
    const int requestsBefore = server->requestCount();
    // Runs on a thread of its own, because search() blocks until the answer is there. The future
    // of std::async waits in its destructor, so an ASSERT that returns early does not leave the
    // request running.
    auto underWay = std::async(std::launch::async, [] { return search("kenCode=23&dispCount=50&pageNo=2"); });
    QElapsedTimer clock;
    clock.start();
    // Waits, for 5 seconds at most, until the server has counted the request. If the register were
    // switched before the request arrived, the answer would rightly show 121 hits and the check at
    // the end would fail.
    while (server->requestCount() == requestsBefore && clock.elapsed() < 5000)
        QThread::msleep(5);

    switchData(SiteData(SiteChanges::withLicenceGained(server->data().brokers())));
    QStringList after = keysOf(server->data().hitsIn(aichi));
    ASSERT_EQ(after.size(), 121);
    // gainedLicenceRow counts from 1 like the No. column, hence the - 1 for the index. The row
    // before it belongs to a key that starts with 00, so the new licence comes right after a
    // minister's licence.
    EXPECT_EQ(after.at(SiteChanges::gainedLicenceRow - 1), SiteChanges::gainedLicence);
    EXPECT_EQ(after.at(SiteChanges::gainedLicenceRow - 2).left(2), QStringLiteral("00"));
    // Every hit from there on moved down a row: hit 70 of before is hit 71.
    const auto first = search("kenCode=23&dispCount=50");
    const auto second = search("kenCode=23&dispCount=50&pageNo=2");
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(text(first).contains(QStringLiteral("\n検索結果：121件\n")));
    EXPECT_EQ(keysOn(text(first)), after.mid(0, 50));
    // Page 2 of the new list starts at index 50, which was index 49 before the insertion: the last
    // hit of the old first page has moved over to the second.
    EXPECT_EQ(keysOn(text(second)), before.mid(49, 50));
    EXPECT_EQ(keysOn(text(second)).at(20), before.at(69));
    const auto overview = client().Get("/ZIZORO/tkGaiyo.do?sv_licenseNo=" + SiteChanges::gainedLicence.toStdString());
    ASSERT_TRUE(overview);
    EXPECT_TRUE(text(overview).contains(QStringLiteral("愛知県知事(1)第000001号")));
    after.removeAt(SiteChanges::gainedLicenceRow - 1);
    // Without the new licence the two lists are equal, so the switch added one hit and neither
    // reordered nor dropped others.
    EXPECT_EQ(after, before);

    const auto late = underWay.get();
    ASSERT_TRUE(late);
    EXPECT_TRUE(text(late).contains(QStringLiteral("\n検索結果：120件\n")));
    // The old page 2, hits 51 to 100 of 120, although the register had been switched by the time
    // this answer was sent.
    EXPECT_EQ(keysOn(text(late)), before.mid(50, 50));
}

TEST_F(SiteTest, MonthLaterChangesWhatEachPageShows)
{
    namespace Later = SiteCases2026::MonthLater;
    struct Pages
    {
        QStringList rows;
        QString office;
        QString overview;
    };
    // Loads a broker's rows, office page and overview in one go. It uses EXPECT because the fatal
    // ASSERT macros need a function that returns void.
    const auto pagesOf = [](const QString &key) {
        const auto list = search("kenCode=40&dispCount=50");
        const auto office = client().Get("/ZIZORO/tkJimusyo.do?sv_licenseNo=" + key.toStdString());
        const auto overview = client().Get("/ZIZORO/tkGaiyo.do?sv_licenseNo=" + key.toStdString());
        EXPECT_TRUE(list && office && overview);
        return Pages{rowsOf(text(list), key), text(office), text(overview)};
    };
    struct Case
    {
        const char *name;
        QString key;
        bool rowsChange;
        bool officeChanges;
        bool overviewChanges;
        QString shown = {}; // on every page that changes
    };
    // The three flags differ where a change does not show on each page: a new representative
    // leaves the office page alone, and a new telephone number leaves the list alone.
    const Case cases[] = {
        {"NewTradeName", Later::newTradeName, true, true, true, QStringLiteral("株式会社　博多リアルティ")},
        {"NewRepresentative", Later::newRepresentative, true, false, true, QStringLiteral("試験　七海")},
        {"NewPhone", Later::newPhone, false, true, true, QStringLiteral("092-000-0019")},
        {"GaijiUnchanged", SiteCases2026::gaiji, false, false, false},
        {"AngleBracketsUnchanged", SiteCases2026::angleBrackets, false, false, false},
        // Listed, then not; its pages then fail as for any unknown key.
        {"Gone", Later::gone, true, true, true, QStringLiteral("<div id=\"information_body\">")},
        // Not listed, then listed, its pages served.
        {"NewLicence", Later::newLicence, true, true, true, QStringLiteral("株式会社　玄界灘ハウス")},
    };
    // Filled for all cases before the switch. The loop after it takes the entries off the front,
    // so both loops have to go through the cases in the same order.
    QList<Pages> before;
    for (const Case &c : cases)
        before.append(pagesOf(c.key));
    switchData(SiteData(SiteCases2026::monthLater(server->data().brokers())));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Pages was = before.takeFirst();
        const Pages after = pagesOf(c.key);
        // rowsOf() leaves out the No. cell, so a broker that only moved up or down because another
        // was added or removed counts as unchanged.
        EXPECT_EQ(after.rows != was.rows, c.rowsChange);
        EXPECT_EQ(after.office != was.office, c.officeChanges);
        EXPECT_EQ(after.overview != was.overview, c.overviewChanges);
        // The removed broker does change its rows, but to none at all, so there is no row that
        // could show a text.
        if (c.rowsChange && c.key != Later::gone) {
            EXPECT_FALSE(after.rows.isEmpty());
            for (const QString &row : after.rows)
                EXPECT_TRUE(row.contains(c.shown));
        }
        if (c.officeChanges) {
            EXPECT_TRUE(after.office.contains(c.shown));
        }
        if (c.overviewChanges) {
            EXPECT_TRUE(after.overview.contains(c.shown));
        }
    }
    // Two rows before the representative's change would prove little; it is the list afterwards
    // that has to keep both, each with the new name checked above.
    EXPECT_EQ(pagesOf(Later::newRepresentative).rows.size(), 2);
    EXPECT_TRUE(pagesOf(Later::gone).rows.isEmpty());
    // Still 8 hits: one broker has gone and the new licence stands between angleBrackets and
    // fullLists. The minister's broker and ampersand keep two rows each.
    EXPECT_EQ(keysOf(server->data().hitsIn(SiteCases2026::prefecture)),
              (QStringList{SiteCases2026::minister, SiteCases2026::minister, SiteCases2026::ampersand,
                           SiteCases2026::ampersand, SiteCases2026::gaiji, SiteCases2026::angleBrackets,
                           Later::newLicence, SiteCases2026::fullLists}));
}

TEST(SiteChangesTest, ShareOfHitsChangesWholeBrokersBySeed)
{
    SiteDataOptions options;
    // Leaves only the chain prefecture's brokers, so that its 1000 hits can be counted without
    // generated brokers of other prefectures or the special cases.
    options.brokersByPrefecture.clear();
    options.specialCases = false;
    options.chainPrefectureHits = 1000;
    const QList<SiteBroker> brokers = generateBrokers(options);
    // Counts a broker's offices in the chain prefecture, which is the number of its hits there;
    // offices elsewhere do not count.
    const auto hitsHere = [](const SiteBroker &broker) {
        return std::count_if(broker.offices.cbegin(), broker.offices.cend(),
                             [](const SiteOffice &office) { return office.prefectureCode == SiteChains::prefecture; });
    };
    struct Case
    {
        const char *name;
        double share;
        quint64 seed;
        int hits;
    };
    // The expected hits are the share of 1000, met exactly even though brokers are changed whole:
    // 0.01 gives 10 and 0.5 gives 500.
    const Case cases[] = {
        {"NoShare", 0, 1, 0},        {"OnePercent", 0.01, 1, 10},
        {"TenPercent", 0.1, 1, 100}, {"TenPercentAnotherSeed", 0.1, 2, 100},
        {"Half", 0.5, 7, 500},       {"Whole", 1, 1, 1000},
    };
    QMap<quint64, QStringList> tenPercent;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SiteChanges::ShareChanged changed = SiteChanges::withShareChanged(brokers, SiteChains::prefecture,
                                                                                c.share, c.seed);
        ASSERT_EQ(changed.brokers.size(), brokers.size());
        EXPECT_EQ(changed.hits, c.hits);
        int hits = 0;
        int renamed = 0;
        // Compares by position, which requires that the change keeps the brokers in their order as
        // well as in their number.
        for (int i = 0; i < brokers.size(); ++i) {
            const SiteBroker &was = brokers.at(i);
            const SiteBroker &is = changed.brokers.at(i);
            const bool newName = is.tradeName != was.tradeName;
            const bool newRepresentative = is.representative != was.representative;
            // A name and its reading have to change together, or a page would show a new name
            // under the old reading.
            EXPECT_EQ(is.tradeReading != was.tradeReading, newName) << qPrintable(was.key);
            EXPECT_EQ(is.representativeReading != was.representativeReading, newRepresentative) << qPrintable(was.key);
            EXPECT_FALSE(newName && newRepresentative) << qPrintable(was.key);
            // keys has to name exactly the brokers that differ, neither leaving one out nor naming
            // one that stayed the same.
            EXPECT_EQ(newName || newRepresentative, changed.keys.contains(was.key)) << qPrintable(was.key);
            EXPECT_EQ(is.offices.size(), was.offices.size());
            if (newName || newRepresentative)
                hits += int(hitsHere(was));
            renamed += newName ? 1 : 0;
        }
        // Counted again from the brokers themselves, so that the number reported in changed.hits
        // is not simply believed.
        EXPECT_EQ(hits, c.hits);
        // Both kinds of change, new trade name and new representative, have to occur. This is
        // asked only from 100 hits on, since the 10 hits of the smallest share may belong to too
        // few brokers for both.
        if (c.hits >= 100) {
            EXPECT_GT(renamed, 0);
            EXPECT_LT(renamed, changed.keys.size());
        }
        // The seed alone decides.
        EXPECT_EQ(SiteChanges::withShareChanged(brokers, SiteChains::prefecture, c.share, c.seed).keys, changed.keys);
        if (c.share == 0.1)
            tenPercent.insert(c.seed, changed.keys);
    }
    // The same share with seeds 1 and 2 must pick different brokers, which shows that the seed has
    // an effect.
    EXPECT_NE(tenPercent.value(1), tenPercent.value(2));
}

TEST(SiteDataTest, Markup2026ForAnyPrefectureAsked)
{
    SiteDataOptions options;
    options.brokersByPrefecture.clear();
    options.specialCases = false;
    options.chainPrefectureHits = 60;
    // The fields a browser would post, here handed straight to the renderer, so that no server is
    // needed.
    const SiteResultPage::Form form{{QStringLiteral("kenCode"), "22"}, {QStringLiteral("dispCount"), "50"}};
    struct Case
    {
        const char *name;
        bool markup2026;
    };
    // The order matters: options is shared by the cases and the list of prefectures, once set, is
    // not cleared again, so the earlier markup has to come first.
    const Case cases[] = {
        {"EarlierMarkup", false},
        {"Markup2026", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.markup2026)
            options.markup2026Prefectures = QStringList{SiteChains::prefecture};
        const SiteData data(options);
        const QString list = fromAnsi(SiteResultPage::render(data, form, true));
        EXPECT_EQ(list.contains(QStringLiteral("<tr class=\"trev\">")), c.markup2026);
        EXPECT_EQ(data.hitsIn(SiteChains::prefecture).size(), 60);
        // A hit refers to its broker by index, which is also how the detail pages are asked for.
        // The first hit is enough, as the markup goes by prefecture.
        const int broker = data.hitsIn(SiteChains::prefecture).first().broker;
        EXPECT_EQ(fromAnsi(data.officePage(broker, true)).contains(QStringLiteral("<th>政令使用人</th>")),
                  c.markup2026);
        EXPECT_EQ(fromAnsi(data.overviewPage(broker, true)).contains(QStringLiteral("<table class=\"re_summ_2\">")),
                  c.markup2026);
    }
}

// permore-site: SIGUSR1 switches between the register it started with and the same a month later.
TEST(SiteProgramTest, SignalSwitchesTheRegisterAndBack)
{
    QProcess site;
    // Runs the real program. --plain and --hits 200 give a list of known length, and the share of
    // 0.1 makes 20 changed hits, the number expected in its output below.
    site.start(QStringLiteral(PERMORE_SITE_PROGRAM),
               {QStringLiteral("--layout"), QStringLiteral("design"), QStringLiteral("--plain"),
                QStringLiteral("--hits"), QStringLiteral("200"), QStringLiteral("--markup-2026"), QStringLiteral("22"),
                QStringLiteral("--month-later-share"), QStringLiteral("0.1"), QStringLiteral("--month-later-seed"),
                QStringLiteral("3")});
    ASSERT_TRUE(site.waitForStarted(10000));
    // Returns one line without its line end, or an empty string when nothing arrives for 60
    // seconds. It loops because a read can deliver part of a line.
    const auto nextLine = [&site] {
        while (!site.canReadLine()) {
            if (!site.waitForReadyRead(60000))
                return QString();
        }
        return QString::fromUtf8(site.readLine().trimmed());
    };
    const QString base = nextLine();
    ASSERT_TRUE(base.startsWith(QStringLiteral("http://127.0.0.1:"))) << qPrintable(base);
    // The address has two colons before the port, one after http and one after the host, so
    // section 2 is the port.
    httplib::Client client("127.0.0.1", base.section(QLatin1Char(':'), 2).toInt());
    // The whole list of 静岡県, in the 2026 markup.
    const auto rows = [&client] {
        QStringList all;
        // 200 hits at 50 a page are four pages. A page that fails or comes in the earlier markup
        // makes the result empty, which the size checks below turn into a failure.
        for (int page = 1; page <= 4; ++page) {
            const auto result = client.Post("/ZIZORO/zizoroKensaku.do",
                                            "kenCode=22&dispCount=50&pageNo=" + std::to_string(page),
                                            "application/x-www-form-urlencoded");
            if (!result)
                return QStringList();
            const QString list = fromAnsi(QByteArray::fromStdString(result->body));
            if (!list.contains(QStringLiteral("<tr class=\"trev\">")))
                return QStringList();
            all += rowsOf(list);
        }
        return all;
    };
    const QStringList first = rows();
    ASSERT_EQ(first.size(), 200);

    ASSERT_EQ(::kill(pid_t(site.processId()), SIGUSR1), 0);
    // Reading this line first is what makes the next request dependable: the program prints it
    // after it has switched.
    EXPECT_EQ(nextLine(), QStringLiteral("register: a month later, 20 of 200 hits of 22 changed"));
    const QStringList later = rows();
    ASSERT_EQ(later.size(), 200);
    int changed = 0;
    // Changed brokers keep their places, so rows can be compared index by index. With no licence
    // gained in this prefecture, the 20 differences are the changed hits alone.
    for (int i = 0; i < 200; ++i)
        changed += later.at(i) != first.at(i) ? 1 : 0;
    EXPECT_EQ(changed, 20);

    ASSERT_EQ(::kill(pid_t(site.processId()), SIGUSR1), 0);
    EXPECT_EQ(nextLine(), QStringLiteral("register: as at the start"));
    // Switching back has to restore the rows exactly, not just their number.
    EXPECT_EQ(rows(), first);

    // Sends SIGTERM, which the program takes itself to stop the server. A normal exit with code 0
    // shows that the signal did not simply kill it.
    site.terminate();
    ASSERT_TRUE(site.waitForFinished(30000));
    EXPECT_EQ(site.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(site.exitCode(), 0);
}

// The first licence key whose rows do not follow one another; empty when all do.
QString keySplitUp(const QList<SiteHit> &hits)
{
    // The keys whose run of rows is over. For the rows A A B A, A goes in at the second row, so
    // its return at the fourth is found and A is returned; A A B gives an empty string.
    QSet<QString> ended;
    for (int i = 0; i < hits.size(); ++i) {
        if (ended.contains(hits.at(i).key))
            return hits.at(i).key;
        // A run ends at the last hit or where the next hit has another key. The test for the last
        // index comes first, so that at(i + 1) is not read past the end.
        if (i + 1 == hits.size() || hits.at(i + 1).key != hits.at(i).key)
            ended.insert(hits.at(i).key);
    }
    return {};
}

// Counts a broker's rows in a list of hits; the overload above takes the rows from a served page
// instead.
int rowsOf(const QList<SiteHit> &hits, const QString &key)
{
    int rows = 0;
    for (const SiteHit &hit : hits)
        rows += hit.key == key ? 1 : 0;
    return rows;
}

TEST_F(SiteTest, ChainsFillConsecutiveRowsAcrossThePageBoundary)
{
    const QList<SiteHit> hits = server->data().hitsIn(SiteChains::prefecture);
    ASSERT_EQ(hits.size(), 120);
    EXPECT_EQ(keySplitUp(hits), QString());

    const QStringList first = keysOn(text(search("kenCode=22&dispCount=50")));
    const QStringList second = keysOn(text(search("kenCode=22&dispCount=50&pageNo=2")));
    ASSERT_EQ(first.size(), 50);
    ASSERT_EQ(second.size(), 50);
    // Hit 50 and hit 51 belong to one broker, so a reader that treats each page on its own would
    // see that broker twice. It has at least 10 rows in the whole list.
    EXPECT_EQ(first.last(), second.first());
    EXPECT_GE(rowsOf(hits, first.last()), 10);

    // Each hit's office is on its broker's office page, under a name no other
    // office of the broker has.
    QString key;
    QStringList names;
    for (const SiteHit &hit : hits) {
        // Loads an office page only where the key changes. Since the rows of a broker follow one
        // another, that is once for each broker, and names stays valid for the whole run.
        if (hit.key != key) {
            key = hit.key;
            const auto office = client().Get("/ZIZORO/tkJimusyo.do?sv_licenseNo=" + key.toStdString());
            ASSERT_TRUE(office);
            const QStringList lines = linesOf(office);
            names.clear();
            for (int i = 0; i + 1 < lines.size(); ++i) {
                if (lines.at(i).startsWith(QStringLiteral("<th class=\"no\">"))
                    && lines.at(i + 1).startsWith(QStringLiteral("<td>")))
                    names.append(lines.at(i + 1).chopped(5).mid(4));
            }
            // Counts all the broker's offices, those in other prefectures included, because the
            // office page lists them too while the hits do not.
            EXPECT_EQ(names.size(), server->data().brokers().at(hit.broker).offices.size()) << qPrintable(key);
            // A set drops duplicates, so equal sizes mean that no two offices of the broker share
            // a name. Without that, the name in a hit would not tell which office is meant.
            EXPECT_EQ(QSet<QString>(names.cbegin(), names.cend()).size(), names.size()) << qPrintable(key);
        }
        EXPECT_TRUE(names.contains(hit.officeName)) << qPrintable(key) << ' ' << qPrintable(hit.officeName);
    }
}

TEST(SiteChainsTest, ListsOfAnySizeKeepTheirShape)
{
    SiteDataOptions options;
    options.brokersByPrefecture.clear();
    options.specialCases = false;
    struct Case
    {
        const char *name;
        int size;
    };
    // Sizes that are no multiple of the page size are covered too: 60 and 333 end in a page that
    // is not full.
    const Case cases[] = {
        {"SixtyHits", 60},
        {"ThreeHundredAndThirtyThreeHits", 333},
        {"AThousandHits", 1000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        options.chainPrefectureHits = c.size;
        const SiteData data(generateBrokers(options));
        const QList<SiteHit> hits = data.hitsIn(SiteChains::prefecture);
        ASSERT_EQ(hits.size(), c.size);
        EXPECT_EQ(keySplitUp(hits), QString());
        // Indexes 49 and 50 are the last row of page 1 and the first of page 2 at 50 rows a page.
        // The broker that spans them has to be there for each list size.
        EXPECT_EQ(hits.at(49).key, hits.at(50).key);
        EXPECT_GE(rowsOf(hits, hits.at(49).key), 10);
        // No office where the other prefectures' brokers are.
        for (const SiteBroker &broker : data.brokers()) {
            for (const SiteOffice &office : broker.offices)
                EXPECT_TRUE(office.prefectureCode == SiteChains::prefecture
                            || SiteChains::elsewhere.contains(office.prefectureCode))
                    << qPrintable(broker.key);
        }
    }

    // The share over a list as long as 東京都知事's.
    options.chainPrefectureHits = 27000;
    // Brokers by size class. QMap creates a missing entry as 0, so ++ works for a class met for
    // the first time and value() gives 0 for one never met.
    QMap<SiteChains::Size, int> brokers;
    int hits = 0;
    int total = 0;
    for (const SiteBroker &broker : generateBrokers(options)) {
        int here = 0;
        for (const SiteOffice &office : broker.offices)
            here += office.prefectureCode == SiteChains::prefecture ? 1 : 0;
        ++brokers[SiteChains::sizeOf(here)];
        hits += here;
        ++total;
    }
    EXPECT_EQ(hits, 27000);
    EXPECT_EQ(brokers.value(SiteChains::Size::Other), 0);
    // Parts per thousand of all brokers, compared with the constants of SiteChains. The tolerance
    // of 3, and 1 for the chains, allows for whole brokers and for the exact total of 27000 hits.
    EXPECT_NEAR(1000.0 * brokers.value(SiteChains::Size::One) / total, SiteChains::OnePerMille, 3);
    EXPECT_NEAR(1000.0 * brokers.value(SiteChains::Size::Few) / total, SiteChains::FewPerMille, 3);
    EXPECT_NEAR(1000.0 * brokers.value(SiteChains::Size::Chain) / total, SiteChains::ChainPerMille, 1);
}

TEST_F(SiteTest, ListensOnLoopbackOnly)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    // The kernel writes ports as four upper-case hexadecimal digits: port 8080 appears as 1F90.
    const QString port = QStringLiteral("%1").arg(server->port(), 4, 16, QLatin1Char('0')).toUpper();
    QStringList listening;
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QStringList columns = QString::fromLatin1(line).simplified().split(QLatin1Char(' '));
        // Columns: slot, local address:port, remote address:port, state (0A: listening).
        if (columns.size() > 3 && columns.at(3) == QLatin1String("0A")
            && columns.at(1).endsWith(QLatin1Char(':') + port))
            listening.append(columns.at(1));
    }
    EXPECT_EQ(listening, QStringList{QStringLiteral("0100007F:") + port});
    QFile table6(QStringLiteral("/proc/net/tcp6"));
    // The file is missing on a system without IPv6, and then there is nothing to check. Otherwise
    // the port must not appear as a local port followed by a remote address that starts with
    // zeros, as a listening socket has it.
    if (table6.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(
            QString::fromLatin1(table6.readAll()).contains(QLatin1Char(':') + port + QLatin1String(" 00000000")));
    }
}

} // namespace
