#include "extract/OfficeExtract.h"

#include "extract/PageText.h"
#include "extract/TextHelpers.h"
#include "extract/uniCommon.h"
#include "platform/Trimmed.h"

namespace {

// Lines an office row spans from its "<th" line: name, (kind), date,
// address, telephone.
constexpr qsizetype kOfficeRowTail = 5;

QString officeCell(const QString &text)
{
    return decodeReferences(trimmed(stripTags(text)));
}

ListedOffice officeAt(const QStringList &lines, qsizetype i)
{
    ListedOffice office;
    office.established = officeCell(trimmed(lines[i + 3]));
    QStringList parts;
    splitText(trimmed(lines[i + 4]), QStringLiteral("<br>"), parts);
    if (parts.size() >= 2) {
        office.addressSplit = true;
        office.postalCode = officeCell(parts[0]);
        office.address = addressText(parts[1]);
    }
    office.telephone = officeCell(lines[i + 5]);
    return office;
}

} // namespace

std::optional<ListedOffice> extractOffice(const CapturedPage &page, const QString &officeName)
{
    if (officeName.isEmpty())
        return std::nullopt;
    // An old row of the same office left in a comment is none of the page's.
    const QStringList &lines = page.markup();
    const qsizetype count = lines.size();
    for (qsizetype i = 0; i + kOfficeRowTail < count; ++i) {
        if (!trimmedView(lines[i]).startsWith(u"<th"))
            continue;
        // Decoded like the result list's office cell it is compared with.
        if (cellText(trimmed(lines[i + 1])) == officeName)
            return officeAt(lines, i);
    }
    return std::nullopt;
}
