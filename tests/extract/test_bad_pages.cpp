// Pages the site writes oddly or sends damaged, and what each must still give.

#include "extract/OfficeExtract.h"
#include "extract/OverviewExtract.h"
#include "extract/PageText.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// An overview page as the capture delivers it: a licence number, then lines.
QString overviewPage(const QStringList &lines)
{
    // The text opens and closes with a double quote, as the office page below does. The licence
    // number stands before a case's own lines, and rowOf expects it back however damaged those
    // lines are.
    return u"\"<html lang=\"ja\"><body>\n<table class=\"re_summ\">\n\t<th>免許証番号</th>\n"
           u"\t<td>福岡県知事免許　(1)第000001号</td>\n"_s
        + lines.join(u'\n') + u"\n</body></html>\""_s;
}

// Runs a page through extractOverview with one fixed hit. The hit carries no listed details, so a
// tested value has to come from the page or from the office passed in. The check on the licence
// number shows that the page was read as an overview at all; without it, an expected empty field
// would also pass on a page that gave nothing.
BrokerRow rowOf(const QString &page, const std::optional<ListedOffice> &office = std::nullopt)
{
    OverviewInput input;
    input.page = CapturedPage::fromText(page);
    input.hit = {u"40000001"_s, {u"福岡県"_s, u"本店"_s, std::nullopt}};
    input.office = office;
    input.site = {u"https://example.test"_s, u"/ZIZORO"_s};
    const BrokerRow row = extractOverview(input);
    EXPECT_FALSE(row[Column::LicenseNumber].isEmpty());
    return row;
}

QString fieldOf(Column column, const QStringList &lines)
{
    return rowOf(overviewPage(lines))[column];
}

// Fields 10 to 13, joined by "|", of a row whose office page holds one office
// row of these cells; the overview page gives its own address and telephone.
QString officeFieldsOf(const QString &date, const QString &address, const QString &phone)
{
    // The second cell is the office's name and has to match the name given to extractOffice below.
    const QString officePage = u"\"<html lang=\"ja\">\n<th>1</th>\n<td>本店</td>\n<td>主たる事務所</td>\n<td>"_s + date
        + u"</td>\n<td>"_s + address + u"</td>\n<td>"_s + phone + u"</td>\n</html>\""_s;
    // An address cell without a br still has to give an office here, but the row then leaves it
    // aside: that case expects an empty date and postcode, with the overview's 2-2 and
    // 092-000-0002.
    const std::optional<ListedOffice> office = extractOffice(CapturedPage::fromText(officePage), u"本店"_s);
    EXPECT_TRUE(office);
    const QStringList row =
        rowOf(overviewPage({u"\t<th>主たる事務所の<br>所在地</th>"_s, u"\t<td>福岡市中央区天神２－２</td>"_s,
                            u"\t<th style=\"width : 100px;\">電話番号</th>"_s, u"\t<td>092-000-0002</td>"_s}),
              office)
            .toList();
    // The cut relies on the date, postcode, address and telephone columns standing side by side in
    // this order.
    return row.mid(int(Column::OfficeEstablished), 4).join(u'|');
}

// The label cell comes 8000 times with nothing that closes the list, then four empty lines and two
// values. A reader that searched to the end of the page from each label would visit about 32
// million lines.
QStringList sideBusinessFlood()
{
    QStringList lines;
    for (int k = 0; k < 8000; ++k)
        lines.append(u"<td>兼業</td>"_s);
    return lines + QStringList{QString(), QString(), QString(), QString(), u"<td>建設業</td>"_s, u"<td>賃貸業</td>"_s};
}

TEST(BadPage, GivesTheSoundValue)
{
    struct Case
    {
        const char *name;
        // A function rather than a value, so that the extraction runs under the case's trace and a
        // failed check inside rowOf or officeFieldsOf names its case.
        std::function<QString()> read;
        QString sound;
    };
    const Case cases[] = {
        {"LabelWithNote",
         [] {
             // The phonetic paragraph in the same cell is no part of the name, while the bracketed
             // note behind the name stays.
             return fieldOf(Column::Representative,
                            {u"\t<th>代表者の氏名<br>([]内は旧姓)</th>"_s,
                             u"\t<td><p class=\"phonetic\">ﾐﾎﾝ　ﾀﾛｳ</p>見本　太郎[試験]</td>"_s});
         },
         u"見本　太郎[試験]"_s},
        {"AmpersandInName",
         [] {
             return fieldOf(Column::TradeName,
                            {u"\t<th>商号又は名称</th>"_s,
                             u"\t<td><p class=\"phonetic\">ｼｹﾝｹﾝｾﾂ&amp;ｺｳｷﾞｮｳ</p>試験建設&amp;興業　株式会社</td>"_s});
         },
         u"試験建設&興業　株式会社"_s},
        {"AngleBrackets",
         [] {
             // Tags have to go before references are decoded, or the decoded <1,000> would itself
             // be dropped as a tag.
             return fieldOf(Column::Capital, {u"\t<th>免許申請時の資本金</th>"_s, u"\t<td>&lt;1,000&gt;万円</td>"_s});
         },
         u"<1,000>万円"_s},
        {"NoBreakSpaceInAddress",
         [] {
             // The full-width １－１ comes out as 1-1, and the no-break space as a plain one.
             return fieldOf(
                 Column::OfficeAddress,
                 {u"\t<th>主たる事務所の<br>所在地</th>"_s, u"\t<td>福岡市中央区天神１－１&nbsp;見本ビル</td>"_s});
         },
         u"福岡市中央区天神1-1 見本ビル"_s},
        {"ReferenceDecodedOnce",
         [] {
             // One pass turns &amp;lt; into &lt; and stops there; a second would give an angle
             // bracket.
             return fieldOf(Column::Kind, {u"\t<th>法人・個人の別</th>"_s, u"\t<td>&amp;lt;法人&amp;gt;</td>"_s});
         },
         u"&lt;法人&gt;"_s},
        {"AssociationIndentedWithTabs",
         [] {
             return fieldOf(Column::GuaranteeAssociation,
                            {u"\t<th style=\"width : 180px;\">加入している<br>宅地建物取引業保証協会</th>"_s,
                             u"\t<td style=\"width : 290px;\">"_s, u"\t\t（公社）全国宅地建物取引業保証協会\t"_s,
                             u"\t</td>"_s});
         },
         u"（公社）全国宅地建物取引業保証協会"_s},
        {"OfficeAddressWithComma",
         [] {
             // The br parts the postcode from the address, and the comma in the address must not
             // part anything.
             return officeFieldsOf(u"平成10年04月01日"_s, u"〒810-0001<br>福岡市中央区天神１－１,２階"_s,
                                   u"092-000-0001"_s);
         },
         u"平成10年04月01日|〒810-0001|福岡市中央区天神1-1,2階|092-000-0001"_s},
        {"OfficeDateWithLeadingQuote",
         [] {
             return officeFieldsOf(u"\"平成\"10年04月01日"_s, u"〒810-0001<br>福岡市中央区天神１－１"_s,
                                   u"092-000-0001"_s);
         },
         u"\"平成\"10年04月01日|〒810-0001|福岡市中央区天神1-1|092-000-0001"_s},
        {"OfficeAddressWithoutBreak",
         [] { return officeFieldsOf(u"平成10年04月01日"_s, u"福岡市中央区天神１－１"_s, u"092-000-0001"_s); },
         u"||福岡市中央区天神2-2|092-000-0002"_s},
        {"EightThousandSideBusinessCellsWithoutListEnd",
         [] { return fieldOf(Column::SideBusinesses, sideBusinessFlood()); }, u"建設業、賃貸業"_s},
        {"TagOpenersWithoutClose",
         [] {
             // No opener is closed on its line, so the whole run of 100,000 is text and comes back
             // unchanged.
             return fieldOf(Column::Capital, {u"\t<th>免許申請時の資本金</th>"_s, u"\t<td>"_s + QString(100000, u'<')});
         },
         QString(100000, u'<')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.read(), c.sound);
    }
}

} // namespace
