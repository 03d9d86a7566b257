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

// The 19 column names of the header line.
QStringList csvHeader();

// One row of the broker list: 19 texts, read and written by column.
struct BrokerRow
{
    std::array<QString, ColumnCount> fields;

    QString &operator[](Column column) { return fields[size_t(column)]; }
    const QString &operator[](Column column) const { return fields[size_t(column)]; }

    QStringList toList() const { return QStringList(fields.begin(), fields.end()); }
    bool operator==(const BrokerRow &other) const { return fields == other.fields; }
    bool operator!=(const BrokerRow &other) const { return !(*this == other); }
};
