#pragma once

#include "extract/SiteAddresses.h"

#include <QString>
#include <QStringList>

struct OverviewInput
{
    QString pageText;        // the decoded capture of the overview page
    QString licenseKey;      // the hit's key
    QString hitSummary;      // the hit's summary from the result list
    QString officeRows;      // what the office page gave for this hit
    int detailCount = 0;     // 1-based number of the broker in its prefecture
    bool stopAsked = false;  // a stop was asked for: nothing is read
    SiteAddresses site;
    QString pageCopyFolder;  // "db" beside the executable; empty: no copies
};

struct OverviewResult
{
    bool pageIncomplete = true;
    QStringList fields;      // the 19 fields as read; a row only when complete
    QString pageCopyError;   // why the page copy could not be written; empty when it was, or none was due
};

// Reads a broker's overview page into the 19 fields of its CSV row, and keeps
// a copy of the page for the first five brokers of a prefecture. A page
// without a licence number, or the site failing to answer, is incomplete.
OverviewResult extractOverview(const OverviewInput &input);
