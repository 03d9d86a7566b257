#include "extract/OfficeExtract.h"

#include "extract/CsvFile.h"
#include "extract/PageText.h"
#include "extract/SiteFailure.h"
#include "extract/TextHelpers.h"
#include "extract/uniCommon.h"
#include "platform/Trimmed.h"

namespace {

// Lines an office row spans from its "<th" line: name, (skipped), date,
// address, telephone.
constexpr qsizetype kOfficeRowTail = 5;

// One field of officeRows. A field with a comma or a double quote is quoted,
// its quotes doubled, so that it reads back whole; any other stays bare.
QString officeField(const QString &value)
{
    if (!value.contains(u',') && !value.contains(u'"'))
        return value;
    return csvQuoted(value);
}

QString officeFields(const QStringList &lines, qsizetype i)
{
    QString rows = officeField(decodeReferences(trimmed(stripTags(trimmed(lines[i + 3])))));
    QStringList parts;
    splitText(trimmed(lines[i + 4]), QStringLiteral("<br>"), parts);
    if (parts.size() >= 2) {
        rows += u',' + officeField(decodeReferences(trimmed(stripTags(parts[0]))));
        rows += u',' + officeField(decodeReferences(trimmed(normalizeWidth(stripTags(parts[1])))));
    }
    rows += u',' + officeField(decodeReferences(trimmed(stripTags(lines[i + 5]))));
    return rows;
}

} // namespace

QString officeNameOf(const QString &hitSummary)
{
    const qsizetype comma = hitSummary.indexOf(u',');
    if (comma < 0)
        return QString();
    return hitSummary.mid(comma + 1);
}

bool extractOffice(const QString &pageText, const QString &hitSummary, bool stopAsked, QString &officeRows)
{
    if (isSiteFailurePage(pageText))
        return true;
    const QStringList lines = splitPageLines(pageText);
    const QString officeName = officeNameOf(hitSummary);
    const qsizetype count = lines.size();
    for (qsizetype i = 0; i < count; ++i) {
        if (trimmedView(lines[i]).startsWith(u"<th") && i + kOfficeRowTail < count) {
            // Decoded like the result list's office cell it is compared with.
            const QString name = cellText(trimmed(lines[i + 1]));
            if (!name.isEmpty() && name == officeName) {
                officeRows = officeFields(lines, i);
                break;
            }
        }
        if (stopAsked)
            break;
    }
    return officeRows.isEmpty();
}
