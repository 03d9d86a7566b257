/*
 * Follows a result list to the request for one broker's details. readListForm picks the form that
 * belongs to the list and collects what a browser would submit, detailForm sets the licence key in
 * those fields, and encodeForm turns them into the body. The steps are tested apart, each on input
 * written out here, and the field lists are compared in order.
 */
#include "extract/ListForm.h"

#include <gtest/gtest.h>

// Found by the test framework for the type's namespace.
void PrintTo(const FormField &field, std::ostream *os)
{
    *os << field.name.toStdString() << '=' << field.value.toStdString();
}

namespace {

// A result list inside its form, as the live site serves it, with a form of
// another kind before it and fields a browser does not submit.
const QString ListPage = QStringLiteral(R"PAGE(<html lang="ja"><body>
<form name="menu" action="/TAKKEN/menu.do"><input type="hidden" name="menuNo" value="1"></form>
<form id="tkModel" name="tkModel" method="post" action="/TAKKEN/takkenKensaku.do">
<input type="text" id="comNameKanjiOnly" name="comNameKanjiOnly" value="試験&amp;興業 &#x20BB7;&quot;">
<input type="radio" name="rdoSelectName" value="kana">
<input type="radio" name="rdoSelectName" value="kanji" checked>
<input type="checkbox" name="flag">
<select id="kenCode" name="kenCode">
<option value="">選択してください</option>
<option value="13" selected>東京都</option>
</select>
<select id="dispCount" name="dispCount"><option value="10">10件</option><option value="50">50件</option></select>
<select name="sortValue"><option>  免許
 行政庁 </option></select>
<input type="text" name="licenseNoFrom" value="" disabled>
<input type=hidden name=CMD value=selectPage>
<input type="hidden" id="sv_licenseNo" name="sv_licenseNo" value="">
<textarea name="memo">a &lt; b</textarea>
<img src="data:image/gif;name=btn_search.gif;base64,R0lGOD" onclick="js_Search()">
<input type="image" name="go" src="x.gif">
<input type="hidden" value="no name">
<table>
<tr>
<td><a href="javascript:void(0);" onclick="js_ShowDetail('13000001')">株式会社　見本不動産</a></td>
</tr>
</table>
</form>
</body></html>)PAGE");

TEST(ListForm, TheFieldsABrowserSubmitsOfTheFormThatHoldsTheList)
{
    // Left out are menuNo of the other form, the unchecked radio button and checkbox, the disabled
    // text, the image button and the input without a name. A select with nothing selected gives
    // its first option, so dispCount is 10. An option without a value gives its text, with the
    // line break and blanks inside it drawn together into one blank. An empty value still counts
    // as a field.
    const QList<FormField> expected = {
        {QStringLiteral("comNameKanjiOnly"), QStringLiteral("試験&興業 𠮷\"")},
        {QStringLiteral("rdoSelectName"), QStringLiteral("kanji")},
        {QStringLiteral("kenCode"), QStringLiteral("13")},
        {QStringLiteral("dispCount"), QStringLiteral("10")},
        {QStringLiteral("sortValue"), QStringLiteral("免許 行政庁")},
        {QStringLiteral("CMD"), QStringLiteral("selectPage")},
        {QStringLiteral("sv_licenseNo"), QString()},
        {QStringLiteral("memo"), QStringLiteral("a < b")},
    };
    EXPECT_EQ(readListForm(CapturedPage::fromText(ListPage)), expected);
}

TEST(ListForm, PagesWithoutTheListsForm)
{
    struct Case
    {
        const char *name;
        QString page;
        QList<FormField> fields;
    };
    // A form is taken for the list's by its detail links or by its sv_licenseNo field. The second
    // case has neither; the third has just the field and is still read.
    const Case cases[] = {
        {"NoForm", QStringLiteral("<html><body><p>検索結果：0件</p></body></html>"), {}},
        {"AFormOfAnotherKind",
         QStringLiteral("<html><body><form><input type=\"text\" name=\"q\" value=\"x\"></form></body></html>"),
         {}},
        // The links stand outside the form, which still carries the licence field.
        {"TheLinksOutsideTheForm",
         QStringLiteral("<html><body><form><input type=\"hidden\" name=\"sv_licenseNo\" value=\"\"></form>\n"
                        "<td><a onclick=\"js_ShowDetail('13000001')\">x</a></td></body></html>"),
         {{QStringLiteral("sv_licenseNo"), QString()}}},
        // A form in a comment is none of the page's.
        {"AFormInAComment",
         QStringLiteral("<html><body><!--<form><input name=\"sv_licenseNo\"></form>--></body></html>"),
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readListForm(CapturedPage::fromText(c.page)), c.fields);
    }
}

TEST(ListForm, TheDetailFormSetsTheKeyAndEmptiesTheCommand)
{
    const QList<FormField> list = {{QStringLiteral("kenCode"), QStringLiteral("13")},
                                   {QStringLiteral("CMD"), QStringLiteral("selectPage")},
                                   {QStringLiteral("sv_licenseNo"), QString()}};
    // Fields already there keep their places and others pass through unchanged; missing ones are
    // appended, the key before the command.
    const QList<FormField> expected = {{QStringLiteral("kenCode"), QStringLiteral("13")},
                                       {QStringLiteral("CMD"), QString()},
                                       {QStringLiteral("sv_licenseNo"), QStringLiteral("13000001")}};
    EXPECT_EQ(detailForm(list, QStringLiteral("13000001")), expected);
    // A form without them, or none at all, gets both.
    const QList<FormField> bare = {{QStringLiteral("sv_licenseNo"), QStringLiteral("13000001")},
                                   {QStringLiteral("CMD"), QString()}};
    EXPECT_EQ(detailForm({}, QStringLiteral("13000001")), bare);
}

TEST(ListForm, TheBodyIsEncodedAsAShiftJisPageSendsIt)
{
    const QList<FormField> fields = {
        {QStringLiteral("comNameKanjiOnly"), QStringLiteral("試験 &興業")},
        {QStringLiteral("name"), QStringLiteral("𠮷田")},
        {QStringLiteral("gaiji"), QString(QChar(0xE000))},
        {QStringLiteral("kept"), QStringLiteral("aZ09*-._~+?")},
        {QStringLiteral("CMD"), QString()},
    };
    // The text becomes CP932 bytes first, then each byte is escaped on its own. A second byte that
    // is a letter stays plain, so 田, 93 63, is %93c, while the gaiji's 40 is escaped. A blank
    // becomes a plus sign, and a real plus %2B. 𠮷 has no CP932 code and goes out as the decimal
    // reference &#134071; with its signs escaped, not as the question mark a CSV file gets.
    // Letters, digits and * - . _ stay, but the tilde does not.
    EXPECT_EQ(encodeForm(fields),
              QByteArray("comNameKanjiOnly=%8E%8E%8C%B1+%26%8B%BB%8B%C6"
                         "&name=%26%23134071%3B%93c"
                         "&gaiji=%F0%40"
                         "&kept=aZ09*-._%7E%2B%3F"
                         "&CMD="));
}

} // namespace
