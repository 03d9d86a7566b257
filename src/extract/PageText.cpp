#include "extract/PageText.h"

#include "platform/Trimmed.h"

namespace {

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Writes the UTF-8 form of the character at text[i] to out and returns how
// many code units it took. A lone surrogate becomes U+FFFD rather than bytes
// no decoder would accept.
qsizetype writeUtf8(QStringView text, qsizetype i, char *&out)
{
    const char32_t u = text[i].unicode();
    if (u < 0x800) {
        *out++ = char(0xC0 | (u >> 6));
        *out++ = char(0x80 | (u & 0x3F));
        return 1;
    }
    if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        const char32_t code = QChar::surrogateToUcs4(char16_t(u), text[i + 1].unicode());
        *out++ = char(0xF0 | (code >> 18));
        *out++ = char(0x80 | ((code >> 12) & 0x3F));
        *out++ = char(0x80 | ((code >> 6) & 0x3F));
        *out++ = char(0x80 | (code & 0x3F));
        return 2;
    }
    const char32_t code = QChar::isSurrogate(u) ? 0xFFFD : u;
    *out++ = char(0xE0 | (code >> 12));
    *out++ = char(0x80 | ((code >> 6) & 0x3F));
    *out++ = char(0x80 | (code & 0x3F));
    return 1;
}

// Reads one item starting at pos (see splitDelimited) into item and returns
// the position behind it.
qsizetype readItem(QStringView text, qsizetype pos, QChar delimiter, QString &item)
{
    const qsizetype n = text.size();
    if (text[pos] != u'"') {
        qsizetype end = text.indexOf(delimiter, pos);
        if (end < 0)
            end = n;
        item = text.mid(pos, end - pos).toString();
        return end;
    }
    // A quoted item; only a doubled quote forces a copy piece by piece.
    ++pos;
    item.clear();
    while (true) {
        const qsizetype quote = text.indexOf(u'"', pos);
        if (quote < 0) {
            item += text.mid(pos);
            return n;
        }
        item += text.mid(pos, quote - pos);
        if (quote + 1 < n && text[quote + 1] == u'"') {
            item += u'"';
            pos = quote + 2;
            continue;
        }
        return quote + 1;
    }
}

// What hides a stretch of the page from its markup.
enum class Hidden { None, Script, Comment };

constexpr QStringView ScriptOpening = u"<script";
constexpr QStringView CommentOpening = u"<!--";

// Where a script element or a comment opens at or after `from`, or -1, and
// which of the two it is. The browser writes the page's tag names in lower
// case; "<scripts" or "<script-x" is no script. Every line of every page is
// searched, so the search goes from one "<" to the next.
qsizetype hiddenOpening(QStringView line, qsizetype from, Hidden &kind)
{
    const char16_t *text = line.utf16();
    const qsizetype size = line.size();
    for (qsizetype at = line.indexOf(u'<', from); at >= 0 && at + CommentOpening.size() <= size;
         at = line.indexOf(u'<', at + 1)) {
        if (text[at + 1] == u'!' && text[at + 2] == u'-' && text[at + 3] == u'-') {
            kind = Hidden::Comment;
            return at;
        }
        if (text[at + 1] != u's' || line.mid(at, ScriptOpening.size()) != ScriptOpening)
            continue;
        const qsizetype after = at + ScriptOpening.size();
        if (after == size || line[after] == u'>' || line[after] == u'/' || line[after].isSpace()) {
            kind = Hidden::Script;
            return at;
        }
    }
    return -1;
}

// The parts of a line outside script elements and comments; hidden says
// what the line starts inside and is left saying what it ends inside.
QString outsideHidden(QStringView line, Hidden &hidden)
{
    QString kept;
    qsizetype at = 0;
    while (at < line.size()) {
        if (hidden != Hidden::None) {
            const QStringView closing = hidden == Hidden::Script ? QStringView(u"</script>") : QStringView(u"-->");
            const qsizetype close = line.indexOf(closing, at);
            if (close < 0)
                break;
            at = close + closing.size();
            hidden = Hidden::None;
            continue;
        }
        const qsizetype open = hiddenOpening(line, at, hidden);
        if (open < 0) {
            kept += line.mid(at);
            break;
        }
        kept += line.mid(at, open - at);
        // The browser closes "<!-->" and "<!--->" at once: the closing "-->"
        // may share the opening's dashes.
        at = open + (hidden == Hidden::Comment ? CommentOpening.size() - 2 : ScriptOpening.size());
    }
    return kept;
}

} // namespace

std::optional<QString> decodeCapture(const QString &resultAsJson)
{
    const QStringView text(resultAsJson);
    const qsizetype n = text.size();
    // No code unit gives more than three bytes (a surrogate pair gives four).
    QByteArray bytes(n * 3, Qt::Uninitialized);
    char *out = bytes.data();
    for (qsizetype i = 0; i < n;) {
        const char16_t u = text[i].unicode();
        if (u == '%') {
            if (i + 1 < n && text[i + 1] == u'%') {
                *out++ = '%';
                i += 2;
                continue;
            }
            const int high = i + 1 < n ? hexValue(text[i + 1]) : -1;
            const int low = i + 2 < n ? hexValue(text[i + 2]) : -1;
            if (high < 0 || low < 0)
                return std::nullopt;
            *out++ = char(high * 16 + low);
            i += 3;
        } else if (u < 0x80) {
            // "+" is kept: the capture script leaves it unencoded, so it is a
            // plus sign of the page, not an encoded space.
            *out++ = char(u);
            ++i;
        } else {
            i += writeUtf8(text, i, out);
        }
    }
    bytes.truncate(out - bytes.constData());
    // Invalid sequences become U+FFFD; a damaged page is still read.
    return QString::fromUtf8(bytes);
}

QStringList splitDelimited(const QString &text, QChar delimiter)
{
    const QStringView view(text);
    const qsizetype n = view.size();
    QStringList items;
    QString item;
    qsizetype pos = 0;
    while (pos < n) {
        pos = readItem(view, pos, delimiter, item);
        items.append(item);
        if (pos < n && view[pos] == delimiter) {
            ++pos;
            if (pos == n)
                items.append(QString());
        }
    }
    return items;
}

QStringList splitPageLines(const QString &pageText)
{
    return splitDelimited(pageText, u'\n');
}

QStringList linesOutsideScriptsAndComments(const QStringList &lines)
{
    // The list is shared with the page's until a line changes, and the lines
    // of plain markup are shared still: most of a page costs one search.
    QStringList kept = lines;
    Hidden hidden = Hidden::None;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        Hidden opened = Hidden::None;
        if (hidden == Hidden::None && hiddenOpening(lines[i], 0, opened) < 0)
            continue;
        kept[i] = outsideHidden(lines[i], hidden);
    }
    return kept;
}

CapturedPage::CapturedPage(const QStringList &lines)
    : m_lines(lines)
    , m_markup(linesOutsideScriptsAndComments(lines))
{}

CapturedPage CapturedPage::fromText(const QString &pageText)
{
    return CapturedPage(splitPageLines(pageText));
}

bool anyLineContains(const QStringList &lines, QStringView text)
{
    for (const QString &line : lines) {
        if (line.contains(text))
            return true;
    }
    return false;
}

bool hasTableHead(const QStringList &lines)
{
    for (const QString &line : lines) {
        if (trimmedView(line).startsWith(u"<th"))
            return true;
    }
    return false;
}
