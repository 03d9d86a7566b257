#pragma once

#include "extract/PageText.h"

// Whether a page is the site failing to answer rather than a page of its,
// told by the failure page's own markup: the site's system-error page (its
// "information_body" element saying "システムエラーが発生しました", and no
// data), the firewall's refusal (a short page, "The requested URL was
// rejected", a "Go Back" link), a gateway's time-out page (its title or
// heading "504 Gateway Time-out", and no data). Any of them can come with
// status 200. Text inside the page's scripts and comments is not looked at:
// a sound page whose script or comment carries one of these phrases is not
// one.
bool isSiteFailurePage(const CapturedPage &page);
