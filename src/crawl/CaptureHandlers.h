#pragma once

#include <QString>

class RunContext;

// The script that returns the whole page as one percent-encoded JSON string.
QString captureScript();

// A navigation of browser 1 / browser 2 has ended: a pending stop request ends
// the run; otherwise the page is captured if the run expects one from it. A
// load that failed is not captured but lost (reload rules), and the end of a
// load that was stopped after a time-out is ignored.
void webBrowser1NavigationCompleted(RunContext &ctx);
void webBrowser2NavigationCompleted(RunContext &ctx);

// A script of browser 1 / browser 2 has delivered its value as JSON: the
// capture now awaited goes to the step that the run's CrawlState names.
void webBrowser1ExecuteScript(RunContext &ctx, const QString &resultAsJson);
void webBrowser2ExecuteScript(RunContext &ctx, const QString &resultAsJson);
