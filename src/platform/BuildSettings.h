#pragma once

#include <QList>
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

// The waits, in seconds and in order, before a page that the site keeps
// failing is tried again (PERMORE_BUSY_WAITS, "30,60,120,240,480"). A list
// that does not read as whole seconds above 0 counts as not given.
QList<int> busyWaitSeconds();

// The pause between two page loads of a run, in milliseconds, so that the
// site is not pressed harder than a person would (PERMORE_PAUSE_MS).
int pagePauseMs();
