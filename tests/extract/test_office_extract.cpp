/*
 * Feeds hand-built office pages to extractOffice and checks which office it finds and what it
 * reads from its cells. Each case pairs a page text with the office name to look for. The text
 * goes through CapturedPage::fromText, and officeText flattens the result into one string, so a
 * single comparison covers all the fields. Pages come either from officePage, with the table as
 * the site lays it out, or from smallPage, whose few lines make positions easy to control.
 */
#include "extract/OfficeExtract.h"
#include "extract/PageText.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One office row of the office page: the cells as the site writes them.
struct Office
{
    // The one member without a default, so {u"本店"_s} gives a complete row. The members are not in
    // cell order: the address comes before the date here, but after it in the row.
    QString name;
    QString address = u"〒100-0001<br>東京都千代田区千代田１－１"_s;
    QString date = u"平成10年4月1日"_s;
    QString phone = u"03-1234-5678"_s;
};

// Puts each cell on its own line. Below the number come name, kind, date, address and telephone,
// so the telephone is five lines under the <th>.
QString officeRow(int number, const Office &office)
{
    return u"  <tr>\n"
           u"    <th scope=\"row\">"_s
        + QString::number(number)
        + u"</th>\n"
          u"    <td>"_s
        + office.name
        + u"</td>\n"
          u"    <td>従たる事務所</td>\n"
          u"    <td>"_s
        + office.date
        + u"</td>\n"
          u"    <td>"_s
        + office.address
        + u"</td>\n"
          u"    <td>"_s
        + office.phone + u"</td>\n  </tr>\n"_s;
}

// An office page as the capture delivers it, JSON quotes included.
QString officePage(const QList<Office> &offices, const QString &beforeTable = QString())
{
    // The heading row uses <th> cells too, so an office row is not the first place where a <th>
    // line appears.
    QString page = u"\"<html lang=\"ja\"><head><title>事務所</title></head>\n<body>\n"_s + beforeTable
        + u"<table class=\"re_disp\">\n<tbody>\n  <tr>\n    <th>No.</th>\n    <th>事務所名</th>\n"
          u"    <th>種別</th>\n    <th>設置年月日</th>\n    <th>所在地</th>\n    <th>電話番号</th>\n  </tr>\n"_s;
    int number = 1;
    for (const Office &office : offices)
        page += officeRow(number++, office);
    return page + u"</tbody>\n</table>\n</body></html>\""_s;
}

// A hand-made page of the given lines between the root tags.
QString smallPage(const QStringList &body)
{
    // The root tags take a line each, so the body starts on the page's second line and one more
    // line follows it.
    return u"\"<html lang=\"ja\">\n"_s + body.join(u'\n') + u"\n</html>\""_s;
}

// The same six lines as in officeRow, but without indentation and with an empty kind cell.
const QStringList kOfficeLines{u"<th>1</th>"_s, u"<td>本店</td>"_s,   u"<td></td>"_s,
                               u"<td>d</td>"_s, u"<td>p<br>a</td>"_s, u"<td>t</td>"_s};

const QString kOffice = u"本店"_s;

// The office found, its fields joined by commas: "D,P,A,T", or "D,T" when
// its address cell was not split; empty when none was found.
QString officeText(const std::optional<ListedOffice> &office)
{
    if (!office)
        return QString();
    // The postal code and address are left out here, so a cell without <br> shows as two fields,
    // not as four with two empty.
    if (!office->addressSplit)
        return office->established + u',' + office->telephone;
    // Nothing is quoted, so a comma inside a field looks like a separator: address "A,B" gives
    // "d,〒1,A,B,t".
    return QStringList{office->established, office->postalCode, office->address, office->telephone}.join(u',');
}

TEST(ExtractOffice, StoresTheHitsOffice)
{
    struct Case
    {
        const char *name;
        QString page;
        QString officeName;
        QString officeRows; // expected; empty when nothing is stored
        // True where extractOffice must return no office at all, as opposed to one with empty
        // fields.
        bool incomplete;
    };
    // The address cell is split at <br>. "<td><br>〒1<br>A" has an empty first part, which becomes
    // the postal code, and 〒1 becomes the address. When the line itself starts with <br>, that
    // empty part is dropped and p and a are read. Tags go before references are decoded, and
    // decoding happens once: "&amp;lt;" ends as "&lt;". ThAmongLastFiveLines keeps four body
    // lines, six with the root tags; its <th> is the second, so no telephone line is left five
    // lines below.
    const Case cases[] = {
        {"SecondOfficeMatches",
         officePage({{u"支店"_s, u"〒200-0002<br>横浜市"_s, u"令和1年1月1日"_s, u"045-000-0000"_s}, {u"本店"_s}}),
         kOffice, u"平成10年4月1日,〒100-0001,東京都千代田区千代田1-1,03-1234-5678"_s, false},
        {"FirstOfTwoSameNames",
         officePage({{u"本店"_s, u"〒1<br>A"_s, u"d1"_s, u"t1"_s}, {u"本店"_s, u"〒2<br>B"_s, u"d2"_s, u"t2"_s}}),
         kOffice, u"d1,〒1,A,t1"_s, false},
        {"ThirdAddressPartIgnored", officePage({{u"本店"_s, u"〒1<br>A<br>B"_s, u"d"_s, u"t"_s}}), kOffice,
         u"d,〒1,A,t"_s, false},
        {"AddressWithoutBreak", officePage({{u"本店"_s, u"東京都"_s, u"d"_s, u"t"_s}}), kOffice, u"d,t"_s, false},
        {"BreakAfterCellTagGivesEmptyPostalCode", officePage({{u"本店"_s, u"<br>〒1<br>A"_s, u"d"_s, u"t"_s}}), kOffice,
         u"d,,〒1,t"_s, false},
        {"LineStartingWithBreakDropsEmptyPart",
         smallPage(QStringList(kOfficeLines).replaceInStrings(u"<td>p<br>a</td>"_s, u"<br>p<br>a"_s)), kOffice,
         u"d,p,a,t"_s, false},
        {"OnlyAddressNormalised", officePage({{u"本店"_s, u"〒１００－０００１<br>　港区１―２　"_s, u"d"_s, u"t"_s}}),
         kOffice, u"d,〒１００－０００１,港区1-2,t"_s, false},
        {"AllCellsEmpty", officePage({{u"本店"_s, u"<br>"_s, QString(), QString()}}), kOffice, u",,,"_s, false},
        {"ReferencesDecodedAfterTags",
         officePage({{u"本店"_s, u"〒1&nbsp;<br>A&amp;lt;B&gt;"_s, u"<b>&lt;d&gt;</b>"_s, u"t&amp;"_s}}), kOffice,
         u"<d>,〒1 ,A&lt;B>,t&"_s, false},
        {"NameWithReferenceMatchesDecodedSummary",
         officePage({{u"天神&amp;博多営業所"_s, u"〒1<br>A"_s, u"d"_s, u"t"_s}}), u"天神&博多営業所"_s, u"d,〒1,A,t"_s,
         false},
        {"FieldsKeepTheirCommasAndQuotes", officePage({{u"本店"_s, u"〒1<br>A,B"_s, u"\"d\""_s, u"t\"x"_s}}), kOffice,
         u"\"d\",〒1,A,B,t\"x"_s, false},
        {"CommaInFieldWithoutBreak", officePage({{u"本店"_s, u"東京都"_s, u"d,1"_s, u"t"_s}}), kOffice, u"d,1,t"_s,
         false},
        {"InnerSpaceDoesNotMatch", officePage({{u"本 店"_s}}), kOffice, QString(), true},
        {"WidthDoesNotMatch", officePage({{u"Ａ支店"_s}}), u"A支店"_s, QString(), true},
        {"SmallPageMatches", smallPage(kOfficeLines), kOffice, u"d,p,a,t"_s, false},
        {"UpperCaseThIgnored", smallPage(QStringList(kOfficeLines).replaceInStrings(u"th>"_s, u"TH>"_s)), kOffice,
         QString(), true},
        {"ThAmongLastFiveLines", smallPage(kOfficeLines.mid(0, 4)), kOffice, QString(), true},
        {"OfficeNameHoldsComma", officePage({{u"本店,別館"_s, u"〒1<br>A"_s, u"d"_s, u"t"_s}}), u"本店,別館"_s,
         u"d,〒1,A,t"_s, false},
        {"EmptyOfficeNameMatchesNothing", officePage({{QString()}}), QString(), QString(), true},
        {"QuotedStretchHidesOffice", smallPage(QStringList{u"\"note"_s} + kOfficeLines), kOffice, QString(), true},
        // An office row left in a comment is no row of the page.
        {"CommentedOutRowOfTheSameName",
         officePage({{u"本店"_s}},
                    u"<!--\n<table>\n"_s + officeRow(1, {u"本店"_s, u"〒999-9999<br>旧所在地"_s, u"d"_s, u"t"_s})
                        + u"</table>\n-->\n"_s),
         kOffice, u"平成10年4月1日,〒100-0001,東京都千代田区千代田1-1,03-1234-5678"_s, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ListedOffice> office = extractOffice(CapturedPage::fromText(c.page), c.officeName);
        EXPECT_EQ(!office, c.incomplete);
        // Any office found gives at least one comma, ",,," when all its cells are empty, so an
        // empty text can only mean that none was found.
        EXPECT_EQ(officeText(office), c.officeRows);
    }
}

} // namespace
