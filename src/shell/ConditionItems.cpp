/*
 * Builds the two lists on the first call and returns references to the same static objects from
 * then on. Callers can hold the reference, but the items cannot be changed through it.
 */
#include "shell/ConditionItems.h"

#include "extract/Prefectures.h"

namespace {

QStringList buildLicenseAuthorityItems()
{
    QStringList items = {
        QStringLiteral("（指定なし）"),
        QStringLiteral("信託会社等"),
        QStringLiteral("00 国土交通大臣"),
    };
    const QStringList &prefectures = prefectureNames();
    // Follows the three fixed items, so prefecture index 0 becomes item 3, "01 北海道"; the number is
    // padded with a zero to two digits.
    for (int index = 0; index < prefectures.size(); ++index)
        items << QStringLiteral("%1 %2").arg(index + 1, 2, 10, QLatin1Char('0')).arg(prefectures.at(index));

    const QStringList bureaus = {
        QStringLiteral("石狩"), QStringLiteral("渡島"), QStringLiteral("檜山"), QStringLiteral("後志"),
        QStringLiteral("空知"), QStringLiteral("上川"), QStringLiteral("留萌"), QStringLiteral("宗谷"),
        QStringLiteral("オホ"), QStringLiteral("胆振"), QStringLiteral("日高"), QStringLiteral("十勝"),
        QStringLiteral("釧路"), QStringLiteral("根室"),
    };
    // Index 0 gives "51 北海道（石狩）" and index 13, the last, "64 北海道（根室）".
    for (int index = 0; index < bureaus.size(); ++index)
        items << QStringLiteral("%1 北海道（%2）").arg(51 + index).arg(bureaus.at(index));
    return items;
}

} // namespace

const QStringList &licenseAuthorityItems()
{
    static const QStringList items = buildLicenseAuthorityItems();
    return items;
}

const QStringList &sortOrderItems()
{
    // Each key takes two places: index 5 is key 5 / 2 = 2, the trade name, descending.
    static const QStringList items = {
        QStringLiteral("免許行政庁（昇順）"), QStringLiteral("免許行政庁（降順）"),
        QStringLiteral("免許証番号（昇順）"), QStringLiteral("免許証番号（降順）"),
        QStringLiteral("商号or名称（昇順）"), QStringLiteral("商号or名称（降順）"),
        QStringLiteral("代表者名（昇順）"),   QStringLiteral("代表者名（降順）"),
        QStringLiteral("所在地（昇順）"),     QStringLiteral("所在地（降順）"),
    };
    return items;
}
