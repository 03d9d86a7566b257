#pragma once

#include "SiteData.h"
#include "SiteMode.h"

#include <QPair>

#include <optional>

// The result list for a posted search form.
namespace SiteResultPage {

using Form = QList<QPair<QString, QByteArray>>;

// The first value posted under the name; empty for none.
QByteArray valueOf(const Form &form, const QString &name);

// The design's form offers at most 50 hits a page and the site shows no
// more; the live site shows as many as the form asks, up to 50,000.
SiteSearch conditionsFrom(const Form &form, SiteMode mode = SiteMode::Design);
// The page of the result list the form asks for, from 1: the design's pageNo;
// on the live site pageListNo1 when CMD is selectPage, else 1 (a new search).
int requestedPage(const Form &form, SiteMode mode = SiteMode::Design);

// How a result request is answered.
struct Listing
{
    SiteMode mode = SiteMode::Design;
    bool complete = true;
    // The page before the one asked for (never before the first), whole and
    // correct for that page.
    bool pageBefore = false;
    // > 0: a page that would hold more rows is not made.
    int rowLimit = 0;
};

// The page in CP932; an incomplete one keeps its hit count but has no rows.
// A search of a prefecture served in the 2026 markup gets the 2026 list, or,
// without hits, the search form with the no-data message; on the live site
// every search does. Nothing where the page would hold more than rowLimit rows.
std::optional<QByteArray> render(const SiteData &data, const Form &form, const Listing &listing);
QByteArray render(const SiteData &data, const Form &form, bool complete);
// The list as it reads when nothing matched, in the search's markup:
// "検索結果：0件", no rows, no page selectors (the 2026 site answers so at times).
QByteArray renderZeroHits(const SiteData &data, const Form &form, SiteMode mode = SiteMode::Design);

} // namespace SiteResultPage
