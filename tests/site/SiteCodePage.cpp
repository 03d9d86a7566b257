/*
 * Converts between Unicode text and the CP932 bytes of pages and forms. The encoder writes
 * characters the code page lacks as numeric references and remembers each conversion; the free
 * functions escape markup, decode submitted forms and search encoded bytes.
 */
#include "SiteCodePage.h"

#include "platform/AnsiCodePage.h"

QByteArray SiteEncoder::encode(const QString &text, bool hexReference)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    // Code points rather than UTF-16 units, so a surrogate pair yields one reference: 𠮷 becomes
    // "&#x20BB7;" or "&#134071;".
    const auto codePoints = text.toUcs4();
    for (const char32_t codePoint : codePoints) {
        // ASCII bypasses the converter, so a genuine "?" is never mistaken for its failure mark.
        // Markup passes unescaped.
        if (codePoint < 0x80) {
            out.append(char(codePoint));
            continue;
        }
        const QByteArray &bytes = bytesOf(codePoint);
        if (!bytes.isEmpty())
            out.append(bytes);
        else if (hexReference)
            out.append("&#x" + QByteArray::number(uint(codePoint), 16).toUpper() + ';');
        else
            out.append("&#" + QByteArray::number(uint(codePoint)) + ';');
    }
    return out;
}

// An empty entry records a character CP932 lacks, so failures are also converted just once.
const QByteArray &SiteEncoder::bytesOf(char32_t codePoint)
{
    auto it = m_bytes.find(codePoint);
    if (it == m_bytes.end()) {
        QByteArray bytes = toAnsi(QString::fromUcs4(&codePoint, 1));
        // The converter writes "?" for what CP932 cannot hold.
        if (bytes == "?")
            bytes.clear();
        it = m_bytes.insert(codePoint, bytes);
    }
    return *it;
}

QString htmlEscaped(const QString &text)
{
    QString out = text;
    // The ampersand goes first, or "&lt;" would become "&amp;lt;".
    out.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    out.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    out.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    // As the site writes it; the browser's copy of the page writes it so too.
    out.replace(QChar(0xA0), QLatin1String("&nbsp;"));
    return out;
}

QByteArray htmlEscapedBytes(const QByteArray &bytes)
{
    // Replacing single bytes cannot split a character: CP932 trail bytes start at 40, above all
    // four of these.
    QByteArray out = bytes;
    out.replace('&', "&amp;");
    out.replace('<', "&lt;");
    out.replace('>', "&gt;");
    out.replace('"', "&quot;");
    return out;
}

QByteArray percentDecoded(const QByteArray &text)
{
    QByteArray plus = text;
    // Before percent decoding, so that "%2B" remains a plus.
    plus.replace('+', ' ');
    return QByteArray::fromPercentEncoding(plus);
}

QList<QPair<QString, QByteArray>> parseFormBody(const QByteArray &body)
{
    QList<QPair<QString, QByteArray>> fields;
    // Split before decoding, so an encoded "&" or "=" stays inside its value. Values remain raw
    // bytes, and repeated names are kept in order.
    const QList<QByteArray> pairs = body.split('&');
    for (const QByteArray &pair : pairs) {
        if (pair.isEmpty())
            continue;
        const qsizetype equals = pair.indexOf('=');
        const QByteArray name = equals < 0 ? pair : pair.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        fields.append({QString::fromLatin1(percentDecoded(name)), percentDecoded(value)});
    }
    return fields;
}

namespace {

bool isLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

} // namespace

bool containsCp932(const QByteArray &haystack, const QByteArray &needle)
{
    if (needle.isEmpty())
        return true;
    for (qsizetype at = 0; at + needle.size() <= haystack.size();) {
        if (QByteArrayView(haystack).sliced(at).startsWith(needle))
            return true;
        // Steps by whole characters: a search for 5C must not match the second byte of ソ (83 5C).
        at += isLeadByte(static_cast<unsigned char>(haystack.at(at))) ? 2 : 1;
    }
    return false;
}
