#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Decodes a captured page: the JSON result of the capture script, a
// percent-encoded copy of the document. "%%" gives "%", "%" with two hex
// digits gives that byte, any other "%" makes the decoding fail; the bytes are
// read as UTF-8 (invalid sequences become U+FFFD). "+" stays a plus sign. The
// enclosing JSON quotes stay in the text.
std::optional<QString> decodeCapture(const QString &resultAsJson);

// Splits a captured page into lines at LF, reading a line that begins with a
// double quote as a quoted item that may span line feeds (two quotes inside it
// stand for one). Lines are not trimmed.
QStringList splitPageLines(const QString &pageText);

// The same split with another delimiter character (the office fields are
// split at commas this way).
QStringList splitDelimited(const QString &text, QChar delimiter);

// The page's lines with its script elements and comments left out, tags and
// all, line for line: a line inside a script or a comment becomes empty, so
// every line keeps its place. A script runs from "<script" to its
// "</script>", a comment from "<!--" to its "-->", each over any number of
// lines, or to the page's end when it is never closed; as the browser reads
// them, a "<!--" in a script is script text and a "<script" in a comment is
// comment text. What a script or a comment holds is no text of the page, so
// what a page is, and what it lists, must be told from these lines.
QStringList linesOutsideScriptsAndComments(const QStringList &lines);

// A captured page as its readers take it: split into its lines, and those
// lines with its scripts and comments left out (linesOutsideScriptsAndComments),
// each once. Every reader of a page (its kind, the failure check, the result
// list, the office and overview pages, the labels found) reads markup()
// alone; lines() are the page as it came, for its copies. A page is met by
// several readers, and cleaning it is most of what reading it costs.
class CapturedPage
{
public:
    CapturedPage() = default;
    explicit CapturedPage(const QStringList &lines);
    // The page text split at its line feeds (splitPageLines).
    static CapturedPage fromText(const QString &pageText);

    const QStringList &lines() const { return m_lines; }
    const QStringList &markup() const { return m_markup; }
    bool isEmpty() const { return m_lines.isEmpty(); }

private:
    QStringList m_lines;
    QStringList m_markup;
};

// Whether any of a page's lines holds the text.
bool anyLineContains(const QStringList &lines, QStringView text);

// Whether a line of the page begins with a table head cell ("<th"): the
// site's tables of data have them; its notices and failure pages none.
bool hasTableHead(const QStringList &lines);
