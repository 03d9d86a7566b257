/*
 * Checks the small text functions that turn the markup of a page into field values. They split
 * text at a delimiter, narrow full-width digits and spaces, remove tags, decode character
 * references and match a label to its column. cellText joins two of them, and the order in which
 * it does so has a test of its own. Each function has a table of cases that includes empty text.
 */
#include "extract/TextHelpers.h"
#include "extract/uniCommon.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(SplitText, AppendsPieces)
{
    struct Case
    {
        const char *name;
        QString text;
        QString delimiter;
        QStringList pieces;
    };
    // Empty pieces are dropped, so leading, doubled and trailing delimiters leave no trace.
    // Matches are taken from the left without overlap: "aaaaa" cut at "aa" uses four characters
    // and leaves one "a". An empty delimiter cuts nothing and returns the text whole.
    const Case cases[] = {
        {"Plain", u"a,b,c"_s, u","_s, {u"a"_s, u"b"_s, u"c"_s}},
        {"EmptyPiecesDropped", u",a,,b,"_s, u","_s, {u"a"_s, u"b"_s}},
        {"NoDelimiter", u"abc"_s, u","_s, {u"abc"_s}},
        {"OnlyDelimiters", u",,,"_s, u","_s, {}},
        {"EmptyText", QString(), u","_s, {}},
        {"SpacesKept", u" a , b "_s, u","_s, {u" a "_s, u" b "_s}},
        {"BreakTrailing", u"x<br>y<br>"_s, u"<br>"_s, {u"x"_s, u"y"_s}},
        {"BreakLeading", u"<br><br>z"_s, u"<br>"_s, {u"z"_s}},
        {"CaseSensitive", u"x<BR>y"_s, u"<br>"_s, {u"x<BR>y"_s}},
        {"EmptyDelimiter", u"a,b"_s, QString(), {u"a,b"_s}},
        {"NoOverlap", u"aaaaa"_s, u"aa"_s, {u"a"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // splitText appends to the list it is given, so each case needs a fresh one.
        QStringList pieces;
        splitText(c.text, c.delimiter, pieces);
        EXPECT_EQ(pieces, c.pieces);
    }
}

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
    struct Case
    {
        const char *name;
        QString text;
        QString normalized;
    };
    // Only the full-width hyphen-minus and the horizontal bar become "-". The long-vowel mark ー
    // looks much like them but is part of katakana words, so it has to stay, as do full-width
    // letters and the other dashes.
    const Case cases[] = {
        {"PostalCode", u"〒１２３－４５６７"_s, u"〒123-4567"_s},
        {"AddressWithIdeographicSpace", u"１丁目２番３号　４階"_s, u"1丁目2番3号 4階"_s},
        {"HorizontalBarIsADash", u"０―９"_s, u"0-9"_s},
        {"OtherDashesAndLettersStay", u"ーＡ‐—−"_s, u"ーＡ‐—−"_s},
        {"EmptyText", QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString result = normalizeWidth(c.text);
        EXPECT_EQ(result, c.normalized);
        // Each replacement is one character for one, so a position in the result is the same
        // position in the input.
        EXPECT_EQ(result.size(), c.text.size());
    }
}

TEST(StripTags, RemovesEveryTag)
{
    struct Case
    {
        const char *name;
        QString text;
        QString stripped;
    };
    // A tag runs from an opener to the next ">" with at least one character between them. So "<>"
    // is no tag and stays, while in "<<>" the second opener counts as content and all of it goes.
    // In "a<<b>c" the tag starts at the first opener, which leaves "ac".
    const Case cases[] = {
        {"CellTagsWithAttributes", u"<td class=\"x\" nowrap>本店</td>"_s, u"本店"_s},
        {"OpenerWithoutClose", u"a<b"_s, u"a<b"_s},
        {"SpacesAroundATagStay", u"x <y> z"_s, u"x  z"_s},
        {"EmptyTagStays", u"<>"_s, u"<>"_s},
        {"TagFromTheFirstOpener", u"a<<b>c"_s, u"ac"_s},
        {"OpenerInsideATag", u"<<>"_s, QString()},
        {"EmptyTagBeforeATag", u"<><b>"_s, u"<>"_s},
        {"EmptyTagBeforeACloser", u"a<>>b"_s, u"a<>>b"_s},
        {"OpenerAtTheEnd", u"<b>x<"_s, u"x<"_s},
        {"TagOverALineBreak", u"a<b\nc>d"_s, u"ad"_s},
        {"ReferencesStay", u"&lt;b&gt;"_s, u"&lt;b&gt;"_s},
        {"EmptyText", QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stripTags(c.text), c.stripped);
    }
}

TEST(DecodeReferences, DecodesTheFourSerialisedReferencesInOnePass)
{
    struct Case
    {
        const char *name;
        QString text;
        QString decoded;
    };
    // What a replacement yields is not read again: "&amp;lt;" gives "&lt;" and stops there, where
    // a second pass would make it "<". The names are case-sensitive and need their semicolon. The
    // reference &nbsp; becomes an ordinary space, but a no-break space already in the text is left
    // alone.
    const Case cases[] = {
        {"Ampersand", u"試験建設&amp;興業"_s, u"試験建設&興業"_s},
        {"AngleBrackets", u"&lt;ミライ&gt;"_s, u"<ミライ>"_s},
        {"NoBreakSpaceBecomesASpace", u"天神&nbsp;ビル"_s, u"天神 ビル"_s},
        {"ReferenceInAReference", u"&amp;lt;"_s, u"&lt;"_s},
        {"AmpersandsDecodedOnce", u"&amp;amp;&amp;"_s, u"&amp;&"_s},
        {"OtherReferencesStay", u"&quot;&#38;&AMP;&amp"_s, u"&quot;&#38;&AMP;&amp"_s},
        {"BareAmpersandsStay", u"a & b &&amp;"_s, u"a & b &&"_s},
        {"NoBreakSpaceCharacterStays", u"\u00A0"_s, u"\u00A0"_s},
        {"EmptyText", QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeReferences(c.text), c.decoded);
    }
}

TEST(CellText, DecodesOnlyAfterTheTagsAreGone)
{
    // Decoding first would turn &lt;b&gt; into a tag, which would then be stripped along with the
    // real ones, leaving just "&".
    EXPECT_EQ(cellText(u"<td>&lt;b&gt;&amp;</td>"_s), u"<b>&"_s);
}

TEST(LabelColumn, MapsTheTenLabelsAndTheirNotes)
{
    struct Case
    {
        const char *name;
        QString label;
        std::optional<Column> column;
    };
    // A label matches as if cut at its first "(", "（" or "[", and what is left must equal a known
    // label exactly. Nothing is trimmed, so a space in front of the label or before the note
    // prevents the match. A closing parenthesis without an opener cuts nothing, and a note alone
    // leaves no label to match.
    const Case cases[] = {
        {"LicenseNumber", u"免許証番号"_s, Column::LicenseNumber},
        {"Validity", u"免許の有効期間"_s, Column::Validity},
        {"Kind", u"法人・個人の別"_s, Column::Kind},
        {"FirstLicence", u"最初の免許年月日"_s, Column::FirstLicence},
        {"TradeName", u"商号又は名称"_s, Column::TradeName},
        {"Representative", u"代表者の氏名"_s, Column::Representative},
        {"OfficeAddress", u"主たる事務所の所在地"_s, Column::OfficeAddress},
        {"Telephone", u"電話番号"_s, Column::Telephone},
        {"GuaranteeAssociation", u"加入している宅地建物取引業保証協会"_s, Column::GuaranteeAssociation},
        {"Capital", u"免許申請時の資本金"_s, Column::Capital},
        {"NoteInParentheses", u"代表者の氏名([]内は旧姓)"_s, Column::Representative},
        {"NoteInFullWidthParentheses", u"代表者の氏名（旧姓）"_s, Column::Representative},
        {"NoteInBrackets", u"電話番号[代表]"_s, Column::Telephone},
        {"OpenParenthesisAlone", u"免許証番号("_s, Column::LicenseNumber},
        {"LeadingSpace", u" 商号又は名称"_s, std::nullopt},
        {"LeadingSpaceBeforeANote", u" 代表者の氏名([]内は旧姓)"_s, std::nullopt},
        {"OtherSpelling", u"商号または名称"_s, std::nullopt},
        {"SpaceBeforeTheNote", u"代表者の氏名 ([]内は旧姓)"_s, std::nullopt},
        {"MoreText", u"代表者の氏名等"_s, std::nullopt},
        {"CloseParenthesisAlone", u"代表者の氏名)"_s, std::nullopt},
        {"NoteAlone", u"([]内は旧姓)"_s, std::nullopt},
        {"OtherHeading", u"兼業"_s, std::nullopt},
        {"EmptyLabel", QString(), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(labelColumn(c.label), c.column);
    }
}

} // namespace
