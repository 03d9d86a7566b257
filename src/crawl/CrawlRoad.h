#pragma once

#include "crawl/BrowserRequests.h"

#include <QString>

class RunContext;

// The road of a run: which page each state awaits, and where each arrival
// leads. Every decision about the next page is taken in CrawlRoad.cpp; the
// drivers only read pages and run the site's scripts.
//
// State         Awaits                      The page is captured                 The page fails: load failed,
//                                                                                 time-out, no list
// ------------  --------------------------  -----------------------------------  ------------------------------
// SearchPage    browser 1: the search page  fill the form, click -> ResultPage    search again -> SearchPage
// ResultPage    browser 1: a result list    hits, on the page wanted: the first   search again -> SearchPage
//                                           hit to read -> OfficePage
//                                           hits, another page wanted: choose
//                                           it in the page selector -> ResultPage
//                                           "0 hits", or the form saying no data
//                                           matches: next prefecture -> SearchPage
//                                           anything else: as a failure
// OfficePage    browser 2: the hit's        office found -> OverviewPage         reload -> OfficePage
//               office page                 not found: reload -> OfficePage      (reloads used up: -> OverviewPage)
//                                           (reloads used up: -> OverviewPage,
//                                           the row keeps the main office)
// OverviewPage  browser 2: the hit's        row written, or reloads used up:     reload -> OverviewPage
//               overview page               next hit -> OfficePage, or the next  (reloads used up: no row,
//                                           result page -> ResultPage, or the    on to the next hit)
//                                           next prefecture -> SearchPage, or
//                                           the end of the run
//                                           no licence number: reload
// Stopped       nothing                     ignored                              ignored
//
// Reloads: two per page, then the reloads are used up. The search and result
// pages are reached again through the search page; when their reloads are
// used up the run ends with StopCode::SiteUnreachable.
//
// Arrivals:
// - Loaded: the awaited browser's navigation has ended with a page; its
//   capture is started (the state stays).
// - Captured: the capture came back: the middle column.
// - LoadFailed (after the pause) and TimedOut (after the request is given
//   up): the right-hand column.
// - A stop (Cancel, a closing window) takes effect at the next Loaded,
//   LoadFailed or TimedOut arrival in any state: the run ends with its stop
//   code. A capture that comes while a stop is asked for is still read, but
//   the readers write nothing.
// - Late events of a request that was given up, and events of the browser the
//   state does not await, are no arrivals.
enum class Arrival {
    Loaded,
    LoadFailed,
    Captured,
    TimedOut,
};

// An event of a browser, or of the page time-out (then `from` is ignored),
// with the decoded page of a capture.
void arrive(RunContext &ctx, BrowserId from, Arrival arrival, const QString &page = QString());

// Start of a run: nothing is awaited yet from either browser, and browser 1
// loads the search page for the first prefecture.
void startCrawl(RunContext &ctx);

// The run is to end: no page is awaited any more, and both browsers stop
// loading. A time-out still armed comes as an arrival, so a stop asked for
// still ends the run should no navigation complete.
void stopCrawl(RunContext &ctx);
