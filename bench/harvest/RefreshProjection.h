#pragma once

#include "BenchmarkRun.h"

// 東京都, the largest list, and the whole country's, about 132,500 hits
// over 47 prefectures.
constexpr int TokyoHits = 26906;
constexpr int CountryHits = 132500;
constexpr int CountryPrefectures = 47;

// What a result page of a refresh costs at so many rows. The pause begins
// when the page's capture arrives, and the page's reading and the rows
// written from the previous file take place inside it; the rest adds up.
struct ResultPageModel
{
    double perPageMs = 0;     // the request, the run's step: whatever the page's rows
    double loadRowMs = 0;     // Chromium's load of a row, the site's serving of it within
    double captureRowMs = 0;  // the capture script's trip with a row
    double readRowMs = 0;     // the program's reading of a row of the captured page
    double previousRowMs = 0; // a row written from the previous file
    double pauseMs = 0;

    // rows: on the page; written: of them from the previous file.
    double pageMs(double rows, double written) const;
};

// Where a refresh's time goes, measured, split into a part for each result
// page and parts for its rows, so that a list read at another page size can
// be projected: the rows' parts come from the run's own result page loaded
// at two sizes apart from the run (Chromium's load, the capture, the
// reading) and its rows written from the previous file; the page's part is
// what the run's result pages took beyond them.
struct RefreshCosts
{
    RefreshCosts(const RunFigures &run, int pauseMs);

    double startMs = 0; // Start -> the first result page asked for
    double startFloorMs = 0;
    double endMs = 0;         // the last row -> the run ended (its files closed, the change report)
    double resultPagesMs = 0; // every result page with its rows written, as measured
    int resultPages = 0;      // as the site served them
    double rowsPerPage = 0;   // on the run's pages, on average
    // A changed hit, from its office page's request to its row on the disk,
    // and the pause after its overview page that the next request waits out.
    double perChangedHitMs = 0;
    double changedHitFloorMs = 0;
    double detailLoadsPerChangedHit = 0;
    int pageSize = 0; // the hits a page held as the run read the list
    ResultPageModel page;
    ServingTime serving;
    double pauseMs = 0;

    double measuredPageMs() const { return resultPagesMs / qMax(1, resultPages); }
    double pageFloorMs(double rows) const { return serving.pageOfRowsMs(rows) + pauseMs; }
};

// A list read at a page size: its result pages, and its time and floor.
struct ListProjection
{
    int pages = 0;
    int requests = 0;
    double wallMs = 0;
    double floorMs = 0;
};

// A refresh of a list of hits, changed of them since the previous file,
// at pageSize hits a page: its start, its pages, its changed hits, its end.
ListProjection projectRefresh(const RefreshCosts &costs, int hits, int changed, int pageSize);

// The result pages of the whole country's list at pageSize. Each
// prefecture's last page, partial, is a request of its own; the hits of each
// prefecture not being known here, it is taken as half full on average:
// between the hits' pages alone (at least one a prefecture) and 47 more.
int countryListPages(int pageSize);
int countryListPagesAtLeast(int pageSize);
int countryListPagesAtMost(int pageSize);

// The whole country's list alone: a search for each prefecture and its
// result pages, no row written and no broker's page read.
ListProjection projectCountryList(const RefreshCosts &costs, int pageSize);
