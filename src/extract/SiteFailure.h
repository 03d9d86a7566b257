#pragma once

#include <QStringList>

// Whether a page is the site failing to answer rather than a page of its:
// its system-error page, the firewall's refusal, or a gateway's time-out,
// which can come with status 200.
bool isSiteFailurePage(const QStringList &lines);
