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
QString officePage(const SiteBroker &broker, bool complete);
QString overviewPage(const SiteBroker &broker, bool complete);
QString systemErrorPage();

} // namespace SitePages
