#pragma once

#include <QString>

// Scheme and host of the broker search site: the build setting, unless the
// environment variable PERMORE_SITE_BASE_ADDRESS names another one.
QString siteBaseAddress();

// How long a page load or a script result is awaited (build setting,
// PERMORE_PAGE_TIMEOUT_MS in the environment overrides it).
int pageTimeoutMs();
