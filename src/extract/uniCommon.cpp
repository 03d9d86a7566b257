/*
 * Two stateless text helpers: one cuts a string at a delimiter, the other swaps some full-width
 * characters for ASCII one for one.
 */
#include "extract/uniCommon.h"

void splitText(const QString &text, const QString &delimiter, QStringList &pieces)
{
    if (text.isEmpty())
        return;
    if (delimiter.isEmpty()) {
        pieces.append(text);
        return;
    }
    const QStringView view(text);
    qsizetype pos = 0;
    while (pos < view.size()) {
        const qsizetype found = view.indexOf(delimiter, pos);
        if (found < 0) {
            pieces.append(view.mid(pos).toString());
            return;
        }
        // Nothing lies between adjacent delimiters or before a leading one: "a,,b" cut at ","
        // gives "a" and "b".
        if (found > pos)
            pieces.append(view.mid(pos, found - pos).toString());
        pos = found + delimiter.size();
    }
}

QString normalizeWidth(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        const char16_t u = c.unicode();
        if (u == 0x3000)
            c = u' ';
        else if (u == 0xFF0D || u == 0x2015)
            c = u'-';
        else if (u >= 0xFF10 && u <= 0xFF19)
            c = QChar(u'0' + (u - 0xFF10));
    }
    return result;
}
