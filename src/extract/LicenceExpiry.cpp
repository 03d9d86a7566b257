/*
 * Turns dates in Japanese era years into calendar dates, and a licence's validity text into its
 * last day. licenceExpiry cuts the text down to the last day and leaves the reading and checking
 * to eraDate, which accepts a date only within the days of its era.
 */
#include "extract/LicenceExpiry.h"

#include "extract/uniCommon.h"
#include "platform/Trimmed.h"

#include <QRegularExpression>

#include <array>

namespace {

struct Era
{
    QStringView name;
    QStringView letter;
    QStringView wideLetter;
    QDate first;
    QDate last; // invalid for the era of today
};

const std::array<Era, 3> &eras()
{
    static const std::array<Era, 3> table = {{
        {u"令和", u"R", u"Ｒ", QDate(2019, 5, 1), QDate()},
        {u"平成", u"H", u"Ｈ", QDate(1989, 1, 8), QDate(2019, 4, 30)},
        {u"昭和", u"S", u"Ｓ", QDate(1926, 12, 25), QDate(1989, 1, 7)},
    }};
    return table;
}

const Era *eraNamed(QStringView name)
{
    // The names and letters are distinct, so the order of the table does not matter.
    for (const Era &era : eras()) {
        if (name == era.name || name == era.letter || name == era.wideLetter)
            return &era;
    }
    return nullptr;
}

} // namespace

std::optional<QDate> eraDate(QStringView text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(令和|平成|昭和|[RHSＲＨＳ]) *(元|[0-9]{1,2}) *年 *([0-9]{1,2}) *月 *([0-9]{1,2}) *日$"));
    const QString normal = trimmed(normalizeWidth(text.toString()));
    const QRegularExpressionMatch match = pattern.match(normal);
    if (!match.hasMatch())
        return std::nullopt;
    const Era *era = eraNamed(match.capturedView(1));
    const int year = match.capturedView(2) == u"元" ? 1 : match.capturedView(2).toInt();
    // The pattern lets a year 0 through, so it is refused here.
    if (!era || year < 1)
        return std::nullopt;
    // The first year of an era is the year its first day falls in.
    const QDate date(era->first.year() + year - 1, match.capturedView(3).toInt(), match.capturedView(4).toInt());
    // 昭和64年1月7日 gives 1926 + 64 - 1 = 1989 and is the last day accepted for 昭和; 昭和64年1月8日 lies
    // behind the era's end and gives none.
    if (!date.isValid() || date < era->first || (era->last.isValid() && date > era->last))
        return std::nullopt;
    return date;
}

QString licenceExpiry(const QString &validity)
{
    const QString normal = trimmed(normalizeWidth(validity));
    QStringView text(normal);
    // The last day follows "から", or stands alone before "まで".
    const qsizetype from = text.lastIndexOf(u"から");
    // "R05年04月27日からR10年04月26日まで" is cut to "R10年04月26日まで", then to "R10年04月26日", which gives
    // "2028/04/26". Text with neither mark gives an empty result, since a lone date need not be
    // the last day.
    if (from >= 0)
        text = text.mid(from + 2);
    else if (!text.endsWith(u"まで"))
        return QString();
    if (text.endsWith(u"まで"))
        text.chop(2);
    const std::optional<QDate> last = eraDate(text);
    return last ? last->toString(QStringLiteral("yyyy/MM/dd")) : QString();
}
