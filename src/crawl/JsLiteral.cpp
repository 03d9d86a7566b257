/*
 * Works through the text one UTF-16 unit at a time in a single pass, so a backslash added by one
 * escape is never escaped again.
 */
#include "crawl/JsLiteral.h"

namespace {

QString unicodeEscape(char16_t code)
{
    return QLatin1String("\\u") + QString::number(uint(code), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

} // namespace

QString jsStringContent(const QString &text)
{
    QString literal;
    literal.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            literal += QLatin1String("\\\\");
            break;
        case u'\'':
            literal += QLatin1String("\\'");
            break;
        case u'\r':
            literal += QLatin1String("\\r");
            break;
        case u'\n':
            literal += QLatin1String("\\n");
            break;
        case u'<':
            literal += QLatin1String("\\x3C");
            break;
        // These two are separators, not Other_Control, so the default branch would let them
        // through, and older JavaScript engines end a line at them.
        case 0x2028:
        case 0x2029:
            literal += unicodeEscape(c.unicode());
            break;
        default:
            if (c.category() == QChar::Other_Control)
                literal += unicodeEscape(c.unicode());
            else
                literal += c;
        }
    }
    return literal;
}
