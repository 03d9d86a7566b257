#pragma once

#include "SiteData.h"

#include <QPair>

// The result list for a posted search form.
namespace SiteResultPage {

using Form = QList<QPair<QString, QByteArray>>;

SiteSearch conditionsFrom(const Form &form);
// The page of the result list the form asks for (pageNo), from 1.
int requestedPage(const Form &form);
// The page in CP932; an incomplete one keeps its hit count but has no rows.
// A search of a prefecture served in the 2026 markup gets the 2026 list, or,
// without hits, the search form with the no-data message.
QByteArray render(const SiteData &data, const Form &form, bool complete);
// The list as it reads when nothing matched, in the search's markup:
// "検索結果：0件", no rows, no page selectors (the 2026 site answers so at times).
QByteArray renderZeroHits(const SiteData &data, const Form &form);

} // namespace SiteResultPage
