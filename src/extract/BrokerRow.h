#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <bitset>

// The 19 fields of a broker's row, in the order of the file's columns.
enum class Column {
    LicenseKey,            // "業者ID": the key the site's pages are asked for with
    LicenseNumber,         // "免許番号"; never empty in a written row
    Validity,              // "免許有効期間"
    Kind,                  // "区分": corporation or individual
    FirstLicence,          // "初回免許年月日"
    TradeName,             // "商号名"
    TradeNameReading,      // "商号名読み"
    Representative,        // "代表者名"
    RepresentativeReading, // "代表者名読み"
    OfficeName,            // "事業所名": the hit's office, from the result list
    OfficeEstablished,     // "事業所設置年月日"
    OfficePostalCode,      // "事業所郵便番号"
    OfficeAddress,         // "事業所住所"
    Telephone,             // "電話番号"
    GuaranteeAssociation,  // "加入宅建保証協会"
    Capital,               // "資本金"
    SideBusinesses,        // "兼業"
    Organisations,         // "所属団体"
    DetailAddress,         // "詳細ページURL": the broker's overview page
};

constexpr int ColumnCount = 19;

// Some of the columns, each marked by its place in the row.
using ColumnSet = std::bitset<ColumnCount>;

// The name of a column in the header line.
QString columnName(Column column);

// The columns a list carries after 詳細ページURL when the user asks for
// them: the licence's last day as a date (worked out from 免許有効期間),
// and the staff counts of today's overview page.
enum class ExtraColumn {
    Expiry,         // "免許有効期限"
    Staff,          // "総従事者数"
    LicensedAgents, // "専任宅建士数"
};

constexpr int ExtraColumnCount = 3;

QString extraColumnName(ExtraColumn column);

// The names of the header line: the 19 columns, and with extraColumns the
// three extra ones after them.
QStringList csvHeader(bool extraColumns = false);

// One row of the broker list: 19 texts, read and written by column, and the
// staff counts, which only the extra columns write.
struct BrokerRow
{
    std::array<QString, ColumnCount> fields;
    // As today's overview page counts them, digits only; empty where the
    // page has no count (the design's layout has none).
    QString staff;
    QString licensedAgents;

    QString &operator[](Column column) { return fields[size_t(column)]; }
    const QString &operator[](Column column) const { return fields[size_t(column)]; }

    // The fields of the row's line: the 19, and with extraColumns the
    // licence's last day and the two counts after them.
    QStringList toList(bool extraColumns = false) const;
    bool operator==(const BrokerRow &other) const
    {
        return fields == other.fields && staff == other.staff && licensedAgents == other.licensedAgents;
    }
    bool operator!=(const BrokerRow &other) const { return !(*this == other); }
};
