#pragma once

#include <QString>

// Settings of the build that the environment can override at run time, so
// that the program can follow the site, and tests can point it elsewhere,
// without a new build.

// Scheme and host of the broker search site (PERMORE_SITE_BASE_ADDRESS).
QString siteBaseAddress();

// The folder of the site's pages, "/ZIZORO" (PERMORE_SITE_FOLDER).
QString siteFolder();

// How long a page load or a script result is awaited, in milliseconds
// (PERMORE_PAGE_TIMEOUT_MS).
int pageTimeoutMs();
