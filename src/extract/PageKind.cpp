#include "extract/PageKind.h"

#include "extract/PageText.h"
#include "extract/ResultListReader.h"
#include "extract/SiteFailure.h"
#include "extract/TextHelpers.h"
#include "platform/Trimmed.h"

namespace {

bool hasLicenceLabel(const QStringList &lines)
{
    for (const QString &line : lines) {
        const QStringView text = trimmedView(line);
        if (text.startsWith(u"<th") && labelColumn(stripTags(text.toString())) == Column::LicenseNumber)
            return true;
    }
    return false;
}

bool saysNothingMatched(const CapturedPage &page)
{
    const ResultListPage reading = readResultList(page);
    return reading.saysNoData || reading.hitCount == 0;
}

} // namespace

PageKind classifyPage(const CapturedPage &page)
{
    // A script or a comment may carry any phrase of any page, the form's or
    // an error's, and an old page may keep a script commented out.
    const QStringList &lines = page.markup();
    if (isSiteFailurePage(page))
        return PageKind::SiteFailure;
    if (listsAHit(page))
        return PageKind::ResultList;
    if (saysNothingMatched(page))
        return PageKind::NoDataAnswer;
    if (anyLineContains(lines, u"id=\"kenCode\""))
        return PageKind::SearchForm;
    if (hasLicenceLabel(lines))
        return PageKind::OverviewPage;
    // The office page is a table whose rows begin with a "<th" cell; a page
    // without any such cell (a notice, a page of a line) is none.
    if (hasTableHead(lines))
        return PageKind::OfficePage;
    return PageKind::Other;
}
