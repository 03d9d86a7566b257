/*
 * Checks how a captured page becomes lines of text to read. decodeCapture turns percent codes into
 * UTF-8 text or gives nothing at all, splitPageLines cuts that text at line feeds and at the
 * quotes that wrap a line, and linesOutsideScriptsAndComments then blanks what a browser would not
 * show as page content. Most tests walk a table of cases, and SCOPED_TRACE puts the case's name
 * into a failure message. One test chains the first two steps on a whole captured page.
 */
#include "extract/PageText.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(DecodeCapture, Decodes)
{
    struct Case
    {
        const char *name;
        QString captured;
        std::optional<QString> page;
    };
    // A broken percent code anywhere fails the whole text, while bytes that decode but are not
    // UTF-8 only turn into U+FFFD. In "100%%41" the pair gives one percent sign and is used up, so
    // the "41" behind it stays text and does not become "A". A plus sign is not read as a space.
    const Case cases[] = {
        {"JsonQuotesStay", u"\"%3Chtml%3E\""_s, u"\"<html>\""_s},
        {"UpperAndLowerHex", u"%E3%81%82%e3%81%84"_s, u"あい"_s},
        {"DoublePercentIsPercent", u"100%%41"_s, u"100%41"_s},
        {"PlusStaysPlus", u"A+B%E4%B8%8D%E5%8B%95%E7%94%A3"_s, u"A+B不動産"_s},
        {"NonAsciiPassesThrough", u"株式会社😀"_s, u"株式会社😀"_s},
        {"InvalidUtf8BecomesReplacement", u"a%FFb"_s, u"a\uFFFDb"_s},
        {"LoneSurrogateBecomesReplacement", u"a"_s + QChar(0xD800) + u"b"_s, u"a\uFFFDb"_s},
        {"PercentAtEndFails", u"abc%"_s, std::nullopt},
        {"PercentWithOneDigitFails", u"abc%4"_s, std::nullopt},
        {"PercentWithoutHexFails", u"50%OFF"_s, std::nullopt},
        {"EmptyText", QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeCapture(c.captured), c.page);
    }
}

TEST(SplitPageLines, Splits)
{
    struct Case
    {
        const char *name;
        QString text;
        QStringList lines;
    };
    // A quote opens a quoted line only as the first character of a line; elsewhere it is plain
    // text. The line feed right after a closing quote belongs to that line, but other text there
    // starts a line of its own: "a"bc gives a and bc. Text without characters has no lines,
    // whereas a lone line feed has two empty ones.
    const Case cases[] = {
        {"EmptyLinesAndTrailingLf", u"a\n\nb\n"_s, {u"a"_s, QString(), u"b"_s, QString()}},
        {"EmptyText", QString(), {}},
        {"LoneLf", u"\n"_s, {QString(), QString()}},
        {"NoQuoteIsOneLine", u"abc"_s, {u"abc"_s}},
        {"CrStaysInLine", u"a\r\nb"_s, {u"a\r"_s, u"b"_s}},
        {"FormFieldEcho", u"\"50\""_s, {u"50"_s}},
        {"QuotedSpansLf", u"x\n\"a\nb\"\ny"_s, {u"x"_s, u"a\nb"_s, u"y"_s}},
        {"DoubledQuoteInsideQuoted", u"\"a\"\"b\"\nc"_s, {u"a\"b"_s, u"c"_s}},
        {"TextAfterClosingQuoteStartsLine", u"\"a\"bc\nd"_s, {u"a"_s, u"bc"_s, u"d"_s}},
        {"UnclosedQuoteRunsToEnd", u"\"a\nb"_s, {u"a\nb"_s}},
        {"QuoteInsideLineIsPlain", u"a\"b\nc"_s, {u"a\"b"_s, u"c"_s}},
        {"CapturedPage",
         u"\"<html lang=\"ja\">\n<body>A+B</body>\n</html>\""_s,
         {u"<html lang="_s, u"ja\">"_s, u"<body>A+B</body>"_s, u"</html>\""_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(splitPageLines(c.text), c.lines);
    }
}

TEST(PageText, CapturedPageDecodesAndSplits)
{
    const QString captured = u"\"%3Chtml%20lang=%22ja%22%3E%0A%3Cbody%3EA+B%3C/body%3E%0A%3C/html%3E\""_s;
    const std::optional<QString> page = decodeCapture(captured);
    // Ends the test here when decoding failed, since the dereference of an empty optional below
    // would be undefined.
    ASSERT_TRUE(page.has_value());
    // The leading quote of the capture opens a quoted line, which ends at the next quote, the one
    // after lang=. So the first tag falls into two lines, and the final quote stays on the last
    // line because it does not stand at a line's start.
    const QStringList expected{u"<html lang="_s, u"ja\">"_s, u"<body>A+B</body>"_s, u"</html>\""_s};
    EXPECT_EQ(splitPageLines(*page), expected);
}

TEST(PageText, SplitDelimitedReadsQuotedCommas)
{
    // The comma within quotes does not split and the quotes go, while each comma at the end still
    // opens a field: "a,b",c,, gives four fields, the last two empty.
    const QStringList expected{u"a,b"_s, u"c"_s, QString(), QString()};
    EXPECT_EQ(splitDelimited(u"\"a,b\",c,,"_s, u','), expected);
}

TEST(LinesOutsideScriptsAndComments, LeavesThemOutLineForLine)
{
    struct Case
    {
        const char *name;
        QStringList lines;
        QStringList kept;
    };
    // As many lines come out as go in: a line wholly inside a script or comment turns empty, so
    // later line positions still hold. Whichever opens first rules until its own end, so a script
    // tag in a comment opens nothing, nor does a comment mark in a script. Scripts do not nest;
    // the first closing tag ends them.
    const Case cases[] = {
        {"NoScript", {u"<p>a</p>"_s, u"b"_s}, {u"<p>a</p>"_s, u"b"_s}},
        {"ScriptWithinALine", {u"a<script>var t = 'x';</script>b"_s, u"c"_s}, {u"ab"_s, u"c"_s}},
        {"ScriptOverLines",
         {u"a<script type=\"text/javascript\">"_s, u"id=\"kenCode\""_s, u"</script>b"_s, u"c"_s},
         {u"a"_s, QString(), u"b"_s, u"c"_s}},
        {"OpeningTagOverLines", {u"<script"_s, u"  src=\"x.js\">x</script><p>"_s}, {QString(), u"<p>"_s}},
        {"SeveralScripts",
         {u"<script>1</script>a<script src=\"b.js\"></script>b<script>"_s, u"2"_s, u"</script>"_s},
         {u"ab"_s, QString(), QString()}},
        {"UnclosedRunsToTheEnd", {u"a<script>"_s, u"<th>x</th>"_s, u"</div>"_s}, {u"a"_s, QString(), QString()}},
        {"OpeningTagsWithinAScript", {u"<script>document.write('<script src=x.js>')</script>a"_s}, {u"a"_s}},
        {"OtherElementsStay",
         {u"<scripts>a</scripts><noscript>b</noscript>"_s},
         {u"<scripts>a</scripts><noscript>b</noscript>"_s}},
        {"CommentWithinALine", {u"<p>a<!-- <th>x</th> -->b</p>"_s, u"c"_s}, {u"<p>ab</p>"_s, u"c"_s}},
        {"CommentOverLines",
         {u"a<!--"_s, u"<select id=\"kenCode\">"_s, u"-->b<!-- c -->d"_s},
         {u"a"_s, QString(), u"bd"_s}},
        {"EmptyCommentsCloseAtOnce", {u"a<!---->b<!-->c<!--->d"_s}, {u"abcd"_s}},
        {"ScriptOpeningInAComment",
         {u"<!-- <script type=\"text/javascript\"> -->"_s, u"<th>x</th>"_s},
         {QString(), u"<th>x</th>"_s}},
        {"CommentedOutScriptWithAnUnknownClosing",
         {u"<!--"_s, u"<script>"_s, u"</SCRIPT>"_s, u"-->"_s, u"<th>x</th>"_s},
         {QString(), QString(), QString(), QString(), u"<th>x</th>"_s}},
        {"CommentOpeningInAScript",
         {u"<script><!--"_s, u"var a = 1; //--></script><th>x</th>"_s, u"<th>y</th>"_s},
         {QString(), u"<th>x</th>"_s, u"<th>y</th>"_s}},
        {"UnclosedCommentRunsToTheEnd", {u"a<!-- -- >"_s, u"<th>x</th>"_s}, {u"a"_s, QString()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(linesOutsideScriptsAndComments(c.lines), c.kept);
    }
}

} // namespace
