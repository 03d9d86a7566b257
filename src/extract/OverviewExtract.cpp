#include "extract/OverviewExtract.h"

#include "extract/PageText.h"
#include "extract/TextHelpers.h"
#include "extract/uniCommon.h"
#include "platform/Trimmed.h"

#include <QRegularExpression>

namespace {

// The value cell of a label, trimmed before its tags go, as the site indents
// its cells.
QString cellValue(const QString &line)
{
    return cellText(trimmed(line));
}

// "<p class="phonetic">reading</p>name" gives the name and its reading; a
// cell that does not split in two leaves both fields as they were.
void readNameAndReading(const QString &line, QString &name, QString &reading)
{
    QStringList pieces;
    splitText(trimmed(line), QStringLiteral("</p>"), pieces);
    if (pieces.size() < 2)
        return;
    name = cellText(pieces[1]);
    reading = cellText(pieces[0]);
}

void readLabelledValue(const QStringList &lines, qsizetype i, Column column, BrokerRow &row)
{
    const qsizetype count = lines.size();
    if (column == Column::GuaranteeAssociation) {
        // The association's name stands on a line of its own below the cell's
        // opening tag, indented.
        if (i + 2 < count)
            row[column] = cellValue(lines[i + 2]);
        return;
    }
    if (i + 1 >= count)
        return;
    const QString &next = lines[i + 1];
    switch (column) {
    case Column::TradeName:
        readNameAndReading(next, row[Column::TradeName], row[Column::TradeNameReading]);
        break;
    case Column::Representative:
        readNameAndReading(next, row[Column::Representative], row[Column::RepresentativeReading]);
        break;
    case Column::OfficeAddress:
        row[column] = addressText(next);
        break;
    default:
        row[column] = cellValue(next);
        break;
    }
}

// Entries of a list table named on line i, joined with "、". The table's
// entries start five lines below its name and end at the table's close.
QString collectList(const QStringList &lines, qsizetype i)
{
    const qsizetype count = lines.size();
    QString list;
    for (qsizetype j = i + 5; j < count - 1; ++j) {
        const QStringView line = trimmedView(lines[j]);
        if (line == u"</tbody></table>" || line == u"</div>")
            break;
        if (!line.startsWith(u"<td"))
            continue;
        const QString entry = cellText(line.toString());
        if (entry.isEmpty())
            continue;
        if (!list.isEmpty())
            list += u'、';
        list += entry;
    }
    return trimmed(list);
}

// The column a line of the page names: a label cell, or the cell that
// names one of the two lists below it.
std::optional<Column> columnNamedBy(QStringView line)
{
    if (line.startsWith(u"<th"))
        return labelColumn(stripTags(line.toString()));
    if (!line.startsWith(u"<td"))
        return std::nullopt;
    const QString cell = stripTags(line.toString());
    if (cell == u"兼業")
        return Column::SideBusinesses;
    if (cell == u"所属団体")
        return Column::Organisations;
    return std::nullopt;
}

// A staff count of the row, as a label line of today's overview page names
// it; none for any other line.
using StaffCount = QString BrokerRow::*;

StaffCount staffCountNamedBy(QStringView line)
{
    if (!line.startsWith(u"<th"))
        return nullptr;
    const QString label = stripTags(line.toString());
    if (label == u"総従事者数")
        return &BrokerRow::staff;
    if (label == u"うち、専任の宅地建物取引士の数")
        return &BrokerRow::licensedAgents;
    return nullptr;
}

// A count's cell ("2<span class="phonetic">人</span>") as whole digits:
// empty for a cell that holds anything but a number of people.
QString staffCount(const QString &line)
{
    QString count = trimmed(normalizeWidth(cellValue(line)));
    if (count.endsWith(u'人'))
        count = trimmed(count.chopped(1));
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,9}$|^[0-9]{1,3}(,[0-9]{3}){1,2}$"));
    if (!number.match(count).hasMatch())
        return QString();
    count.remove(u',');
    return QString::number(count.toInt());
}

// Calls named(i, column) for each line i that names a column, and
// counted(i, count) for each that names a staff count, in the page's order.
// The "所属団体" list is the page's last part: nothing below it is read.
template <typename Named, typename Counted>
void forEachNamingLine(const QStringList &lines, Named named, Counted counted)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView line = trimmedView(lines[i]);
        const std::optional<Column> column = columnNamedBy(line);
        if (!column) {
            if (const StaffCount count = staffCountNamedBy(line))
                counted(i, count);
            continue;
        }
        named(i, *column);
        if (*column == Column::Organisations)
            return;
    }
}

// A later "兼業" cell's list replaces an earlier one's, so only the last
// cell's list is collected, once the scan is over: a damaged page with
// thousands of such cells is still read in one pass.
void scanPage(const QStringList &lines, BrokerRow &row)
{
    qsizetype sideBusinesses = -1;
    forEachNamingLine(
        lines,
        [&](qsizetype i, Column column) {
            if (column == Column::SideBusinesses)
                sideBusinesses = i;
            else if (column == Column::Organisations)
                row[column] = collectList(lines, i);
            else
                readLabelledValue(lines, i, column, row);
        },
        [&](qsizetype i, StaffCount count) {
            if (i + 1 < lines.size())
                row.*count = staffCount(lines[i + 1]);
        });
    if (sideBusinesses >= 0)
        row[Column::SideBusinesses] = collectList(lines, sideBusinesses);
}

// The office page's date, postal code, address and telephone replace the
// address and telephone of the main office; an office whose address cell
// was not split leaves them to the main office. Without the office, today's
// list still shows the office's own address; the main office's telephone is
// not this office's.
void applyOffice(const OverviewInput &input, BrokerRow &row)
{
    const std::optional<ListedOffice> &office = input.office;
    if (!office) {
        if (const std::optional<ListedDetails> &details = input.hit.summary.details) {
            row[Column::OfficeAddress] = details->address;
            row[Column::Telephone].clear();
        }
        return;
    }
    if (!office->addressSplit)
        return;
    row[Column::OfficeEstablished] = office->established;
    row[Column::OfficePostalCode] = office->postalCode;
    row[Column::OfficeAddress] = office->address;
    row[Column::Telephone] = office->telephone;
}

} // namespace

BrokerRow extractOverview(const OverviewInput &input)
{
    BrokerRow row;
    row[Column::OfficeName] = input.hit.summary.officeName;
    row[Column::LicenseKey] = input.hit.key;
    row[Column::DetailAddress] = input.site.overviewPage(input.hit.key);
    // A label left in a comment would replace the page's value, or end the
    // reading before it.
    scanPage(input.page.markup(), row);
    applyOffice(input, row);
    return row;
}

ColumnSet labelledColumns()
{
    ColumnSet columns;
    for (const Column column :
         {Column::LicenseNumber, Column::Validity, Column::Kind, Column::FirstLicence, Column::TradeName,
          Column::Representative, Column::OfficeAddress, Column::Telephone, Column::GuaranteeAssociation,
          Column::Capital, Column::SideBusinesses, Column::Organisations})
        columns.set(size_t(column));
    return columns;
}

ColumnSet labelsFound(const CapturedPage &page)
{
    ColumnSet found;
    forEachNamingLine(
        page.markup(), [&](qsizetype, Column column) { found.set(size_t(column)); }, [](qsizetype, StaffCount) {});
    return found;
}
