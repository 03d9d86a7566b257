#pragma once

#include "SiteData.h"

// The site's pages as markup, one cell per line as the crawler's scanners read
// them. Explicit <tbody> elements keep the browser from inserting its own and
// so moving the first row onto the table's line.
namespace SitePages {

QString searchPage(bool complete);
// The result list with the placeholders @FORM@ @PAGE@ @COUNT@ @TOTAL@
// @PAGER1@ @PAGER2@ @ROWS@, filled per request (see SiteResultPage.h).
QString resultTemplate();
// One row of the result list after its No. cell, closing the row.
QString resultRow(const SiteBroker &broker, const SiteOffice &office);
// The same in the site's markup of 2026: the hit count in a paragraph with
// the range shown (@FIRST@ @LAST@), a stray unclosed row after the header,
// cells indented and styled.
QString resultTemplate2026();
// The part of resultTemplate2026 from the hit count to the second page
// selector, which the live site's list has too.
QString resultList2026();
QString resultRow2026(const SiteBroker &broker, const SiteOffice &office);
// In the 2026 markup (SiteData::in2026Markup) the office page has the
// 政令使用人 and 専任の宅地建物取引士 columns behind the telephone, and the
// overview page its 2026 tables.
QString officePage(const SiteBroker &broker, bool complete, bool markup2026);
QString overviewPage(const SiteBroker &broker, bool complete, bool markup2026);
// The site's failure page: the message in the element "information_body"
// and little else.
QString systemErrorPage();
// A script as the site's own error handler might carry: its text holds the
// failure page's message, though the page it stands in is sound.
QString errorHandlerScript();
// An old script block left in a comment, its closing tag in capitals as it
// was first written. The browser keeps a comment's text as it stands, so the
// captured page shows the block's "<script" and no "</script>".
QString commentedOutScript();
// The 2026 answer to a search without hits: the search form again, with the
// message "該当するデータが存在しません。" in the element "messageText".
QString noDataPage();
// A notice under load: neither the list, nor the form, nor an error page.
QString busyPage();

} // namespace SitePages
