/*
 * Checks that classifyPage gives each page the kind its own markup shows. The first test covers
 * whole pages, failure pages and mixtures of the two. The second puts the phrases that mark a kind
 * into scripts and comments around sound pages and expects the kind to stay the same. Bodies are
 * put together from shared fragments, and pageOf turns them into the list of lines a CapturedPage
 * is made from.
 */
#include "extract/PageKind.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The body starts and ends on lines of its own, so a fragment's first and last lines are not
// joined to the root tags.
CapturedPage pageOf(const QString &body)
{
    return CapturedPage((u"<html lang=\"ja\">\n<body>\n"_s + body + u"\n</body>\n</html>"_s).split(u'\n'));
}

// One hit in seven cells, each on its own line, with the link to the broker's page in the fourth.
const QString kResultRow = u"<table>\n<tr>\n<td>1</td>\n<td>東京都知事</td>\n<td>(1)第000001号</td>\n"
                           u"<td><a href=\"javascript:js_ShowDetail('13000001')\">見本</a></td>\n<td>代表</td>\n"
                           u"<td>本店</td>\n<td>東京都</td>\n</tr>\n</table>"_s;
const QString kForm = u"<form>\n<select id=\"kenCode\"></select>\n</form>"_s;
// The row number is in a <th> and five <td> lines follow, as in a real office table.
const QString kOfficeRow = u"<table>\n<tr>\n<th>1</th>\n<td>本店</td>\n<td>主たる事務所</td>\n<td>平成1年1月1日</td>\n"
                           u"<td>〒100-0001<br>東京都</td>\n<td>03</td>\n</tr>\n</table>"_s;
const QString kOverview = u"<table>\n<tr>\n<th>免許証番号</th>\n<td>東京都知事(1)第000001号</td>\n</tr>\n</table>"_s;

const QString kSystemError =
    u"<div id=\"information\">\n<div id=\"information_body\">システムエラーが発生しました</div>\n</div>"_s;
// All on one line and short; the length matters, as the case with 5000 added spaces shows.
const QString kFirewall = u"The requested URL was rejected. Please consult with your administrator.<br><br>"
                          u"Your support ID is: 1234<br><br><a href='javascript:history.back();'>[Go Back]</a>"_s;
// Ends with a line break, so the page put after it begins on a new line.
const QString kErrorScript =
    u"<script type=\"text/javascript\">\nfunction onError() { alert('システムエラーが発生しました'); }\n</script>\n"_s;

TEST(PageKind, EachPageIsOneKind)
{
    struct Case
    {
        const char *name;
        QString body;
        PageKind kind;
    };
    // What a page holds outweighs a failure phrase: a result row, an overview label or an office
    // row decides even under the system error's element or the gateway's heading. The error phrase
    // counts inside the information element, but not in a plain paragraph. A count of 0件 is an
    // answer without data, while 5件 without any row is Other. The message that nothing matched
    // turns a search form into a NoDataAnswer, and an office table with only its heading row is
    // still an office page.
    const Case cases[] = {
        {"ResultList", u"<div class=\"result clr\">\n検索結果：1件\n</div>\n"_s + kResultRow, PageKind::ResultList},
        {"ZeroHits", u"<div class=\"result clr\">\n検索結果：0件\n</div>"_s, PageKind::NoDataAnswer},
        {"FormSayingNothingMatched", kForm + u"\n<p id=\"messageText\">該当するデータが存在しません。</p>"_s,
         PageKind::NoDataAnswer},
        {"SearchForm", kForm, PageKind::SearchForm},
        {"OverviewPage", kOverview, PageKind::OverviewPage},
        {"OfficePage", kOfficeRow, PageKind::OfficePage},
        {"OfficePageWithoutRows", u"<table>\n<tr>\n<th>No.</th>\n<th>事務所名</th>\n</tr>\n</table>"_s,
         PageKind::OfficePage},
        {"BusyNotice", u"<p class=\"notice\">ただいまアクセスが集中しております。</p>"_s, PageKind::Other},
        {"CountWithoutHits", u"<div class=\"result clr\">\n検索結果：5件\n</div>"_s, PageKind::Other},
        {"SystemError", kSystemError, PageKind::SiteFailure},
        {"SystemErrorOverTwoLines",
         u"<div id=\"information\">\n<div id=\"information_body\">\nシステムエラーが発生しました\n</div>\n</div>"_s,
         PageKind::SiteFailure},
        {"Firewall", kFirewall, PageKind::SiteFailure},
        {"Gateway", u"<center><h1>504 Gateway Time-out</h1></center>"_s, PageKind::SiteFailure},
        {"GatewayTitle", u"<head><title>504 Gateway Time-out</title></head>"_s, PageKind::SiteFailure},
        // Sound pages that carry the phrases are what they are.
        {"ResultListWithThePhraseInAScript", kErrorScript + kResultRow, PageKind::ResultList},
        {"OverviewPageWithThePhraseInAScript", kErrorScript + kOverview, PageKind::OverviewPage},
        {"OfficePageWithThePhraseInAScript", kErrorScript + kOfficeRow, PageKind::OfficePage},
        {"ThePhraseAsTextOfAPage", u"<p>システムエラーが発生しました</p>"_s, PageKind::Other},
        {"TheInformationElementOverATable", kSystemError + u"\n"_s + kOverview, PageKind::OverviewPage},
        {"TheGatewaysHeadingOverAList", u"<h1>504 Gateway Time-out</h1>\n"_s + kResultRow, PageKind::ResultList},
        {"TheFirewallsWordsInALongPage", kFirewall + QString(5000, u' '), PageKind::Other},
        {"Empty", QString(), PageKind::Other},
        // A comment is no markup of the page, whatever it holds; the browser
        // leaves its text as it stands, tags in capitals included.
        {"OverviewPageAfterACommentedOutScriptTag", u"<!-- <script type=\"text/javascript\"> -->\n"_s + kOverview,
         PageKind::OverviewPage},
        {"OfficePageAfterACommentedOutScriptBlock",
         u"<!--\n<script type=\"text/javascript\">\nfunction js_Menu() {}\n</SCRIPT>\n-->\n"_s + kOfficeRow,
         PageKind::OfficePage},
        {"ResultListAfterACommentedOutScriptBlock",
         u"<!--\n<script type=\"text/javascript\" src=\"/ZIZORO/js/menu.js\">\n-->\n<div class=\"result clr\">\n"
         u"検索結果：1件\n</div>\n"_s
             + kResultRow,
         PageKind::ResultList},
        {"FormWithTheNoDataMessageInAComment",
         kForm + u"\n<!-- <p id=\"messageText\">該当するデータが存在しません。</p> -->"_s, PageKind::SearchForm},
        {"OverviewPageWithTheFormsSelectInAComment", u"<!-- <select id=\"kenCode\"></select> -->\n"_s + kOverview,
         PageKind::OverviewPage},
        {"FormWithTheGatewayTitleInAComment", u"<!--\n<title>504 Gateway Time-out</title>\n-->\n"_s + kForm,
         PageKind::SearchForm},
        {"ResultListWhoseOnlyHitIsCommentedOut",
         u"<div class=\"result clr\">\n検索結果：0件\n</div>\n<!--\n"_s + kResultRow + u"\n-->"_s,
         PageKind::NoDataAnswer},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(classifyPage(pageOf(c.body)), c.kind);
    }
}

// The overview page as the site serves it today: labels indented by a tab,
// readings in the name cells.
const QString kOverview2026 =
    u"<table class=\"re_summ\">\n<tr>\n\t<th>免許証番号</th>\n\t<td>東京都知事免許　(17)第000001号</td>\n</tr>\n"
    u"<tr>\n\t<th>商号又は名称</th>\n"
    u"\t<td><p class=\"phonetic\">ｶﾌﾞｼｷｶﾞｲｼﾔ　ﾐﾎﾝﾌﾄﾞｳｻﾝ</p>株式会社　見本不動産</td>\n</tr>\n</table>"_s;

// Each phrase that tells a kind of page, as a script of a sound page may
// carry it: the script's opening tag and its code.
struct PhraseScript
{
    const char *name;
    // Kept apart from the code, so that a test can also put the bare code into a comment or into a
    // script that is never closed.
    QString opening;
    QString code;

    QString script() const { return opening + code + u"</script>"_s; }
};

// The layouts vary on purpose: some code starts on the line of its opening tag and some on the
// next, and one opening tag is itself broken over two lines. No code holds "</script>" or "-->",
// which would end the surrounding script or comment too early.
const PhraseScript kPhraseScripts[] = {
    {"SystemError", u"<script type=\"text/javascript\">"_s,
     u"\nfunction showError() {\n  document.getElementById('information').innerHTML =\n"
     u"    '<div id=\"information_body\">システムエラーが発生しました</div>';\n}\n"_s},
    {"Firewall", u"<script>"_s,
     u"var refusal = \"The requested URL was rejected.<br><a href='javascript:history.back();'>[Go Back]</a>\";"_s},
    {"GatewayTitle", u"<script\n  type=\"text/javascript\">"_s,
     u"\nvar late = '<title>504 Gateway Time-out</title>';\n"_s},
    {"GatewayHeading", u"<script>"_s, u"var late = '<h1>504 Gateway Time-out</h1>';"_s},
    {"NoData", u"<script type=\"text/javascript\">"_s, u"\nvar noData = \"該当するデータが存在しません。\";\n"_s},
    {"SearchForm", u"<script language=\"JavaScript\">"_s, u"\ndocument.write('<select id=\"kenCode\"></select>');\n"_s},
};

// Six pages and six scripts give 36 pairs, each tried as a script and as a comment, and every page
// is also tried three times with all the code at once.
TEST(PageKind, NoPhraseInAScriptOrACommentChangesAKind)
{
    struct Case
    {
        const char *name;
        QString body;
        PageKind kind;
    };
    // The notice has no markup that could outweigh a phrase, so it stays Other only if scripts and
    // comments are really left out of the decision.
    const Case pages[] = {
        {"ResultList", u"<div class=\"result clr\">\n検索結果：1件\n</div>\n"_s + kResultRow, PageKind::ResultList},
        {"OverviewPage", kOverview, PageKind::OverviewPage},
        {"OverviewPage2026", kOverview2026, PageKind::OverviewPage},
        {"OfficePage", kOfficeRow, PageKind::OfficePage},
        {"SearchForm", kForm, PageKind::SearchForm},
        {"Notice", u"<p class=\"notice\">ただいまアクセスが集中しております。</p>"_s, PageKind::Other},
    };
    // Two forms of the same phrases: complete scripts, one after another, and the code alone, for
    // the unclosed blocks.
    QString allScripts;
    QString allCode;
    for (const PhraseScript &phrase : kPhraseScripts) {
        allScripts += phrase.script() + u"\n"_s;
        allCode += u"\n"_s + phrase.code;
    }
    for (const Case &page : pages) {
        SCOPED_TRACE(page.name);
        for (const PhraseScript &phrase : kPhraseScripts) {
            SCOPED_TRACE(phrase.name);
            EXPECT_EQ(classifyPage(pageOf(phrase.script() + u"\n"_s + page.body)), page.kind);
            EXPECT_EQ(classifyPage(pageOf(u"<!--"_s + phrase.code + u"-->\n"_s + page.body)), page.kind)
                << "in a comment";
        }
        EXPECT_EQ(classifyPage(pageOf(allScripts + page.body)), page.kind) << "every script before the page";
        // An unclosed block can be tried only after the page, since it takes in everything that
        // follows, here the closing root tags as well.
        EXPECT_EQ(classifyPage(pageOf(page.body + u"\n<script>"_s + allCode)), page.kind)
            << "one unclosed script after the page";
        EXPECT_EQ(classifyPage(pageOf(page.body + u"\n<!--"_s + allCode)), page.kind)
            << "one unclosed comment after the page";
    }
}

} // namespace
