#include "extract/BrokerRow.h"

QString columnName(Column column)
{
    static const std::array<QString, ColumnCount> names = {
        QStringLiteral("業者ID"),
        QStringLiteral("免許番号"),
        QStringLiteral("免許有効期間"),
        QStringLiteral("区分"),
        QStringLiteral("初回免許年月日"),
        QStringLiteral("商号名"),
        QStringLiteral("商号名読み"),
        QStringLiteral("代表者名"),
        QStringLiteral("代表者名読み"),
        QStringLiteral("事業所名"),
        QStringLiteral("事業所設置年月日"),
        QStringLiteral("事業所郵便番号"),
        QStringLiteral("事業所住所"),
        QStringLiteral("電話番号"),
        QStringLiteral("加入宅建保証協会"),
        QStringLiteral("資本金"),
        QStringLiteral("兼業"),
        QStringLiteral("所属団体"),
        QStringLiteral("詳細ページURL"),
    };
    return names[size_t(column)];
}

QStringList csvHeader()
{
    QStringList header;
    for (int k = 0; k < ColumnCount; ++k)
        header << columnName(Column(k));
    return header;
}
