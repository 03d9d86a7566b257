/*
 * Checks the row that extractOverview builds from a broker's overview page, and the labelled
 * columns that labelsFound sees on such a page. The pages start as lists of lines, which a case
 * edits before capturedPage joins them and inputFor adds the search hit, the listed office and the
 * site. The expected row is likewise a base row with a few fields changed, so each case states
 * only its own effect. Two layouts are used, overviewLines() and overviewLines2026(), and the
 * extra columns are checked apart from the rest of the row.
 */
#include "extract/OverviewExtract.h"
#include "extract/PageText.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// The lines of a broker's overview page between the root tags, laid out as
// the site does: label cell on its own line, value cell on the next.
QStringList overviewLines()
{
    // Most values stand one line below their label, but the guarantee association's text is two
    // lines below, because its <td> has a line of its own. The first item of each list is five
    // lines below the list's label. The cell with an empty <span> adds nothing to the expected
    // list, not even a separator.
    return {
        u"<body>"_s,
        u"<div class=\"detail\">"_s,
        u"<table class=\"re_disp\">"_s,
        u"<tbody>"_s,
        u"<tr>"_s,
        u"  <th>免許証番号</th>"_s,
        u"  <td>東京都知事（３）第０１２３４５号</td>"_s,
        u"</tr>"_s,
        u"<tr>"_s,
        u"  <th>免許の有効期間</th>"_s,
        u"  <td>令和3年1月1日から令和8年1月1日まで</td>"_s,
        u"</tr>"_s,
        u"<tr>"_s,
        u"  <th scope=\"row\">法人・個人の別</th>"_s,
        u"  <td>法人</td>"_s,
        u"</tr>"_s,
        u"<tr>"_s,
        u"  <th>最初の免許年月日</th>"_s,
        u"  <td>平成10年4月1日</td>"_s,
        u"</tr>"_s,
        u"<tr>"_s,
        u"  <th>商号又は名称</th>"_s,
        u"  <td><p class=\"phonetic\">カブシキガイシャ　テスト</p>株式会社テスト</td>"_s,
        u"</tr>"_s,
        u"<tr>"_s,
        u"  <th>代表者の氏名</th>"_s,
        u"  <td><p class=\"phonetic\">ヤマダ　タロウ</p>山田　太郎</td>"_s,
        u"</tr>"_s,
        u"<tr>"_s,
        u"  <th>主たる事務所の所在地</th>"_s,
        u"  <td>東京都千代田区千代田１－１　テストビル２階</td>"_s,
        u"</tr>"_s,
        u"<tr>"_s,
        u"  <th>電話番号</th>"_s,
        u"  <td>03-0000-0000</td>"_s,
        u"</tr>"_s,
        u"<tr>"_s,
        u"  <th>加入している宅地建物取引業保証協会</th>"_s,
        u"  <td>"_s,
        u"    （公社）全国宅地建物取引業保証協会"_s,
        u"  </td>"_s,
        u"</tr>"_s,
        u"<tr>"_s,
        u"  <th>免許申請時の資本金</th>"_s,
        u"  <td>1,000万円</td>"_s,
        u"</tr>"_s,
        u"</tbody>"_s,
        u"</table>"_s,
        u"<table class=\"re_disp\"><tbody>"_s,
        u"<tr>"_s,
        u"  <td>兼業</td>"_s,
        u"</tr>"_s,
        u"</tbody>"_s,
        u"</table>"_s,
        u"<table class=\"list\"><tbody>"_s,
        u"  <td>建設業</td>"_s,
        u"  <td>賃貸業</td>"_s,
        u"</tbody></table>"_s,
        u"<table class=\"re_disp\"><tbody>"_s,
        u"<tr>"_s,
        u"  <td>所属団体</td>"_s,
        u"</tr>"_s,
        u"</tbody>"_s,
        u"</table>"_s,
        u"<table class=\"list\"><tbody>"_s,
        u"  <td>（公社）全日本不動産協会</td>"_s,
        u"  <td><span></span></td>"_s,
        u"  <td>（公社）不動産保証協会</td>"_s,
        u"</tbody></table>"_s,
        u"</div>"_s,
        u"</body>"_s,
    };
}

// The page as the capture delivers it, JSON quotes included.
QString capturedPage(const QStringList &body)
{
    return u"\"<html lang=\"ja\"><head><title>業者概要</title></head>\n"_s + body.join(u'\n') + u"\n</html>\""_s;
}

// The fixed true is addressSplit: every office made here has a postal code and an address of its
// own.
ListedOffice office(const QString &established, const QString &postalCode, const QString &address,
                    const QString &telephone)
{
    return {established, true, postalCode, address, telephone};
}

// Gives every case the same hit, office and site, and callers then change single members. The
// office's address and telephone differ from those on the page, so the row shows which source was
// used.
OverviewInput inputFor(const QString &pageText)
{
    OverviewInput input;
    input.page = CapturedPage::fromText(pageText);
    input.hit = {u"13012345"_s, {u"東京都知事"_s, u"本店"_s, std::nullopt}};
    input.office = office(u"平成10年4月1日"_s, u"〒100-0001"_s, u"東京都千代田区千代田1-1"_s, u"03-1234-5678"_s);
    // The row's last field is built from these two and the hit's key: address, path, then
    // "/tkGaiyo.do?sv_licenseNo=13012345".
    input.site = {u"https://example.test"_s, u"/ZIZORO"_s};
    return input;
}

// Without an argument toList() leaves out the extra columns, so the result can be compared with
// expectedRow() as it is.
QStringList rowOf(const OverviewInput &input)
{
    return extractOverview(input).toList();
}

// The licence number alone decides. A row with an empty trade name or office date still counts as
// complete.
bool complete(const OverviewInput &input)
{
    return !extractOverview(input)[Column::LicenseNumber].isEmpty();
}

// The values stand in the order of Column, because GivesTheRow uses a column's number as the index
// into this list. The office name comes from the hit, and the four values after it from the listed
// office, not from the page.
QStringList expectedRow()
{
    return {
        u"13012345"_s,
        u"東京都知事（３）第０１２３４５号"_s,
        u"令和3年1月1日から令和8年1月1日まで"_s,
        u"法人"_s,
        u"平成10年4月1日"_s,
        u"株式会社テスト"_s,
        u"カブシキガイシャ　テスト"_s,
        u"山田　太郎"_s,
        u"ヤマダ　タロウ"_s,
        u"本店"_s,
        u"平成10年4月1日"_s,
        u"〒100-0001"_s,
        u"東京都千代田区千代田1-1"_s,
        u"03-1234-5678"_s,
        u"（公社）全国宅地建物取引業保証協会"_s,
        u"1,000万円"_s,
        u"建設業、賃貸業"_s,
        u"（公社）全日本不動産協会、（公社）不動産保証協会"_s,
        u"https://example.test/ZIZORO/tkGaiyo.do?sv_licenseNo=13012345"_s,
    };
}

TEST(ExtractOverview, ReadsEveryField)
{
    const OverviewInput input = inputFor(capturedPage(overviewLines()));
    EXPECT_TRUE(complete(input));
    EXPECT_EQ(rowOf(input), expectedRow());
}

// The row may depend on nothing but its input, so a second call on the same input must give an
// equal row.
TEST(ExtractOverview, SameCaptureGivesSameRow)
{
    const OverviewInput input = inputFor(capturedPage(overviewLines()));
    EXPECT_EQ(extractOverview(input), extractOverview(input));
}

// Replaces the first line equal to the given one, indentation included. ASSERT_GE needs a function
// returning void, and on failure it leaves only this function: the calling case goes on with its
// lines unchanged, and the test is marked as failed.
void replaceLine(QStringList &lines, const QString &from, const QString &to)
{
    const qsizetype at = lines.indexOf(from);
    ASSERT_GE(at, 0) << from.toStdString();
    lines[at] = to;
}

const QString kAddressFromPage = u"東京都千代田区千代田1-1 テストビル2階"_s;

// The row keeps the main office's address and telephone from the overview page.
const std::map<Column, QString> kMainOffice = {{Column::OfficeEstablished, QString()},
                                               {Column::OfficePostalCode, QString()},
                                               {Column::OfficeAddress, kAddressFromPage},
                                               {Column::Telephone, u"03-0000-0000"_s}};

// Changes one thing at a time against the base page and base input. Fields a case does not list
// must stay as in expectedRow(), so an unwanted side effect on another column fails too.
TEST(ExtractOverview, GivesTheRow)
{
    // One variation of the page or the inputs and the fields it changes.
    struct Case
    {
        const char *name;
        // May edit the lines, the input or both. The lines become the page only after it has run.
        std::function<void(QStringList &lines, OverviewInput &input)> change;
        std::map<Column, QString> fields; // fields that differ from expectedRow()
        bool incomplete = false;
    };
    // A case with an empty field list, such as EmptyAuthority, says that its change must not show
    // in the row at all. KeyPercentEncodedInAddress expects the key "13 0&1" unchanged in its own
    // column, but as "13%200%261" in the address.
    const Case cases[] = {
        {"OfficeWithoutPostalCodeUnused",
         [](QStringList &, OverviewInput &in) {
             // With addressSplit false the whole office is passed over: its date "d" and telephone
             // "t" are not used either, and address and telephone come from the page.
             in.office = ListedOffice{u"d"_s, false, {}, {}, u"t"_s};
         },
         kMainOffice},
        {"NoOffice", [](QStringList &, OverviewInput &in) { in.office.reset(); }, kMainOffice},
        {"OfficeItemWithComma",
         [](QStringList &, OverviewInput &in) { in.office = office(u"a,b"_s, u"p"_s, u"a"_s, u"t"_s); },
         {{Column::OfficeEstablished, u"a,b"_s},
          {Column::OfficePostalCode, u"p"_s},
          {Column::OfficeAddress, u"a"_s},
          {Column::Telephone, u"t"_s}}},
        {"AddressTagsGoBeforeTrim",
         [](QStringList &lines, OverviewInput &in) {
             // Without this the office's own address would fill the column and hide what is read
             // from the page. The tab after </td> becomes trailing space once the tags are gone,
             // so trimming has to come last to leave "港区1-2".
             in.office.reset();
             replaceLine(lines, u"  <td>東京都千代田区千代田１－１　テストビル２階</td>"_s,
                         u"  <td>　港区１―２　</td>\t"_s);
         },
         {{Column::OfficeEstablished, QString()},
          {Column::OfficePostalCode, QString()},
          {Column::OfficeAddress, u"港区1-2"_s},
          {Column::Telephone, u"03-0000-0000"_s}}},
        {"SpaceInsideLabelCell",
         [](QStringList &lines, OverviewInput &) {
             // One space after the tag is enough for the label not to match, while the indentation
             // before the tag does no harm.
             replaceLine(lines, u"  <th>免許証番号</th>"_s, u"  <th> 免許証番号</th>"_s);
         },
         {{Column::LicenseNumber, QString()}},
         true},
        {"NameWithoutReading",
         [](QStringList &lines, OverviewInput &) {
             // Without the phonetic paragraph both columns stay empty, although the cell still
             // holds the name.
             replaceLine(lines, u"  <td><p class=\"phonetic\">カブシキガイシャ　テスト</p>株式会社テスト</td>"_s,
                         u"  <td>株式会社テスト</td>"_s);
         },
         {{Column::TradeName, QString()}, {Column::TradeNameReading, QString()}}},
        {"LaterLabelReplacesEarlier",
         [](QStringList &lines, OverviewInput &) {
             // Each insert goes in front of the first </tbody>, which moves down by one line, so
             // the label ends up above its value and both below the earlier pair.
             lines.insert(lines.indexOf(u"</tbody>"_s), u"<th>法人・個人の別</th>"_s);
             lines.insert(lines.indexOf(u"</tbody>"_s), u"<td>個人</td>"_s);
         },
         {{Column::Kind, u"個人"_s}}},
        {"CommentedOutLabel",
         [](QStringList &lines, OverviewInput &) {
             // The four inserts keep their order, so the label and its value stand between the
             // comment marks, and the row keeps 法人.
             lines.insert(lines.indexOf(u"</tbody>"_s), u"<!--"_s);
             lines.insert(lines.indexOf(u"</tbody>"_s), u"<th>法人・個人の別</th>"_s);
             lines.insert(lines.indexOf(u"</tbody>"_s), u"<td>個人</td>"_s);
             lines.insert(lines.indexOf(u"</tbody>"_s), u"-->"_s);
         },
         {}},
        {"EmptySideBusinessTable",
         [](QStringList &lines, OverviewInput &) {
             // The list's table stays, only without items. The column must be empty and not take
             // the items of the 所属団体 list further down.
             lines.removeOne(u"  <td>建設業</td>"_s);
             lines.removeOne(u"  <td>賃貸業</td>"_s);
         },
         {{Column::SideBusinesses, QString()}}},
        {"LabelAfterAffiliationsNotRead",
         [](QStringList &lines, OverviewInput &in) {
             // The office is dropped so that the telephone has to come from the page. Otherwise a
             // wrongly read 999 would stay hidden behind the office's number.
             in.office.reset();
             lines.insert(lines.size() - 1, u"<th>電話番号</th>"_s);
             lines.insert(lines.size() - 1, u"<td>999</td>"_s);
         },
         kMainOffice},
        {"OfficeNameWithComma",
         [](QStringList &, OverviewInput &in) { in.hit.summary.officeName = u"本店,別館"_s; },
         {{Column::OfficeName, u"本店,別館"_s}}},
        {"EmptyAuthority", [](QStringList &, OverviewInput &in) { in.hit.summary.authority.clear(); }, {}},
        {"NoOfficeName",
         [](QStringList &, OverviewInput &in) { in.hit.summary.officeName.clear(); },
         {{Column::OfficeName, QString()}}},
        {"KeyPercentEncodedInAddress",
         [](QStringList &, OverviewInput &in) { in.hit.key = u"13 0&1"_s; },
         {{Column::LicenseKey, u"13 0&1"_s},
          {Column::DetailAddress, u"https://example.test/ZIZORO/tkGaiyo.do?sv_licenseNo=13%200%261"_s}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines = overviewLines();
        // The page starts out empty, and the check after the change builds it from the edited
        // lines unless a case has set one itself.
        OverviewInput input = inputFor(QString());
        c.change(lines, input);
        if (input.page.isEmpty())
            input.page = CapturedPage::fromText(capturedPage(lines));
        QStringList expected = expectedRow();
        // Works only while the number of a Column is also its position in the list that toList()
        // returns.
        for (const auto &[column, value] : c.fields)
            expected[int(column)] = value;

        EXPECT_EQ(complete(input), !c.incomplete);
        EXPECT_EQ(rowOf(input), expected);
    }
}

// Bare pages (not captures) to put labels and lists at the page's end.
TEST(ExtractOverview, ValuesBeyondTheLastLineAreNotRead)
{
    struct Case
    {
        const char *name;
        QString page;
        // The column that must stay empty because its label stands too close to the end.
        Column column;
    };
    // In the first page nothing follows the telephone label. In the second only one line follows
    // the association's label, while overviewLines() has the association's text two lines below
    // it.
    const Case cases[] = {
        {"LabelOnTheLastLine", u"<th>免許証番号</th>\n<td>1</td>\n<th>電話番号</th>"_s, Column::Telephone},
        {"ValueOnTheLastLine",
         u"<th>免許証番号</th>\n<td>1</td>\n<th>加入している宅地建物取引業保証協会</th>\n<td>X</td>"_s,
         Column::GuaranteeAssociation},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OverviewInput input = inputFor(c.page);
        // With the office kept, the telephone column would be filled from it and the first case
        // would say nothing about the page.
        input.office.reset();
        const BrokerRow row = extractOverview(input);
        // Shows that the page was read at all, so that the empty column below means something.
        EXPECT_EQ(row[Column::LicenseNumber], u"1"_s);
        EXPECT_EQ(row[c.column], QString());
    }
}

TEST(ExtractOverview, ListWithoutCloseRunsToSecondToLastLine)
{
    // The page has ten lines. The label 兼業 is the third, a the eighth, b the ninth and c the
    // tenth. With no closing tag to end the list it runs up to b, and c on the last line is left
    // out.
    const QString page =
        u"<th>免許証番号</th>\n<td>1</td>\n<td>兼業</td>\n\n\n\n\n<td>a</td>\n<td>b</td>\n<td>c</td>"_s;
    EXPECT_EQ(extractOverview(inputFor(page))[Column::SideBusinesses], u"a、b"_s);
}

// The labelled part of an overview page as the site serves it today.
QStringList overviewLines2026()
{
    // Here the labels are indented by a tab, and some have a style attribute or a <br> inside, yet
    // all of them have to be recognised. The dates have era letters, such as R10 or S40, and the
    // two lists have labels but no items.
    return {
        u"<table class=\"re_summ\">"_s,
        u"\t<th>免許証番号</th>"_s,
        u"\t<td>東京都知事免許　(17)第000001号</td>"_s,
        u"\t<th>免許の有効期間</th>"_s,
        u"\t<td>R05年04月27日からR10年04月26日まで</td>"_s,
        u"\t<th>法人・個人の別</th>"_s,
        u"\t<td>法人</td>"_s,
        u"\t<th>最初の免許年月日</th>"_s,
        u"\t<td>S40年04月26日</td>"_s,
        u"\t<th>商号又は名称</th>"_s,
        u"\t<td><p class=\"phonetic\">ｶﾌﾞｼｷｶﾞｲｼﾔ　ﾐﾎﾝﾌﾄﾞｳｻﾝ</p>株式会社　見本不動産</td>"_s,
        u"\t<th>代表者の氏名<br>([]内は旧姓)</th>"_s,
        u"\t<td><p class=\"phonetic\">ﾐﾎﾝ　ﾀﾛｳ</p>見本　太郎</td>"_s,
        u"\t<th>主たる事務所の<br />所在地</th>"_s,
        u"\t<td>東京都千代田区霞が関２－１－３</td>"_s,
        u"\t<th style=\"width : 100px;\">電話番号</th>"_s,
        u"\t<td>03-0000-0001</td>"_s,
        u"\t<th>総従事者数</th>"_s,
        u"\t<td>16<span class=\"phonetic\">人</span></td>"_s,
        u"\t<th>うち、専任の宅地建物取引士の数</th>"_s,
        u"\t<td>5<span class=\"phonetic\">人</span></td>"_s,
        u"\t<th style=\"width : 180px;\">加入している<br />宅地建物取引業保証協会</th>"_s,
        u"\t<td style=\"width : 290px;\">"_s,
        u"\t\t（公社）全国宅地建物取引業保証協会"_s,
        u"\t</td>"_s,
        u"\t<th>免許申請時の資本金</th>"_s,
        u"\t<td>1,000万円</td>"_s,
        u"</table>"_s,
        u"<table class=\"re_summ6\">"_s,
        u"\t<td>兼業</td>"_s,
        u"</table>"_s,
        u"<table class=\"re_summ7\">"_s,
        u"\t<td>所属団体</td>"_s,
        u"</table>"_s,
    };
}

// The extra columns of a row: the licence's last day from 免許有効期間 and
// the staff counts, which only today's layout shows.
TEST(ExtractOverview, ExtraColumns)
{
    struct Case
    {
        const char *name;
        QStringList lines;
        // In order: the licence's last day, the number of staff, and the number of 専任 staff.
        QStringList extra;
    };
    // Swaps only the cell of the total, so the 5 of the second count has to survive in each case.
    // The text searched for must equal the line in overviewLines2026() exactly, since replace()
    // needs a valid index.
    const auto staffCell = [](const QString &cell) {
        QStringList lines = overviewLines2026();
        lines.replace(lines.indexOf(u"\t<td>16<span class=\"phonetic\">人</span></td>"_s), cell);
        return lines;
    };
    // The last day is the second date of the period, turned into a Western year: R10 is 2018 + 10,
    // so 2028/04/26, and 令和8年 gives 2026. A count may have a thousands comma and a 人 after it, so
    // "1,203人" gives 1203, but further text leaves the field empty instead of giving its first
    // number.
    const Case cases[] = {
        {"Today", overviewLines2026(), {u"2028/04/26"_s, u"16"_s, u"5"_s}},
        {"FullWidthDigits",
         staffCell(u"\t<td>１６<span class=\"phonetic\">人</span></td>"_s),
         {u"2028/04/26"_s, u"16"_s, u"5"_s}},
        {"Thousands", staffCell(u"\t<td>1,203人</td>"_s), {u"2028/04/26"_s, u"1203"_s, u"5"_s}},
        {"NoNumber", staffCell(u"\t<td>－</td>"_s), {u"2028/04/26"_s, QString(), u"5"_s}},
        {"MoreThanANumber", staffCell(u"\t<td>16人（うち非常勤2人）</td>"_s), {u"2028/04/26"_s, QString(), u"5"_s}},
        {"TheDesignsLayout", overviewLines(), {u"2026/01/01"_s, QString(), QString()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList line = extractOverview(inputFor(capturedPage(c.lines))).toList(true);
        // Checked first, because the extra columns are taken as whatever follows the first
        // ColumnCount values.
        ASSERT_EQ(line.size(), ColumnCount + ExtraColumnCount);
        EXPECT_EQ(line.mid(ColumnCount), c.extra);
    }
}

// Uses the number of a Column as its bit, so the sets can be combined with & and ~.
ColumnSet columnsOf(std::initializer_list<Column> columns)
{
    ColumnSet set;
    for (const Column column : columns)
        set.set(size_t(column));
    return set;
}

// What the run reports of a page: the labelled columns it lacks.
TEST(LabelsFound, NamesTheLabelledColumnsAPageLacks)
{
    struct Case
    {
        const char *name;
        QStringList lines;
        ColumnSet missing;
    };
    // Takes the lines by value, so the caller's list stays whole. A line that is not found is
    // silently left in place, and the case would then fail for a label that is still there.
    const auto without = [](QStringList lines, const QString &line) {
        lines.removeOne(line);
        return lines;
    };
    const auto renamed = [](QStringList lines, const QString &from, const QString &to) {
        lines.replace(lines.indexOf(from), to);
        return lines;
    };
    // Moves the telephone label from its place in the table to just above </body>, which is below
    // the 所属団体 list.
    QStringList telephoneLast = without(overviewLines(), u"  <th>電話番号</th>"_s);
    telephoneLast.insert(telephoneLast.size() - 1, u"<th>電話番号</th>"_s);
    QStringList capitalInAComment = overviewLines();
    const qsizetype capital = capitalInAComment.indexOf(u"  <th>免許申請時の資本金</th>"_s);
    // The closing mark goes in first: inserting the opening mark moves the label down by one, and
    // the position would no longer fit. With the label at n, the marks end up at n and n + 2, and
    // the value cell stays outside the comment.
    capitalInAComment.insert(capital + 1, u"-->"_s);
    capitalInAComment.insert(capital, u"<!--"_s);
    // A label must match as a whole: 免許申請時の資本金額 is not taken for 免許申請時の資本金. The tag counts as
    // well, since 所属団体 in a <th> is not the list's label, which stands in a <td>.
    const Case cases[] = {
        {"EveryLabel", overviewLines(), {}},
        {"EveryLabel2026", overviewLines2026(), {}},
        {"NoCapital", without(overviewLines(), u"  <th>免許申請時の資本金</th>"_s), columnsOf({Column::Capital})},
        {"CapitalRenamed2026",
         renamed(overviewLines2026(), u"\t<th>免許申請時の資本金</th>"_s, u"\t<th>免許申請時の資本金額</th>"_s),
         columnsOf({Column::Capital})},
        {"ListsRenamed2026",
         renamed(renamed(overviewLines2026(), u"\t<td>兼業</td>"_s, u"\t<td>兼業の種類</td>"_s),
                 u"\t<td>所属団体</td>"_s, u"\t<th>所属団体</th>"_s),
         columnsOf({Column::SideBusinesses, Column::Organisations})},
        // Below the 所属団体 list nothing is read, so a label there is none.
        {"LabelBelowTheLastList", telephoneLast, columnsOf({Column::Telephone})},
        {"CapitalInACommentOnly", capitalInAComment, columnsOf({Column::Capital})},
        {"NoPage", {}, labelledColumns()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The mask is needed because ~ also sets the bits of columns that have no label, and those
        // would be reported as lacking on every page.
        EXPECT_EQ(labelledColumns() & ~labelsFound(CapturedPage(c.lines)), c.missing);
    }
}

} // namespace
