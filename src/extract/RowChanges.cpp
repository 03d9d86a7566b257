/*
 * Compares a broker's fresh reading with its row from an earlier run and words the differences for
 * a change report. The set from changedColumns is what rowChanges walks, and the text it returns
 * can fill the last cell of changeReportLine. Listed cells and row columns are compared with
 * ordinary gaiji and as the file can hold them, so a difference of encoding alone does not count;
 * the staff counts are compared as they stand.
 */
#include "extract/RowChanges.h"

#include "extract/CsvFile.h"
#include "extract/OrdinaryGaiji.h"
#include "platform/AnsiCodePage.h"

namespace {

// Whether two values are the same as the file holds them: a value read from a
// page may hold a character CP932 lacks, which the file written from it, and
// so the row of an earlier run, holds as "?".
bool sameInFile(const QString &a, const QString &b)
{
    // Plain equality comes first and spares the conversions. Otherwise both sides take the same
    // round trip, since either may hold a character the file lacks.
    return a == b || fromAnsi(toAnsi(a)) == fromAnsi(toAnsi(b));
}

} // namespace

bool listAgreesWithRow(const HitSummary &listed, const BrokerRow &written)
{
    const HitSummary summary = withOrdinaryGaiji(listed);
    const BrokerRow row = withOrdinaryGaiji(written);
    if (!sameInFile(summary.officeName, row[Column::OfficeName]))
        return false;
    const std::optional<ListedDetails> &details = summary.details;
    if (!details)
        return true;
    // The licence number is matched by its end: a row's "知事(3)第012345号" agrees with a listed
    // "(3)第012345号".
    return sameInFile(details->tradeName, row[Column::TradeName])
        && sameInFile(details->representative, row[Column::Representative])
        && sameInFile(details->address, row[Column::OfficeAddress])
        && row[Column::LicenseNumber].endsWith(details->licenseNumber);
}

ColumnSet changedColumns(const BrokerRow &before, const BrokerRow &after, const ColumnSet &unread)
{
    const BrokerRow ordinaryBefore = withOrdinaryGaiji(before);
    const BrokerRow ordinaryAfter = withOrdinaryGaiji(after);
    ColumnSet changed;
    for (int k = 0; k < ColumnCount; ++k) {
        // A column's number is also its bit in the set, here and in rowChanges.
        const Column column = Column(k);
        // The address of the overview page is the site's, not the broker's:
        // it follows the site when the site moves.
        if (column == Column::DetailAddress || unread.test(size_t(k)))
            continue;
        if (!sameInFile(ordinaryBefore[column], ordinaryAfter[column]))
            changed.set(size_t(k));
    }
    return changed;
}

bool staffCountsDiffer(const BrokerRow &before, const BrokerRow &after)
{
    // Compared as plain text, so "5" and "05" differ.
    return before.staff != after.staff || before.licensedAgents != after.licensedAgents;
}

QString changeText(const QString &name, const QString &before, const QString &after)
{
    return name + QStringLiteral("：") + before + QStringLiteral("→") + after;
}

QString rowChanges(const BrokerRow &before, const BrokerRow &after, const ColumnSet &changed, bool ordinaryGaiji,
                   bool staffCounts)
{
    const BrokerRow shownBefore = ordinaryGaiji ? withOrdinaryGaiji(before) : before;
    const BrokerRow shownAfter = ordinaryGaiji ? withOrdinaryGaiji(after) : after;
    QStringList changes;
    for (int k = 0; k < ColumnCount; ++k) {
        const Column column = Column(k);
        // The set alone decides; the values are not compared again, so a column left out as unread
        // stays out of the text.
        if (changed.test(size_t(k)))
            changes << changeText(columnName(column), shownBefore[column], shownAfter[column]);
    }
    if (staffCounts) {
        const std::pair<ExtraColumn, QString BrokerRow::*> counts[] = {
            {ExtraColumn::Staff, &BrokerRow::staff},
            {ExtraColumn::LicensedAgents, &BrokerRow::licensedAgents},
        };
        for (const auto &[column, count] : counts) {
            // The set has no bits for these two, so they are compared here: staff going from "5"
            // to "6" adds one entry, and an equal count adds none.
            if (before.*count != after.*count)
                changes << changeText(extraColumnName(column), before.*count, after.*count);
        }
    }
    return changes.join(QStringLiteral("／"));
}

ColumnSet officePageColumns(bool listShowsAddress)
{
    ColumnSet columns;
    for (const Column column : {Column::OfficeEstablished, Column::OfficePostalCode, Column::Telephone})
        columns.set(size_t(column));
    if (!listShowsAddress)
        columns.set(size_t(Column::OfficeAddress));
    return columns;
}

QString changeReportPath(const QString &outputPath)
{
    return siblingPath(outputPath, QStringLiteral("_変更.csv"));
}

QStringList changeReportHeader()
{
    return {QStringLiteral("区分"), columnName(Column::LicenseKey), columnName(Column::OfficeName),
            columnName(Column::TradeName), QStringLiteral("変更内容")};
}

// The cells must keep the order of changeReportHeader.
QStringList changeReportLine(const QString &kind, const BrokerRow &row, const QString &changes)
{
    return {kind, row[Column::LicenseKey], row[Column::OfficeName], row[Column::TradeName], changes};
}
