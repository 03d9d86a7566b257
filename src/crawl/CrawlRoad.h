#pragma once

#include "crawl/BrowserRequests.h"

#include <QString>

class RunContext;

// The road of a run: which page each state awaits, and where each arrival
// leads. Every decision about the next page is taken in the road's files,
// which each state's row names; the drivers only read pages and run the
// site's scripts. The road's files, one concern each:
// - CrawlRoad.cpp: the requests, the table of states and the arrivals;
// - RoadCapturedPages.cpp: what a captured page is, and what it leads to;
// - RoadMoves.cpp: hits that end, and the moves to the next hit, result
//   page and prefecture;
// - RoadKeptPages.cpp: rows that cost no request (the pages kept of the
//   broker read last, the previous file of a refresh);
// - RoadFailures.cpp: reloads, pages that cannot be used, and the ends of a
//   run the crawl decides;
// - RoadWaits.cpp: waiting out a busy site;
// - RoadSessions.cpp: the site's sessions that end;
// - RoadListPages.cpp: the pages of the result list checked, their size,
//   and the hits of a prefecture checked against its hit count.
// RoadSteps.h declares the steps one file takes and another calls.
//
// State         Awaits                      The page is captured                 The site fails: load failed,
//                                                                                 time-out, failure page
// ------------  --------------------------  -----------------------------------  ------------------------------
// SearchPage    browser 1: the search page  the form: fill it, click             search again -> SearchPage
//                                           -> ResultPage                        (reloads used up: wait)
//                                           anything else: as a failure
//               Files: RoadCapturedPages.cpp (the page), RoadFailures.cpp (a failure, a reload),
//               RoadWaits.cpp (reloads used up)
// ResultPage    browser 1: a result list    hits, the page asked for (its        large pages: 50 a page from
//                                           selector and "n件目～m件目" say so):   here on, search again
//                                           the hit to begin with -> OfficePage, -> SearchPage; else search
//                                           or the page that holds it            again -> SearchPage
//                                           -> ResultPage; another page: asked   (reloads used up: wait)
//                                           for once more, then as a failure;
//                                           fewer rows than its range says: as
//                                           a failure. The first page of a
//                                           search tells the site's own page
//                                           size, which the run goes on at
//                                           the bare form of a site with
//                                           sessions: a new one -> SearchPage,
//                                           and the search again
//                                           "0 hits", or the form saying no data
//                                           matches, for the prefecture's search
//                                           before any hit: next prefecture
//                                           -> SearchPage; for a later page, or
//                                           after hits: as a failure
//                                           anything else: as a failure
//               The last page of a prefecture: the hits read are checked against its hit
//               count; short (a hit shown again after it was done stands for one never
//               shown), the list is read once more, done hits passing, and what is still
//               missing then goes to the lost hits
//               Files: RoadCapturedPages.cpp (the page), RoadListPages.cpp (checked, its size,
//               the count), RoadMoves.cpp (the hits, the next page or prefecture), RoadFailures.cpp
//               (a failure, a reload), RoadWaits.cpp (reloads used up), RoadSessions.cpp
// OfficePage    browser 2: the hit's        office found -> OverviewPage         reload -> OfficePage
//               office page                 not listed, or no office page (the   (reloads used up: wait; the
//                                           form, a list, a notice, a page of no waits used up: the list is
//                                           known kind): reload -> OfficePage    asked whether the site
//                                           (reloads used up: a notice gets one  answers, see SiteBusy)
//                                           wait, the first, and one more try;
//                                           then -> OverviewPage: the row goes
//                                           without the office's date and postal
//                                           code, with the main office, or in
//                                           today's layout the list's address
//                                           and no telephone). After three such
//                                           brokers in a row office pages are
//                                           skipped, one tried every 100 hits
//                                           (once, no reload, no wait)
//               Files: RoadCapturedPages.cpp (the page), RoadKeptPages.cpp (kept for the next hit),
//               RoadFailures.cpp (reload, or on to the overview page, counted), RoadWaits.cpp (the
//               waits), RoadMoves.cpp (office pages skipped, tried every 100 hits)
// OverviewPage  browser 2: the hit's        row written: next hit -> OfficePage, reload -> OverviewPage
//               overview page               or the next result page              (reloads used up: wait; the
//                                           -> ResultPage, or the next           waits used up: as for the
//                                           prefecture -> SearchPage, or the end office page)
//                                           no licence number: reload
//                                           (reloads used up: the hit is lost,
//                                           next hit; listed once a row or the
//                                           end of the prefecture follows; the
//                                           20th lost in a row: wait, then the
//                                           streak is read again)
//                                           a page of another kind: reload
//                                           (reloads used up: lost as above; the
//                                           third broker in a row: the site
//                                           changed, the run ends with its place
//                                           kept, StopCode::SiteChanged)
//                                           the row cannot be written: the run
//                                           ends (StopCode::OutputFailed)
//               Files: RoadCapturedPages.cpp (the page), RoadFailures.cpp (reload, lost, changed),
//               RoadMoves.cpp (the row done, lost hits listed, the next hit), RoadKeptPages.cpp
//               (kept; rows from kept pages and the previous file), RoadWaits.cpp (the waits)
// SiteBusy      nothing: the run waits      -                                    -
//               a tick a second, counting down; at the end what failed once
//               more (the search page for the search and result pages, the
//               search and the page of the first hit of a streak): one attempt,
//               and a failure leads to the next, longer wait. When the last
//               wait is used up on a broker's page, the result page that holds
//               the hit is asked for again: shown, the hit is lost and the run
//               goes on after it; not shown, the end. Any other last wait used
//               up: the end (StopCode::SiteUnreachable).
//               Files: RoadWaits.cpp
// Stopped       nothing                     ignored                              ignored
//               Files: CrawlRoad.cpp (arrive, stopCrawl)
//
// Pages: each captured page is classified once (extract/PageKind.h); the
// middle column goes by its kind. A site failure page is a failure whatever
// the state.
//
// Sessions (a site that keeps them, SiteAddresses::sessions): a result
// list, office page or overview page that comes as the bare search form
// means the session ended. The search page starts a new one; then the
// result list is searched for again, and a broker's page is asked for again
// as it was. Neither a reload nor a wait, and the place stays. The third end
// in a row, each met again at once, ends the run: StopCode::SiteChanged.
//
// Reloads: two per page, at once. The result page asked for, or a row read
// from the site, shows that the site answers again (siteAnswersAgain): the
// next wait is the first again; not while brokers whose pages failed are
// checked, which only a row settles.
//
// Pace: every pause the crawl makes is made in the road's files: after the form
// is filled and before the search is sent, before a result list is read,
// after each office or overview page is read, and after a load that failed.
// A row from kept pages, or from the previous file of a refresh, costs no
// request and no pause.
//
// Next hit: a hit of the previous file of a refresh whose row the list shows
// unchanged is written from that file; a hit of the broker read just before,
// whose kept pages list its office, gets its row from those pages; either at
// once, without a request or a pause. The first other hit asks for its office
// page (OfficePage).
//
// Going on after a hit (HitSeek.h): a resumed run, a broker whose pages the
// site never shows and a streak tried again read the list from the search;
// the hit is looked for by its key and office on its page and the next, and
// the reading goes on after it, or at its number when it is gone.
//
// Arrivals:
// - Loaded: the awaited browser's navigation has ended with a page; its
//   capture is started (the state stays).
// - Captured: the capture came back: the middle column.
// - LoadFailed (after the pause) and TimedOut (after the request is given
//   up): the right-hand column.
// - Tick: the wait of SiteBusy counts down.
// - A stop (Cancel, a closing window) takes effect at the next arrival of any
//   kind in any state: the run ends with its stop code. A page that comes then
//   is not read, and its hit stays undone.
// - Late events of a request that was given up, and events of the browser the
//   state does not await, are no arrivals.
enum class Arrival {
    Loaded,
    LoadFailed,
    Captured,
    TimedOut,
    Tick,
};

// An event of a browser, or of the page time-out or the wait's tick (then
// `from` is ignored), with the decoded page of a capture.
void arrive(RunContext &ctx, BrowserId from, Arrival arrival, const QString &page = QString());

// Start of a run: nothing is awaited yet from either browser, and browser 1
// loads the search page for the prefecture at areaIndex.
void startCrawl(RunContext &ctx);

// A stop has just been asked for. While the run waits out a busy site no
// navigation will come to end it, so it ends at once.
void stopRequested(RunContext &ctx);

// The run is to end: no page is awaited any more, no wait ticks, and both
// browsers stop loading. A time-out still armed comes as an arrival, so a
// stop asked for still ends the run should no navigation complete.
void stopCrawl(RunContext &ctx);
