#pragma once

#include "extract/BrokerRow.h"
#include "extract/ListedHit.h"
#include "extract/OfficeExtract.h"
#include "extract/PageText.h"
#include "extract/SiteAddresses.h"

#include <optional>

// What a hit's row is made of: the broker's overview page, the hit as the
// result list shows it, and the hit's office as the office page lists it.
struct OverviewInput
{
    CapturedPage page; // the overview page
    ListedHit hit;
    std::optional<ListedOffice> office; // none: the office page did not list it
    SiteAddresses site;
};

// Reads a broker's overview page into the 19 fields of the hit's row, and
// the staff counts where the page shows them (today's layout). The
// row is complete when it has a licence number (Column::LicenseNumber);
// without one the page lacked its content. Labels and values in the page's
// scripts and comments are not read.
BrokerRow extractOverview(const OverviewInput &input);

// The columns an overview page names by a label of their own: the ten
// labelled values and the 兼業 and 所属団体 lists.
ColumnSet labelledColumns();

// The labelled columns whose label the overview page shows where
// extractOverview reads it. A label the site renamed is missing here on
// every page, and its column would stay empty without a word.
ColumnSet labelsFound(const CapturedPage &page);
