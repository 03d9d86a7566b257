#include "extract/OverviewExtract.h"

#include "extract/OfficeExtract.h"
#include "extract/PageText.h"
#include "extract/SiteFailure.h"
#include "extract/TextHelpers.h"
#include "extract/uniCommon.h"
#include "platform/AnsiCodePage.h"
#include "platform/Trimmed.h"

#include <QFile>

namespace {

constexpr int kFieldCount = 19;
constexpr int kPageCopyLimit = 5;

struct Scan
{
    const QStringList &lines;
    bool stopAsked;
    QStringList &fields;
};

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

void readLabelledValue(Scan &scan, qsizetype i, int column)
{
    const qsizetype count = scan.lines.size();
    QStringList &fields = scan.fields;
    if (column == 14) {
        // The association's name stands on a line of its own below the cell's
        // opening tag, indented.
        if (i + 2 < count)
            fields[14] = cellValue(scan.lines[i + 2]);
        return;
    }
    if (i + 1 >= count)
        return;
    const QString &next = scan.lines[i + 1];
    switch (column) {
    case 5:
        readNameAndReading(next, fields[5], fields[6]);
        break;
    case 7:
        readNameAndReading(next, fields[7], fields[8]);
        break;
    case 12:
        fields[12] = decodeReferences(trimmed(normalizeWidth(stripTags(next))));
        break;
    default:
        fields[column] = cellValue(next);
        break;
    }
}

// Entries of a list table named on line i, joined with "、". The table's
// entries start five lines below its name and end at the table's close.
QString collectList(const Scan &scan, qsizetype i)
{
    const qsizetype count = scan.lines.size();
    QString list;
    for (qsizetype j = i + 5; !scan.stopAsked && j < count - 1; ++j) {
        const QStringView line = trimmedView(scan.lines[j]);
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

// A later "兼業" cell's list replaces an earlier one's, so only the last
// cell's list is collected, once the scan is over: a damaged page with
// thousands of such cells is still read in one pass.
void scanPage(Scan &scan)
{
    const qsizetype count = scan.lines.size();
    qsizetype sideBusinesses = -1;
    for (qsizetype i = 0; i < count; ++i) {
        const QStringView line = trimmedView(scan.lines[i]);
        if (line.startsWith(u"<th")) {
            const int column = labelColumn(stripTags(line.toString()));
            if (column >= 0)
                readLabelledValue(scan, i, column);
        } else if (line.startsWith(u"<td")) {
            const QString cell = stripTags(line.toString());
            if (cell == u"兼業") {
                sideBusinesses = i;
            } else if (cell == u"所属団体") {
                scan.fields[17] = collectList(scan, i);
                break;
            }
        }
        if (scan.stopAsked)
            break;
    }
    if (sideBusinesses >= 0)
        scan.fields[16] = collectList(scan, sideBusinesses);
}

// The office page's "D,P,A,T" replaces the address and telephone of the main
// office (a quoted field reads back whole); any other shape of officeRows is
// left unused.
void applyOffice(const QString &officeRows, QStringList &fields)
{
    if (officeRows.isEmpty())
        return;
    const QStringList items = splitDelimited(officeRows, u',');
    if (items.size() != 4)
        return;
    for (int k = 0; k < 4; ++k)
        fields[10 + k] = items[k];
}

// A copy of the page as the program read it, kept for looking into a run.
// It is a help only: a copy that cannot be written is skipped, and the
// reason returned.
QString writePageCopy(const QString &folder, int detailCount, const QStringList &lines)
{
    if (folder.isEmpty() || detailCount < 1 || detailCount > kPageCopyLimit)
        return QString();
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += u"\r\n";
    }
    const QString number = QStringLiteral("%1").arg(detailCount, 3, 10, QLatin1Char('0'));
    QFile file(folder + QStringLiteral("/file_") + number + QStringLiteral(".txt"));
    const QByteArray bytes = toAnsi(text);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return file.fileName() + QStringLiteral(": ") + file.errorString();
    return QString();
}

} // namespace

OverviewResult extractOverview(const OverviewInput &input)
{
    OverviewResult result;
    QStringList fields;
    fields.reserve(kFieldCount);
    for (int k = 0; k < kFieldCount; ++k)
        fields.append(QString());

    fields[9] = officeNameOf(input.hitSummary);
    fields[0] = input.licenseKey;
    fields[18] = input.site.overviewPage(input.licenseKey);

    const QStringList lines = splitPageLines(input.pageText);
    result.pageCopyError = writePageCopy(input.pageCopyFolder, input.detailCount, lines);

    Scan scan{lines, input.stopAsked, fields};
    scanPage(scan);
    applyOffice(input.officeRows, fields);

    result.pageIncomplete = fields[1].isEmpty() || isSiteFailurePage(input.pageText);
    result.fields = fields;
    return result;
}
