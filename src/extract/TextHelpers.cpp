#include "extract/TextHelpers.h"

#include <QRegularExpression>

#include <array>
#include <utility>

QString stripTags(const QString &text)
{
    static const QRegularExpression tag(QStringLiteral("<([^>]+)>"));
    // Most page text between tags holds no "<": skip the regex run for it.
    if (!text.contains(u'<'))
        return text;
    QString result = text;
    result.remove(tag);
    return result;
}

int labelColumn(const QString &label)
{
    static const std::array<std::pair<QStringView, int>, 10> columns = {{
        {u"免許証番号", 1},
        {u"免許の有効期間", 2},
        {u"法人・個人の別", 3},
        {u"最初の免許年月日", 4},
        {u"商号又は名称", 5},
        {u"代表者の氏名", 7},
        {u"主たる事務所の所在地", 12},
        {u"電話番号", 13},
        {u"加入している宅地建物取引業保証協会", 14},
        {u"免許申請時の資本金", 15},
    }};
    for (const auto &[text, column] : columns) {
        if (label == text)
            return column;
    }
    return -1;
}
