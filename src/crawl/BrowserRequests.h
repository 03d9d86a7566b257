#pragma once

#include <QByteArray>
#include <QString>

class Browser;
class RunContext;
struct HarvestRun;

// Two reloads: a page is requested at most three times.
constexpr int MaxReloads = 2;

enum class BrowserId { Browser1, Browser2 };

Browser &browserOf(RunContext &ctx, BrowserId id);

// The script that returns the whole page as one percent-encoded JSON string.
QString captureScript();

// The pause that paces the run's requests after a page begins now and ends
// before the next request to either browser, which leaves at least pauseMs
// after this. What the run does in between (its rows written and synced with
// their place, the rows of kept pages and of the previous file) takes place
// inside the pause rather than after it.
void beginPause(RunContext &ctx);

// Every request to a browser goes through here, so that the wait for its
// answer is armed, the pause under way ends first, and the browser's late
// events can be told apart.

// The browser loads the address.
void navigate(RunContext &ctx, BrowserId id, const QString &address);
// The browser loads the address by POST with the form body.
void navigatePost(RunContext &ctx, BrowserId id, const QString &address, const QByteArray &formBody);
// Browser 1 runs a script whose effect is a new page (the search button, a
// page of the result list).
void navigateByScript(RunContext &ctx, const QString &script);
// The capture script runs in the page the browser shows.
void startCapture(RunContext &ctx, BrowserId id);

// A completed navigation of the browser: false when it is only the end of a
// load that was stopped, which belongs to no page now awaited.
bool acceptCompletion(RunContext &ctx, BrowserId id);
// A script result of the browser: true when it is the capture now awaited,
// which it then hands over.
bool takeCapture(RunContext &ctx, BrowserId id);

// Gives up what the browser was asked for: stops its load and drops its
// capture, should either still come.
void abandonRequest(RunContext &ctx, BrowserId id);

// Nothing awaited from either browser and no pause under way, at the start
// of a run.
void clearBrowserWaits(HarvestRun &run);
