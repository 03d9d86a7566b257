/*
 * Names the columns of the broker list and lays out a row's texts in the same order, so that a
 * header and a row made with the same extraColumns value match column for column.
 */
#include "extract/BrokerRow.h"

#include "extract/LicenceExpiry.h"

QString columnName(Column column)
{
    // The enum's value is the index, so the names stand in the order of Column; a column added or
    // moved there must be added or moved here too.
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

QString extraColumnName(ExtraColumn column)
{
    static const std::array<QString, ExtraColumnCount> names = {
        QStringLiteral("免許有効期限"),
        QStringLiteral("総従事者数"),
        QStringLiteral("専任宅建士数"),
    };
    return names[size_t(column)];
}

QStringList csvHeader(bool extraColumns)
{
    QStringList header;
    for (int k = 0; k < ColumnCount; ++k)
        header << columnName(Column(k));
    if (extraColumns) {
        for (int k = 0; k < ExtraColumnCount; ++k)
            header << extraColumnName(ExtraColumn(k));
    }
    return header;
}

QStringList BrokerRow::toList(bool extraColumns) const
{
    QStringList list(fields.begin(), fields.end());
    // Same order as ExtraColumn. The expiry is worked out from the validity text at each call and
    // is not stored in the row.
    if (extraColumns)
        list << licenceExpiry((*this)[Column::Validity]) << staff << licensedAgents;
    return list;
}
