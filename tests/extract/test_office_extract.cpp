#include "extract/OfficeExtract.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One office row of the office page: the cells as the site writes them.
struct Office
{
    QString name;
    QString address = u"〒100-0001<br>東京都千代田区千代田１－１"_s;
    QString date = u"平成10年4月1日"_s;
    QString phone = u"03-1234-5678"_s;
};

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
    return u"\"<html lang=\"ja\">\n"_s + body.join(u'\n') + u"\n</html>\""_s;
}

const QStringList kOfficeLines{u"<th>1</th>"_s,   u"<td>本店</td>"_s,    u"<td></td>"_s,
                               u"<td>d</td>"_s,   u"<td>p<br>a</td>"_s, u"<td>t</td>"_s};

const QString kSummary = u"東京都知事,本店"_s;

struct OfficeCase
{
    const char *name;
    QString page;
    QString summary;
    QString officeRows; // expected; empty when nothing is stored
    bool incomplete;
    int stopCode = 0;
};

class ExtractOfficeTest : public ::testing::TestWithParam<OfficeCase>
{
};

TEST_P(ExtractOfficeTest, storesTheHitsOffice)
{
    const OfficeCase &c = GetParam();
    QString rows;
    EXPECT_EQ(extractOffice(c.page, c.summary, c.stopCode, rows), c.incomplete);
    EXPECT_EQ(rows, c.officeRows);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ExtractOfficeTest,
    ::testing::Values(
        OfficeCase{"SecondOfficeMatches",
                   officePage({{u"支店"_s, u"〒200-0002<br>横浜市"_s, u"令和1年1月1日"_s, u"045-000-0000"_s},
                               {u"本店"_s}}),
                   kSummary, u"平成10年4月1日,〒100-0001,東京都千代田区千代田1-1,03-1234-5678"_s, false},
        OfficeCase{"FirstOfTwoSameNames",
                   officePage({{u"本店"_s, u"〒1<br>A"_s, u"d1"_s, u"t1"_s},
                               {u"本店"_s, u"〒2<br>B"_s, u"d2"_s, u"t2"_s}}),
                   kSummary, u"d1,〒1,A,t1"_s, false},
        OfficeCase{"ThirdAddressPartIgnored", officePage({{u"本店"_s, u"〒1<br>A<br>B"_s, u"d"_s, u"t"_s}}),
                   kSummary, u"d,〒1,A,t"_s, false},
        OfficeCase{"AddressWithoutBreak", officePage({{u"本店"_s, u"東京都"_s, u"d"_s, u"t"_s}}), kSummary,
                   u"d,t"_s, false},
        OfficeCase{"BreakAfterCellTagGivesEmptyPostalCode",
                   officePage({{u"本店"_s, u"<br>〒1<br>A"_s, u"d"_s, u"t"_s}}), kSummary, u"d,,〒1,t"_s, false},
        OfficeCase{"LineStartingWithBreakDropsEmptyPart",
                   smallPage(QStringList(kOfficeLines).replaceInStrings(u"<td>p<br>a</td>"_s, u"<br>p<br>a"_s)),
                   kSummary, u"d,p,a,t"_s, false},
        OfficeCase{"OnlyAddressNormalised",
                   officePage({{u"本店"_s, u"〒１００－０００１<br>　港区１―２　"_s, u"d"_s, u"t"_s}}), kSummary,
                   u"d,〒１００－０００１,港区1-2,t"_s, false},
        OfficeCase{"AllCellsEmpty", officePage({{u"本店"_s, u"<br>"_s, QString(), QString()}}), kSummary,
                   u",,,"_s, false},
        OfficeCase{"ReferencesDecodedAfterTags",
                   officePage({{u"本店"_s, u"〒1&nbsp;<br>A&amp;lt;B&gt;"_s, u"<b>&lt;d&gt;</b>"_s, u"t&amp;"_s}}),
                   kSummary, u"<d>,〒1 ,A&lt;B>,t&"_s, false},
        OfficeCase{"NameWithReferenceMatchesDecodedSummary",
                   officePage({{u"天神&amp;博多営業所"_s, u"〒1<br>A"_s, u"d"_s, u"t"_s}}),
                   u"福岡県,天神&博多営業所"_s, u"d,〒1,A,t"_s, false},
        OfficeCase{"FieldsWithCommaOrQuoteAreQuoted",
                   officePage({{u"本店"_s, u"〒1<br>A,B"_s, u"\"d\""_s, u"t\"x"_s}}), kSummary,
                   u"\"\"\"d\"\"\",〒1,\"A,B\",\"t\"\"x\""_s, false},
        OfficeCase{"QuotedFieldsWithoutBreak", officePage({{u"本店"_s, u"東京都"_s, u"d,1"_s, u"t"_s}}),
                   kSummary, u"\"d,1\",t"_s, false},
        OfficeCase{"InnerSpaceDoesNotMatch", officePage({{u"本 店"_s}}), kSummary, QString(), true},
        OfficeCase{"WidthDoesNotMatch", officePage({{u"Ａ支店"_s}}), u"東京都知事,A支店"_s, QString(), true},
        OfficeCase{"SmallPageMatches", smallPage(kOfficeLines), kSummary, u"d,p,a,t"_s, false},
        OfficeCase{"UpperCaseThIgnored", smallPage(QStringList(kOfficeLines).replaceInStrings(u"th>"_s, u"TH>"_s)),
                   kSummary, QString(), true},
        OfficeCase{"ThAmongLastFiveLines", smallPage(kOfficeLines.mid(0, 4)), kSummary, QString(), true},
        OfficeCase{"SummaryWithoutComma", officePage({{u"本店"_s}}), u"本店"_s, QString(), true},
        OfficeCase{"SummaryWithEmptyFirstCell", officePage({{u"本店"_s, u"〒1<br>A"_s, u"d"_s, u"t"_s}}),
                   u",本店"_s, u"d,〒1,A,t"_s, false},
        OfficeCase{"OfficeNameHoldsComma", officePage({{u"本店,別館"_s, u"〒1<br>A"_s, u"d"_s, u"t"_s}}),
                   u"東京都知事,本店,別館"_s, u"d,〒1,A,t"_s, false},
        OfficeCase{"EmptyOfficeNameMatchesNothing", officePage({{QString()}}), u"東京都知事,"_s, QString(),
                   true},
        OfficeCase{"QuotedStretchHidesOffice", smallPage(QStringList{u"\"note"_s} + kOfficeLines), kSummary,
                   QString(), true},
        OfficeCase{"StopOnEntry", officePage({{u"本店"_s}}), kSummary, QString(), true, 2},
        OfficeCase{"SiteErrorPage",
                   officePage({{u"本店"_s}}, u"<p>システムエラーが発生しました</p>\n"_s), kSummary,
                   QString(), true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ExtractOffice, ErrorPageLeavesOfficeRowsAlone)
{
    QString rows = u"kept"_s;
    EXPECT_TRUE(extractOffice(u"\"<p>システムエラーが発生しました</p>\""_s, kSummary, 0, rows));
    EXPECT_EQ(rows, u"kept"_s);
}

TEST(OfficeNameOf, TakesEverythingAfterTheFirstComma)
{
    EXPECT_EQ(officeNameOf(u"東京都知事,本店"_s), u"本店"_s);
    EXPECT_EQ(officeNameOf(u"東京都知事,本店,別館"_s), u"本店,別館"_s);
    EXPECT_EQ(officeNameOf(u",本店"_s), u"本店"_s);
    EXPECT_EQ(officeNameOf(u"東京都知事"_s), QString());
}

} // namespace
