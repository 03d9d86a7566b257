#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

// CP932 as the site writes and reads it.

// Turns text into CP932 through the platform's converter, writing each
// character CP932 lacks as a character reference: "&#x20BB7;" in a page,
// "&#134071;" in a form (the form is what the browser posts from a Shift_JIS
// page). Remembers each character's bytes, so a large data set converts
// quickly. Not thread-safe, like the converter it uses.
class SiteEncoder
{
public:
    QByteArray page(const QString &html) { return encode(html, true); }
    QByteArray form(const QString &text) { return encode(text, false); }

private:
    QByteArray encode(const QString &text, bool hexReference);
    const QByteArray &bytesOf(char32_t codePoint);

    QHash<char32_t, QByteArray> m_bytes; // empty: not in CP932
};

// Escapes a text for the page's markup: "&", "<", ">" and the no-break space.
QString htmlEscaped(const QString &text);
// The same for CP932 bytes: no trail byte of a double-byte character is below
// 0x40, so the ASCII specials can be replaced byte by byte.
QByteArray htmlEscapedBytes(const QByteArray &bytes);

// Fields of an application/x-www-form-urlencoded body, in posted order, with
// their values as bytes ('+' is a space, %XX a byte).
QList<QPair<QString, QByteArray>> parseFormBody(const QByteArray &body);
QByteArray percentDecoded(const QByteArray &text);

// Whether needle occurs in haystack at the start of a character, so that a
// trail byte followed by a lead byte never counts as a match.
bool containsCp932(const QByteArray &haystack, const QByteArray &needle);
