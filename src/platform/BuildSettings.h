#pragma once

#include <QList>
#include <QString>

// Settings of the build that the environment can override at run time, so
// that the program can follow the site, and tests can point it elsewhere,
// without a new build.

// Scheme and host of the broker search site (PERMORE_SITE_BASE_ADDRESS).
QString siteBaseAddress();

// Which site the program speaks to (PERMORE_SITE_LAYOUT): "live", the site
// as it is reached today, or "design", the pages the program was first
// designed for. Anything else reads as "live".
QString siteLayout();

// The folder of the site's pages (PERMORE_SITE_FOLDER) and the search page
// within it (PERMORE_SITE_SEARCH_PAGE); empty where the layout's own are
// meant.
QString siteFolder();
QString siteSearchPage();

// Hits a run asks for on one page of the result list, from 1 to 50000
// (PERMORE_LIST_PAGE_SIZE); a value outside counts as not given.
int listPageSize();

// How long a page load or a script result is awaited, in milliseconds
// (PERMORE_PAGE_TIMEOUT_MS).
int pageTimeoutMs();

// The waits, in seconds and in order, before a page that the site keeps
// failing is tried again (PERMORE_BUSY_WAITS, "30,60,120,240,480"). A list
// that does not read as whole seconds above 0 counts as not given.
QList<int> busyWaitSeconds();

// The pause between two page loads of a run, in milliseconds, so that the
// site is not pressed harder than a person would (PERMORE_PAUSE_MS).
int pagePauseMs();
