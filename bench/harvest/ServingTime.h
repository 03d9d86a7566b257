#pragma once

#include "SiteProcess.h"

#include <string>

// What each kind of page costs as the site serves it: a plain HTTP request,
// averaged over a spread of pages, asked for as the browser asks in the
// layout (on the live site in a session from its search page, a broker's
// pages posted). The requests keep the program's pace: on a connection kept
// open, back-to-back requests can wait for a delayed TCP acknowledgement
// that paced ones never meet.
struct ServingTime
{
    double searchMs = 0; // the search form
    double resultMs = 0; // a result list page at the size the run reads
    double officeMs = 0;
    double overviewMs = 0;
    int brokersSampled = 0;
    // The same list at two sizes, the first page of each, so that a page's
    // serving splits into a part for the page and a part for each row.
    int smallRows = 0;
    double smallMs = 0;
    int largeRows = 0;
    double largeMs = 0;

    double perRowMs() const;
    double perPageMs() const { return smallMs - smallRows * perRowMs(); }
    double pageOfRowsMs(double rows) const { return perPageMs() + rows * perRowMs(); }
};

// pageSize: the hits a page of the list holds as the run will read it.
ServingTime measureServingTime(const QString &baseAddress, BenchLayout layout, const SiteList &list, int pageSize,
                               int pauseMs);

// The rows of a full result page at that size, and the smaller page the
// serving and the browser's load are measured at beside it.
int largePageRows(int hits, int pageSize);
int smallPageRows(int largeRows);

// The form the search page posts for a page of 静岡県's list at pageSize
// hits a page, as the browser sends it in the layout: on the live site a
// later page is the same search posted again with the page chosen.
std::string searchFormBody(BenchLayout layout, int pageSize, int page);
