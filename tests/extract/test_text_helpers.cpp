#include "extract/TextHelpers.h"
#include "extract/uniCommon.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct SplitTextCase
{
    const char *name;
    QString text;
    QString delimiter;
    QStringList pieces;
};

class SplitTextTest : public ::testing::TestWithParam<SplitTextCase>
{
};

TEST_P(SplitTextTest, appendsPieces)
{
    const SplitTextCase &c = GetParam();
    QStringList pieces;
    splitText(c.text, c.delimiter, pieces);
    EXPECT_EQ(pieces, c.pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SplitTextTest,
    ::testing::Values(
        SplitTextCase{"Plain", u"a,b,c"_s, u","_s, {u"a"_s, u"b"_s, u"c"_s}},
        SplitTextCase{"EmptyPiecesDropped", u",a,,b,"_s, u","_s, {u"a"_s, u"b"_s}},
        SplitTextCase{"NoDelimiter", u"abc"_s, u","_s, {u"abc"_s}},
        SplitTextCase{"OnlyDelimiters", u",,,"_s, u","_s, {}},
        SplitTextCase{"EmptyText", QString(), u","_s, {}},
        SplitTextCase{"SpacesKept", u" a , b "_s, u","_s, {u" a "_s, u" b "_s}},
        SplitTextCase{"BreakTrailing", u"x<br>y<br>"_s, u"<br>"_s, {u"x"_s, u"y"_s}},
        SplitTextCase{"BreakLeading", u"<br><br>z"_s, u"<br>"_s, {u"z"_s}},
        SplitTextCase{"CaseSensitive", u"x<BR>y"_s, u"<br>"_s, {u"x<BR>y"_s}},
        SplitTextCase{"EmptyDelimiter", u"a,b"_s, QString(), {u"a,b"_s}},
        SplitTextCase{"NoOverlap", u"aaaaa"_s, u"aa"_s, {u"a"_s}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SplitText, AppendsBehindWhatTheListHolds)
{
    QStringList pieces{u"old"_s};
    splitText(u"a,b"_s, u","_s, pieces);
    splitText(u"c"_s, u","_s, pieces);
    const QStringList expected{u"old"_s, u"a"_s, u"b"_s, u"c"_s};
    EXPECT_EQ(pieces, expected);
}

TEST(NormalizeWidth, ConvertsSpacesDashesAndDigitsOnly)
{
    const struct
    {
        QString text;
        QString normalized;
    } cases[] = {
        {u"〒１２３－４５６７"_s, u"〒123-4567"_s},
        {u"１丁目２番３号　４階"_s, u"1丁目2番3号 4階"_s},
        {u"０―９"_s, u"0-9"_s},
        {u"ーＡ‐—−"_s, u"ーＡ‐—−"_s},
        {QString(), QString()},
    };
    for (const auto &c : cases) {
        const QString result = normalizeWidth(c.text);
        EXPECT_EQ(result, c.normalized) << c.text.toStdString();
        EXPECT_EQ(result.size(), c.text.size());
    }
}

TEST(StripTags, RemovesEveryTag)
{
    const struct
    {
        QString text;
        QString stripped;
    } cases[] = {
        {u"<td class=\"x\" nowrap>本店</td>"_s, u"本店"_s},
        {u"a<b"_s, u"a<b"_s},
        {u"x <y> z"_s, u"x  z"_s},
        {u"<>"_s, u"<>"_s},
        {u"a<<b>c"_s, u"ac"_s},
        {u"<<>"_s, QString()},
        {u"<><b>"_s, u"<>"_s},
        {u"a<>>b"_s, u"a<>>b"_s},
        {u"<b>x<"_s, u"x<"_s},
        {u"a<b\nc>d"_s, u"ad"_s},
        {u"&lt;b&gt;"_s, u"&lt;b&gt;"_s},
        {QString(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(stripTags(c.text), c.stripped) << c.text.toStdString();
}

TEST(DecodeReferences, DecodesTheFourSerialisedReferencesInOnePass)
{
    const struct
    {
        QString text;
        QString decoded;
    } cases[] = {
        {u"試験建設&amp;興業"_s, u"試験建設&興業"_s},
        {u"&lt;ミライ&gt;"_s, u"<ミライ>"_s},
        {u"天神&nbsp;ビル"_s, u"天神 ビル"_s},
        {u"&amp;lt;"_s, u"&lt;"_s},
        {u"&amp;amp;&amp;"_s, u"&amp;&"_s},
        {u"&quot;&#38;&AMP;&amp"_s, u"&quot;&#38;&AMP;&amp"_s},
        {u"a & b &&amp;"_s, u"a & b &&"_s},
        {u"\u00A0"_s, u"\u00A0"_s},
        {QString(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodeReferences(c.text), c.decoded) << c.text.toStdString();
}

TEST(CellText, DecodesOnlyAfterTheTagsAreGone)
{
    EXPECT_EQ(cellText(u"<td>&lt;b&gt;&amp;</td>"_s), u"<b>&"_s);
}

TEST(LabelColumn, MapsTheTenLabelsAndTheirNotes)
{
    const struct
    {
        QString label;
        std::optional<Column> column;
    } cases[] = {
        {u"免許証番号"_s, Column::LicenseNumber},
        {u"免許の有効期間"_s, Column::Validity},
        {u"法人・個人の別"_s, Column::Kind},
        {u"最初の免許年月日"_s, Column::FirstLicence},
        {u"商号又は名称"_s, Column::TradeName},
        {u"代表者の氏名"_s, Column::Representative},
        {u"主たる事務所の所在地"_s, Column::OfficeAddress},
        {u"電話番号"_s, Column::Telephone},
        {u"加入している宅地建物取引業保証協会"_s, Column::GuaranteeAssociation},
        {u"免許申請時の資本金"_s, Column::Capital},
        {u"代表者の氏名([]内は旧姓)"_s, Column::Representative},
        {u"代表者の氏名（旧姓）"_s, Column::Representative},
        {u"電話番号[代表]"_s, Column::Telephone},
        {u"免許証番号("_s, Column::LicenseNumber},
        {u" 商号又は名称"_s, std::nullopt},
        {u" 代表者の氏名([]内は旧姓)"_s, std::nullopt},
        {u"商号または名称"_s, std::nullopt},
        {u"代表者の氏名 ([]内は旧姓)"_s, std::nullopt},
        {u"代表者の氏名等"_s, std::nullopt},
        {u"代表者の氏名)"_s, std::nullopt},
        {u"([]内は旧姓)"_s, std::nullopt},
        {u"兼業"_s, std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(labelColumn(c.label), c.column) << c.label.toStdString();
}

} // namespace
