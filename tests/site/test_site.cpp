#include "SiteCases.h"
#include "SiteServer.h"
#include "platform/AnsiCodePage.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <httplib.h>

namespace {

class SiteTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        server = new SiteServer;
        ASSERT_TRUE(server->start());
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        server->clearFaults();
        server->clearRequests();
        server->resetLoadCounts();
    }

    static httplib::Client client()
    {
        httplib::Client c("127.0.0.1", server->port());
        c.set_read_timeout(5, 0);
        return c;
    }
    static httplib::Result search(const QByteArray &form)
    {
        return client().Post("/ZIZORO/zizoroKensaku.do", form.toStdString(), "application/x-www-form-urlencoded");
    }
    static QString text(const httplib::Result &result) { return fromAnsi(QByteArray::fromStdString(result->body)); }
    static QStringList keysOn(const QString &page)
    {
        QStringList keys;
        static const QRegularExpression link(QStringLiteral("js_ShowDetail\\('(\\d+)'\\)"));
        for (auto it = link.globalMatch(page); it.hasNext();)
            keys.append(it.next().captured(1));
        return keys;
    }
    static QStringList keysOf(const QList<SiteHit> &hits)
    {
        QStringList keys;
        for (const SiteHit &hit : hits)
            keys.append(hit.key);
        return keys;
    }

    static SiteServer *server;
};

SiteServer *SiteTest::server = nullptr;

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
    const QStringList images = page.split(QStringLiteral("<img"));
    ASSERT_GT(images.size(), 14);
    for (int i = 1; i <= 14; ++i)
        EXPECT_EQ(images.at(i).section(QLatin1Char('>'), 0, 0).contains(QStringLiteral("onclick=\"js_Search()\"")), i == 14);
}

TEST_F(SiteTest, PostedNameFiltersInCp932)
{
    struct Case
    {
        QByteArray form;
        QStringList keys;
    };
    const QByteArray tokyo = "&kenCode=13&dispCount=50";
    const Case cases[] = {
        {"rdoSelectName=kanji&comNameKanjiOnly=" + toAnsi(QStringLiteral("ツイン")).toPercentEncoding() + tokyo,
         {SiteCases::listedTwice, SiteCases::listedTwice}},
        // How the browser posts a character the page's charset lacks: ♡ as &#9825;.
        {"rdoSelectName=kanji&comNameKanjiOnly=%26%239825%3B" + tokyo, {SiteCases::outsideCp932}},
        {"rdoSelectName=kana&comNameKanaOnly=" + toAnsi(QStringLiteral("ドリームズ")).toPercentEncoding() + tokyo,
         {SiteCases::apostrophe}},
        // The kanji field counts only when its radio button is chosen.
        {"rdoSelectName=kana&comNameKanjiOnly=" + toAnsi(QStringLiteral("ツイン")).toPercentEncoding() + tokyo,
         keysOf(server->data().hitsIn(QStringLiteral("13")))},
        {"rdoSelectName=kanji&comNameKanjiOnly=" + toAnsi(QStringLiteral("該当なし")).toPercentEncoding() + tokyo, {}},
    };
    for (const Case &c : cases) {
        const auto result = search(c.form);
        ASSERT_TRUE(result);
        const QString page = text(result);
        EXPECT_EQ(keysOn(page), c.keys) << c.form.constData();
        EXPECT_TRUE(page.contains(QStringLiteral("\n検索結果：%1件\n").arg(c.keys.size()))) << c.form.constData();
    }
    const SiteRequest first = server->requests().first();
    EXPECT_EQ(first.page, SitePage::Result);
    EXPECT_EQ(first.field(QStringLiteral("comNameKanjiOnly")), QStringLiteral("ツイン"));
    EXPECT_EQ(first.field(QStringLiteral("kenCode")), QStringLiteral("13"));
}

TEST_F(SiteTest, PagesOfFiftyWithSelectors)
{
    const QStringList keys = keysOf(server->data().hitsIn(QStringLiteral("23")));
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
    EXPECT_EQ(page.count(QStringLiteral("<option value=\"3\" selected>3/3</option>")), 2);
    // The page's own form searches again with the same conditions.
    EXPECT_TRUE(page.contains(QStringLiteral("<input type=\"hidden\" name=\"kenCode\" value=\"23\">")));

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
    const qsizetype row = officeLines.indexOf(QStringLiteral("<th class=\"no\">1</th>"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(officeLines.at(row + 1), QStringLiteral("<td>本店</td>"));
    EXPECT_EQ(officeLines.at(row + 4), QStringLiteral("<td>〒１６０－００２２<br>東京都新宿区新宿１２－３４―５６　新宿第一ビル　１０階</td>"));

    const auto overview = client().Get("/ZIZORO/tkGaiyo.do?sv_licenseNo=" + SiteCases::outsideCp932.toStdString());
    ASSERT_TRUE(overview);
    // Characters outside CP932 arrive as character references.
    EXPECT_TRUE(overview->body.find("&#x20BB7;") != std::string::npos);
    const QStringList lines = text(overview).split(QLatin1Char('\n'));
    const qsizetype name = lines.indexOf(QStringLiteral("<th class=\"w20\">商号又は名称</th>"));
    ASSERT_GE(name, 0);
    EXPECT_EQ(lines.at(name + 1),
              QStringLiteral("<td><p class=\"phonetic\">ヨシダハートホーム</p>&#x20BB7;田ハート&#x2661;ホーム株式会社</td>"));
    const qsizetype guarantee = lines.indexOf(QStringLiteral("<th class=\"w20\">加入している宅地建物取引業保証協会</th>"));
    ASSERT_GE(guarantee, 0);
    const QString association = lines.at(guarantee + 2);
    EXPECT_TRUE(association.startsWith(QLatin1Char('\t')) && association.trimmed().startsWith(QStringLiteral("（公社）")))
        << qPrintable(association);

    const auto unknown = client().Get("/ZIZORO/tkGaiyo.do?sv_licenseNo=99999999");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 200);
    EXPECT_TRUE(text(unknown).contains(QStringLiteral("システムエラーが発生しました")));
}

TEST_F(SiteTest, FaultsHitTheMatchingRequestsOnly)
{
    struct Case
    {
        Fault fault;
        int status;           // 0: no answer reaches the client
        bool errorPage;
        bool complete;
    };
    const Case cases[] = {
        {Fault::Http500, 500, false, false},  {Fault::Http503, 503, false, false},
        {Fault::ErrorPage, 200, true, false}, {Fault::Incomplete, 200, false, false},
        {Fault::Truncated, 0, false, false},  {Fault::Dropped, 0, false, false},
        {Fault::Delay, 0, false, false},
    };
    server->setFaultDelayMs(3000);
    const std::string path = "/ZIZORO/tkGaiyo.do?sv_licenseNo=" + SiteCases::emptyLists.toStdString();
    for (const Case &c : cases) {
        server->clearFaults();
        FaultMatch match;
        match.page = SitePage::Overview;
        match.licenseKey = SiteCases::emptyLists;
        server->setFault(match, c.fault, 1);
        auto faulty = client();
        faulty.set_read_timeout(0, 300000);
        const auto first = faulty.Get(path);
        if (c.status == 0) {
            EXPECT_FALSE(first) << faultName(c.fault);
        } else {
            ASSERT_TRUE(first) << faultName(c.fault);
            EXPECT_EQ(first->status, c.status) << faultName(c.fault);
            EXPECT_EQ(text(first).contains(QStringLiteral("システムエラーが発生しました")), c.errorPage);
            EXPECT_EQ(text(first).contains(QStringLiteral("免許証番号")), c.complete);
        }
        // The fault was set for one request: the next one is answered in full.
        const auto second = client().Get(path);
        ASSERT_TRUE(second) << faultName(c.fault);
        EXPECT_EQ(second->status, 200);
        EXPECT_TRUE(text(second).contains(QStringLiteral("免許証番号"))) << faultName(c.fault);
        EXPECT_EQ(server->requests().at(server->requests().size() - 2).fault, c.fault);
    }
}

TEST_F(SiteTest, SpecialCasesComeIncompleteOnTheirFirstLoads)
{
    const std::string path = "/ZIZORO/tkGaiyo.do?sv_licenseNo=" + SiteCases::overviewIncompleteTwice.toStdString();
    for (int load = 1; load <= 3; ++load) {
        const auto result = client().Get(path);
        ASSERT_TRUE(result);
        EXPECT_EQ(text(result).contains(QStringLiteral("免許証番号")), load == 3) << load;
    }
    const QList<SiteRequest> log = server->requests();
    ASSERT_EQ(log.size(), 3);
    EXPECT_TRUE(log.at(0).incomplete);
    EXPECT_EQ(log.at(0).licenseKey, SiteCases::overviewIncompleteTwice);
    EXPECT_EQ(log.at(0).query, QStringLiteral("sv_licenseNo=") + SiteCases::overviewIncompleteTwice);
    EXPECT_FALSE(log.at(2).incomplete);
}

TEST_F(SiteTest, ListensOnLoopbackOnly)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    const QString port = QStringLiteral("%1").arg(server->port(), 4, 16, QLatin1Char('0')).toUpper();
    QStringList listening;
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QStringList columns = QString::fromLatin1(line).simplified().split(QLatin1Char(' '));
        // Columns: slot, local address:port, remote address:port, state (0A: listening).
        if (columns.size() > 3 && columns.at(3) == QLatin1String("0A") && columns.at(1).endsWith(QLatin1Char(':') + port))
            listening.append(columns.at(1));
    }
    EXPECT_EQ(listening, QStringList{QStringLiteral("0100007F:") + port});
    QFile table6(QStringLiteral("/proc/net/tcp6"));
    if (table6.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(QString::fromLatin1(table6.readAll()).contains(QLatin1Char(':') + port + QLatin1String(" 00000000")));
    }
}

} // namespace
