/*
 * Checks what is read from a page of search results: the hits, the hit count, the no-data message
 * and the number of pages in the page selector. Pages are built as text, split at line feeds and
 * wrapped in a CapturedPage, which readResultList turns into a ResultListPage. Two row layouts are
 * covered, one with more cells kept than the other. The last test plants decoys in scripts and
 * comments to show that they reach none of the results.
 */
#include "extract/ResultListReader.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(ResultListReader, SelectorPageCount)
{
    struct Case
    {
        const char *name;
        QStringList lines;
        int pages;
    };
    // The count is the number behind the slash of an option's text, not the number of options: two
    // options reading 1/3 and 2/3 give 3. A slash outside an option does not count, and a number
    // beyond the accepted range gives 0 instead of being cut down to a limit. The garbled line
    // puts 20000 openers before a single ">", and its 4 must still be found.
    const Case cases[] = {
        {"OptionsOneALine",
         {QStringLiteral("<select id=\"pageListNo1\">"), QStringLiteral("<option value=\"1\" selected>1/3</option>"),
          QStringLiteral("<option value=\"2\">2/3</option>")},
         3},
        {"OptionsOnOneLine",
         {QStringLiteral("<select><option value=\"1\">1 / 12</option><option value=\"2\">2 / 12</option>")},
         12},
        {"OtherOptionsOnly", {QStringLiteral("<option value=\"50\">50</option>")}, 0},
        {"NoSelector", {QStringLiteral("<td>1/3</td>")}, 0},
        {"The2026List",
         {QStringLiteral(
             "<select id=\"pageListNo1\" onchange=\"js_ChangePage(this)\"><option value=\"1\">1/539</option>")},
         539},
        {"MorePagesThanAnyCount", {QStringLiteral("<option value=\"1\">1/99999999</option>")}, 0},
        {"GarbledLineOfOptions", {QStringLiteral("<option").repeated(20000) + QStringLiteral(">1/4")}, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(selectorPageCount(CapturedPage(c.lines)), c.pages);
    }
}

// A row of the list as the site wrote it in 2026: tabs and blanks before
// each cell, inline styles, the licence-number cell marked.
const QString kRow2026 = u"<tr class=\"trev\">\n"
                         u"\t\t\t  <td style=\"text-align:right;\">1</td>\n"
                         u"\t\t\t  <td style=\"text-align:left; white-space : nowrap;\">東京都</td>\n"
                         u"\t\t\t  <td style=\"text-align:left;\" title=\"licenseNo\">(17)第000001号</td>\n"
                         u"\t\t\t  <td style=\"text-align:left;\"><a href=\"javascript:void(0);\" "
                         u"onclick=\"js_ShowDetail('13000001')\">株式会社　見本&amp;不動産</a></td>\n"
                         u"\t\t\t  <td style=\"text-align:left;\">見本　太郎</td>\n"
                         u"\t\t\t  <td style=\"text-align:left;\">新宿支店</td>\n"
                         u"\t\t\t  <td style=\"text-align:left;\">東京都新宿区西新宿２－８－１　見本ビル</td>\n"
                         u"</tr>"_s;

TEST(ResultListReader, TodaysListGivesEveryCellOfTheRow)
{
    // The split leaves each cell on its own line with its tabs and blanks in front, so the
    // expected values below also show that this indentation is dropped.
    const ResultListPage page = readResultList(
        CapturedPage((u"<table>\n"_s + kRow2026 + u"\n</table>"_s).split(u'\n')));

    // Stops here on an empty list, because first() needs at least one element.
    ASSERT_EQ(page.hits.size(), 1);
    const ListedHit &hit = page.hits.first();
    // The key is the argument of js_ShowDetail in the link's onclick; the href of this layout
    // holds no key.
    EXPECT_EQ(hit.key, u"13000001"_s);
    EXPECT_EQ(hit.summary.authority, u"東京都"_s);
    EXPECT_EQ(hit.summary.officeName, u"新宿支店"_s);
    ASSERT_TRUE(hit.summary.details);
    EXPECT_EQ(hit.summary.details->licenseNumber, u"(17)第000001号"_s);
    // The reference &amp; is decoded, but the full-width space in the name stays. Only the address
    // below has its spaces, digits and dashes narrowed.
    EXPECT_EQ(hit.summary.details->tradeName, u"株式会社　見本&不動産"_s);
    EXPECT_EQ(hit.summary.details->representative, u"見本　太郎"_s);
    // As the row writes an address: width-normalised.
    EXPECT_EQ(hit.summary.details->address, u"東京都新宿区西新宿2-8-1 見本ビル"_s);
}

TEST(ResultListReader, TheDesignsListGivesTheTwoSummaryCells)
{
    const QString row = u"<tr>\n<td>1</td>\n<td>東京都知事</td>\n<td>(3)第012345号</td>\n"
                        u"<td><a href=\"javascript:js_ShowDetail('13012345')\">見本</a></td>\n<td>山田</td>\n"
                        u"<td>本店</td>\n<td>東京都新宿区</td>\n</tr>"_s;
    const ResultListPage page = readResultList(CapturedPage((u"<table>\n"_s + row + u"\n</table>"_s).split(u'\n')));

    ASSERT_EQ(page.hits.size(), 1);
    // This row has cells for licence number, name, representative and address too, yet details
    // stays empty for this layout. The extra parentheses keep the commas within the braces from
    // being taken as macro argument separators.
    EXPECT_EQ(page.hits.first().summary, (HitSummary{u"東京都知事"_s, u"本店"_s, std::nullopt}));
}

// A row of the list as the design knew it, its cells on lines of their own.
QString designRow(const QString &key)
{
    // Rows differ by key alone, so a row read by mistake shows itself in the list of keys.
    return u"<tr>\n<td>1</td>\n<td>東京都知事</td>\n<td>(1)第000001号</td>\n"
           u"<td><a href=\"javascript:js_ShowDetail('"_s
        + key + u"')\">見本</a></td>\n<td>山田</td>\n<td>本店</td>\n<td>東京都新宿区</td>\n</tr>"_s;
}

TEST(ResultListReader, ReadsNothingOfScriptsAndComments)
{
    struct Case
    {
        const char *name;
        QString beforeCount; // stands before the count and the table
        QString inList;      // stands after the table's one sound row
    };
    // Decoys for the count, the message and the selector stand before the real content, so a
    // reader that takes the first match would report 999 hits instead of 1. Decoy rows stand
    // inside the table and carry the key 13000002.
    const Case cases[] = {
        {"CommentedOutRow", QString(), u"<!--\n"_s + designRow(u"13000002"_s) + u"\n-->"_s},
        {"RowInAScript", QString(), u"<script>\nconst row = `\n"_s + designRow(u"13000002"_s) + u"\n`;\n</script>"_s},
        {"CommentedOutCount", u"<!--\n<div class=\"result clr\">\n検索結果：999件\n</div>\n-->"_s, QString()},
        {"NoDataMessageInAComment", u"<!-- <p id=\"messageText\">該当するデータが存在しません。</p> -->"_s, QString()},
        {"CommentedOutSelector", u"<!-- <select><option value=\"1\">1/20</option></select> -->"_s, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString page = u"<html>\n<body>\n"_s + c.beforeCount
            + u"\n<div class=\"result clr\">\n検索結果：1件\n</div>\n<table>\n"_s + designRow(u"13000001"_s) + u"\n"_s
            + c.inList + u"\n</table>\n</body>\n</html>"_s;
        const ResultListPage list = readResultList(CapturedPage(page.split(u'\n')));
        // Comparing the whole list of keys catches an extra row as well as a missing one, and a
        // failure prints the stray key.
        QStringList keys;
        for (const ListedHit &hit : list.hits)
            keys << hit.key;
        EXPECT_EQ(keys, QStringList{u"13000001"_s});
        EXPECT_EQ(list.hitCount, 1);
        EXPECT_FALSE(list.saysNoData);
        // The page has no live selector, so any count above 0 could only come from the
        // commented-out 1/20.
        EXPECT_EQ(list.selectorPages, 0);
    }
}

} // namespace
