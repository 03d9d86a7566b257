#pragma once

#include <QString>

#include <optional>

class RunContext;

// The events of both browsers, of the page time-out and of the wait for a
// busy site, as the crawl hears them. They pass what they bring to the road of the run (CrawlRoad.h),
// which decides what follows.

// A navigation of browser 1 / browser 2 has ended, successfully or not.
void webBrowser1NavigationCompleted(RunContext &ctx);
void webBrowser2NavigationCompleted(RunContext &ctx);

// A script of browser 1 / browser 2 has delivered its value as JSON. Only a
// capture of a page goes on, decoded and recognised by its content; the
// results of the other scripts (form filling, clicks, the page change) end
// here, whenever they arrive.
void webBrowser1ExecuteScript(RunContext &ctx, const QString &resultAsJson);
void webBrowser2ExecuteScript(RunContext &ctx, const QString &resultAsJson);

// The page in a script result, when the result is the capture of a page
// (captureScript, decoded); none for the results of the other scripts.
std::optional<QString> capturedPage(const QString &resultAsJson);

// The page or script result last asked for has not come in time.
void pageTimedOut(RunContext &ctx);

// A second of the wait for a busy site has passed.
void waitTicked(RunContext &ctx);
