#include "ScriptedBrowser.h"
#include "crawl/CrawlPages.h"
#include "crawl/TodaysRegister.h"
#include "support/EnvironmentGuard.h"

#include "check/SiteCheck.h"
#include "crawl/SearchPageDriver.h"
#include "extract/SiteAddresses.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString Capture = u"encodeURI(document.documentElement.outerHTML)"_s;

// A failed load in place of a page.
const QString LoadFails = u"!"_s;

const QString SystemError = u"<html lang=\"ja\">\n<body>\n<div id=\"information\">\n<div "
                            u"id=\"information_body\">システムエラーが発生しました</div>\n</div>\n</body>\n</html>"_s;

// A check of 東京都 against scripted browsers, the site played by the test.
class SiteCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        check.setPauseMs(0);
    }

    // The browser's navigation ends with the page (LoadFails: with a failed
    // load), and the page's capture comes back when it was asked for.
    void serve(ScriptedBrowser &browser, const QString &html)
    {
        if (html == LoadFails) {
            browser.completeNavigation(true);
            return;
        }
        const qsizetype before = browser.scripts.size();
        browser.completeNavigation();
        ASSERT_EQ(browser.scripts.mid(before), QStringList{Capture});
        browser.deliverScriptResult(ScriptedBrowser::captureOf(html));
    }

    // The pages of the check in order: the search page and the result list
    // in browser 1, then each hit's office and overview pages in browser 2.
    void serveAll(const QStringList &browser1Pages, const QStringList &browser2Pages)
    {
        check.start(12, u"東京都"_s);
        for (const QString &page : browser1Pages)
            serve(browser1, page);
        for (const QString &page : browser2Pages)
            serve(browser2, page);
    }

    QStringList savedFiles() const { return QDir(folder.path()).entryList(QDir::Files, QDir::Name); }

    // The lines of the printed block of page n, its header included.
    QStringList block(int n) const
    {
        const QString header = u"[%1] "_s.arg(n);
        QStringList lines;
        bool in = false;
        for (const QString &line : printed.split(u'\n')) {
            if (line.startsWith(u'['))
                in = line.startsWith(header);
            if (in && !line.isEmpty())
                lines << line;
        }
        return lines;
    }

    // The design's site, whose broker pages have the key in their address,
    // 50 hits a page.
    EnvironmentGuard layout{"PERMORE_SITE_LAYOUT", "design"};
    EnvironmentGuard pageSize{"PERMORE_LIST_PAGE_SIZE", "50"};
    QTemporaryDir folder;
    ScriptedBrowser browser1;
    ScriptedBrowser browser2;
    QString printed;
    QTextStream out{&printed};
    SiteCheck check{browser1, browser2, out, folder.path()};
    const SiteAddresses site = SiteAddresses::configured();
};

QStringList designPages()
{
    return {CrawlPages::searchPage(), CrawlPages::resultPage()};
}

QStringList designDetailPages()
{
    return {CrawlPages::officePage(u"本店"_s), CrawlPages::overviewPage(true), CrawlPages::officePage(u"本店"_s),
            CrawlPages::overviewPage(true)};
}

TEST_F(SiteCheckTest, EveryPageAsExpected)
{
    serveAll(designPages(), designDetailPages());

    ASSERT_TRUE(check.isFinished());
    EXPECT_EQ(check.outcome(), CheckOutcome::AsExpected);
    // The search is filled as a run fills it, for 東京都, and sent by its button.
    EXPECT_TRUE(browser1.scripts.contains(u"document.getElementById('kenCode').value='13'"_s));
    EXPECT_TRUE(browser1.scripts.contains(searchButtonScript()));
    EXPECT_EQ(browser1.navigations, QStringList{site.searchPage()});
    EXPECT_EQ(browser2.navigations,
              (QStringList{site.officePage(u"13012345"_s), site.overviewPage(u"13012345"_s),
                           site.officePage(u"13054321"_s), site.overviewPage(u"13054321"_s)}));
    EXPECT_EQ(savedFiles(),
              (QStringList{u"01_検索ページ.txt"_s, u"02_検索結果.txt"_s, u"03_1件目_事務所.txt"_s,
                           u"04_1件目_概要.txt"_s, u"05_2件目_事務所.txt"_s, u"06_2件目_概要.txt"_s}));

    EXPECT_EQ(block(2),
              (QStringList{
                  u"[2] 検索結果 1ページ目 / result list, page 1"_s,
                  u"アドレス / address: "_s + site.searchPage() + u"（検索ボタン / the search button）"_s,
                  u"種類 / kind: 検索結果の一覧 / result list"_s,
                  u"画面の形 / layout: 設計時の画面 / the design's layout"_s,
                  u"検索結果 / hits: 2件、1ページ（このページに2件） / hits 2, pages 1, on this page 2"_s,
                  u"1件目の行 / the first hit's row: 業者 / broker: 13012345（本店）"_s,
                  u"  読めた項目 / read: 業者ID、免許行政庁、事業所名"_s,
                  u"  空の項目 / empty: なし / none"_s,
                  u"控え / saved as: "_s + folder.filePath(u"02_検索結果.txt"_s),
                  u"判定 / verdict: 想定どおり / as expected"_s,
              }));
    EXPECT_TRUE(block(3).contains(u"事業所「本店」が見つかりました / the hit's office is listed"_s));
    EXPECT_EQ(block(4),
              (QStringList{
                  u"[4] 1件目の概要ページ / overview page of hit 1"_s,
                  u"アドレス / address: "_s + site.overviewPage(u"13012345"_s),
                  u"種類 / kind: 業者の概要ページ / overview page"_s,
                  u"画面の形 / layout: 設計時の画面 / the design's layout"_s,
                  u"業者 / broker: 13012345（本店）"_s,
                  u"行の項目 / the row's columns:"_s,
                  u"  読めた項目 / read: 業者ID、免許番号、商号名、商号名読み、事業所名、事業所設置年月日、"
                  u"事業所郵便番号、事業所住所、電話番号、詳細ページURL"_s,
                  u"  空の項目 / empty: 免許有効期間、区分、初回免許年月日、代表者名、代表者名読み、"
                  u"加入宅建保証協会、資本金、兼業、所属団体"_s,
                  u"控え / saved as: "_s + folder.filePath(u"04_1件目_概要.txt"_s),
                  u"判定 / verdict: 想定どおり / as expected"_s,
              }));
    EXPECT_TRUE(
        printed.endsWith(u"結果 / result: 0 すべてのページを想定どおりに読めました / every page read as expected\n"_s));
}

TEST_F(SiteCheckTest, TodaysLayoutIsToldByTheList)
{
    const TodaysRegister today = TodaysRegister::numbered(4);
    QStringList details;
    for (int n = 0; n < CheckedHits; ++n)
        details << TodaysRegister::officePage(today.brokers.at(n)) << TodaysRegister::overviewPage(today.brokers.at(n));
    serveAll({CrawlPages::searchPage(), today.resultPage(1)}, details);

    EXPECT_EQ(check.outcome(), CheckOutcome::AsExpected);
    // Only the first three hits of the list are read.
    EXPECT_EQ(browser2.navigations.size(), 2 * CheckedHits);
    EXPECT_TRUE(block(2).contains(
        u"画面の形 / layout: 2026年の画面（免許番号の欄に title=\"licenseNo\"） / the 2026 layout"_s));
    EXPECT_TRUE(
        block(2).contains(u"  読めた項目 / read: 業者ID、免許行政庁、事業所名、免許番号、商号名、代表者名、所在地"_s))
        << printed.toStdString();
}

// A page a run would not read: the check says which. The road asks for it
// again as in a run: a broker's page that comes right on the reload is read,
// the check goes on, and the page is judged by that load (0). A page that
// never reads ends the check with 1.
TEST_F(SiteCheckTest, ChangedPage)
{
    struct Case
    {
        const char *name;
        QStringList browser1Pages;
        QStringList browser2Pages;
        int blockNotAsExpected;
        QString saying;
        int notAsExpected; // pages told not as expected
        CheckOutcome outcome;
    };
    const QString unknownOfficeLayout =
        u"<html lang=\"ja\">\n<body>\n<table>\n<tr><th>1</th><td>本店</td><td>主たる事務所"
        u"</td><td>平成10年4月1日</td></tr>\n</table>\n</body>\n</html>"_s;
    QString withoutLicenceLabel = CrawlPages::overviewPage(true);
    withoutLicenceLabel.replace(u"免許証番号"_s, u"許可番号"_s);
    QStringList officeAnswersForm = designDetailPages();
    officeAnswersForm.insert(0, CrawlPages::searchPage());
    QStringList officeOfUnknownLayout = designDetailPages();
    officeOfUnknownLayout.insert(2, unknownOfficeLayout);
    QStringList overviewWithoutLabel = designDetailPages();
    overviewWithoutLabel.insert(3, withoutLicenceLabel);
    const QString officePage = CrawlPages::officePage(u"本店"_s);
    const Case cases[] = {
        {"OfficePageAnswersTheSearchForm", designPages(), officeAnswersForm, 3,
         u"種類 / kind: 検索フォーム / search form"_s, 1, CheckOutcome::AsExpected},
        {"OfficePageOfAnUnknownLayout", designPages(), officeOfUnknownLayout, 5,
         u"事業所「本店」は見つかりません / the hit's office is not listed"_s, 1, CheckOutcome::AsExpected},
        {"OverviewPageWithoutTheLicenceLabel", designPages(), overviewWithoutLabel, 6,
         u"免許番号が読めません / no licence number"_s, 1, CheckOutcome::AsExpected},
        {"ResultListWithoutHits",
         {CrawlPages::searchPage(), CrawlPages::resultList(1, 0, 0, 0, 1)},
         {},
         2,
         u"種類 / kind: 該当なしの回答 / nothing matched"_s,
         1,
         CheckOutcome::NotAsExpected},
        // Through its two reloads, as a run reads it, and then the end.
        {"SearchPageWithoutTheForm",
         {officePage, officePage, officePage},
         {},
         1,
         u"種類 / kind: 業者の事務所ページ / office page"_s,
         3,
         CheckOutcome::NotAsExpected},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedBrowser b1;
        ScriptedBrowser b2;
        QString text;
        QTextStream stream(&text);
        QTemporaryDir dir;
        SiteCheck changed(b1, b2, stream, dir.path());
        changed.setPauseMs(0);
        changed.start(12, u"東京都"_s);
        for (const QString &page : c.browser1Pages) {
            b1.completeNavigation();
            b1.deliverScriptResult(ScriptedBrowser::captureOf(page));
        }
        for (const QString &page : c.browser2Pages) {
            b2.completeNavigation();
            b2.deliverScriptResult(ScriptedBrowser::captureOf(page));
        }
        ASSERT_TRUE(changed.isFinished());
        EXPECT_EQ(changed.outcome(), c.outcome);
        // Every page that came was read and saved, the changed one among them.
        EXPECT_EQ(b2.navigations.size(), c.browser2Pages.size());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), c.browser1Pages.size() + c.browser2Pages.size());
        const QString notAsExpected = u"判定 / verdict: 想定と違います / not as expected"_s;
        EXPECT_EQ(text.count(notAsExpected), c.notAsExpected) << text.toStdString();
        const QString header = u"[%1] "_s.arg(c.blockNotAsExpected);
        const qsizetype from = text.indexOf(header);
        ASSERT_GE(from, 0);
        const QString changedBlock = text.mid(from, text.indexOf(notAsExpected, from) - from);
        EXPECT_TRUE(changedBlock.contains(c.saying)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"結果 / result: %1 "_s.arg(int(c.outcome))));
    }
}

// A page that does not come is asked for twice more, as a run asks; then the
// site is out of reach.
TEST_F(SiteCheckTest, SiteUnreachable)
{
    struct Case
    {
        const char *name;
        QStringList browser1Pages;
        QStringList browser2Pages;
    };
    const Case cases[] = {
        {"SearchPageLoadFails", {LoadFails, LoadFails, LoadFails}, {}},
        // The result list is asked for again from the search page.
        {"ResultListLoadFails",
         {CrawlPages::searchPage(), LoadFails, CrawlPages::searchPage(), LoadFails, CrawlPages::searchPage(),
          LoadFails},
         {}},
        {"OverviewPageIsTheSiteFailing",
         designPages(),
         {CrawlPages::officePage(u"本店"_s), SystemError, SystemError, SystemError}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedBrowser b1;
        ScriptedBrowser b2;
        QString text;
        QTextStream stream(&text);
        SiteCheck unreachable(b1, b2, stream, QString());
        unreachable.setPauseMs(0);
        unreachable.start(12, u"東京都"_s);
        for (const QString &page : c.browser1Pages) {
            b1.completeNavigation(page == LoadFails);
            if (page != LoadFails)
                b1.deliverScriptResult(ScriptedBrowser::captureOf(page));
        }
        for (const QString &page : c.browser2Pages) {
            b2.completeNavigation();
            b2.deliverScriptResult(ScriptedBrowser::captureOf(page));
        }
        ASSERT_TRUE(unreachable.isFinished());
        EXPECT_EQ(unreachable.outcome(), CheckOutcome::SiteUnreachable);
        EXPECT_EQ(text.count(u"もう一度読み込みます"_s), 2) << text.toStdString();
        EXPECT_TRUE(text.endsWith(u"結果 / result: 4 サイトにアクセスできません / the site cannot be reached\n"_s));
    }
}

TEST_F(SiteCheckTest, PageThatComesOnAReloadIsRead)
{
    serveAll({CrawlPages::searchPage(), LoadFails, CrawlPages::searchPage(), CrawlPages::resultPage()},
             {LoadFails, CrawlPages::officePage(u"本店"_s), SystemError, CrawlPages::overviewPage(true),
              CrawlPages::officePage(u"本店"_s), CrawlPages::overviewPage(true)});

    EXPECT_EQ(check.outcome(), CheckOutcome::AsExpected) << printed.toStdString();
    EXPECT_EQ(browser1.navigations, (QStringList{site.searchPage(), site.searchPage()}));
    // The failure page is kept and told, and the page asked for again.
    EXPECT_TRUE(block(5).contains(u"判定 / verdict: サイトの不調 / the site failing"_s)) << printed.toStdString();
    EXPECT_EQ(browser2.navigations.mid(2, 3),
              (QStringList{site.overviewPage(u"13012345"_s), site.overviewPage(u"13012345"_s),
                           site.officePage(u"13054321"_s)}));
    EXPECT_EQ(savedFiles().size(), 8);
}

// A page is judged by its last load: a notice in place of a broker's page
// that reads on its reload is as a run reads it, and the report still
// shows the first load as it came.
TEST_F(SiteCheckTest, APageThatReadsOnItsReloadIsAsExpected)
{
    const QString notice =
        u"<html lang=\"ja\">\n<body>\n<p>ただいまアクセスが集中しております。</p>\n</body>\n</html>"_s;
    serveAll(designPages(),
             {CrawlPages::officePage(u"本店"_s), notice, CrawlPages::overviewPage(true),
              CrawlPages::officePage(u"本店"_s), CrawlPages::overviewPage(true)});

    EXPECT_EQ(check.outcome(), CheckOutcome::AsExpected) << printed.toStdString();
    EXPECT_TRUE(block(4).contains(u"判定 / verdict: 想定と違います / not as expected"_s)) << printed.toStdString();
    EXPECT_TRUE(block(5).contains(u"判定 / verdict: 想定どおり / as expected"_s)) << printed.toStdString();
    EXPECT_TRUE(printed.contains(u"結果 / result: 0 "_s));
}

// The live site: its folder, and its broker pages posted with the list's
// form, are named in the report.
TEST_F(SiteCheckTest, TheReportNamesTheFolderAndHowBrokerPagesAreAskedFor)
{
    layout.set("live");
    ScriptedBrowser b1;
    ScriptedBrowser b2;
    QString text;
    QTextStream stream(&text);
    SiteCheck live(b1, b2, stream, QString());
    live.setPauseMs(0);
    live.start(12, u"東京都"_s);
    for (const QString &page : designPages()) {
        b1.completeNavigation();
        b1.deliverScriptResult(ScriptedBrowser::captureOf(page));
    }
    for (const QString &page : designDetailPages()) {
        b2.completeNavigation();
        b2.deliverScriptResult(ScriptedBrowser::captureOf(page));
    }
    ASSERT_TRUE(live.isFinished());
    EXPECT_EQ(live.outcome(), CheckOutcome::AsExpected) << text.toStdString();
    EXPECT_TRUE(text.contains(u"ページのフォルダ / folder of the pages: /TAKKEN\n"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"業者のページの求め方 / a broker's pages asked for: POST"_s));
    EXPECT_TRUE(text.contains(
        u"アドレス / address: https://etsuran2.mlit.go.jp/TAKKEN/tkGaiyo.do（POST sv_licenseNo=13012345）"_s))
        << text.toStdString();
    ASSERT_EQ(b2.posts.size(), 4);
    EXPECT_TRUE(b2.posts.first().second.contains("sv_licenseNo=13012345"));
}

TEST_F(SiteCheckTest, PageTimeOutCountsAsALoadThatFailed)
{
    EnvironmentGuard timeout("PERMORE_PAGE_TIMEOUT_MS", "20");
    check.start(12, u"東京都"_s);
    QElapsedTimer clock;
    clock.start();
    while (!check.isFinished() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    ASSERT_TRUE(check.isFinished());
    EXPECT_EQ(check.outcome(), CheckOutcome::SiteUnreachable);
    EXPECT_EQ(browser1.navigations.size(), 3);
    // Each request given up is stopped; the end stops both browsers.
    EXPECT_EQ(browser1.stops, 4);
}

} // namespace
