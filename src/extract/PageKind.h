#pragma once

#include "extract/PageText.h"

// What a captured page turned out to be. Each page is classified once, here;
// the crawl decides on the kind.
enum class PageKind {
    SiteFailure,  // the site's error page, the firewall's refusal, a gateway's time-out
    SearchForm,   // the search form
    NoDataAnswer, // nothing matched: the form with its message, or a list of 0 hits
    ResultList,   // a result list with at least one hit
    OverviewPage, // a broker's overview page, with its licence number label
    OfficePage,   // a broker's office page: a table of office rows, possibly none
    Other,        // anything else: a notice, a page cut short, a page of another site
};

// The kind of a page, told by its markup outside its scripts and comments.
PageKind classifyPage(const CapturedPage &page);
