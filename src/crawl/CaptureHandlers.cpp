#include "crawl/CaptureHandlers.h"

#include "crawl/CrawlRoad.h"
#include "crawl/RunContext.h"
#include "extract/PageText.h"
#include "platform/Browser.h"

namespace {

Browser &browserOf(RunContext &ctx, BrowserId id)
{
    return id == BrowserId::Browser1 ? ctx.webBrowser1() : ctx.webBrowser2();
}

void navigationCompleted(RunContext &ctx, BrowserId id)
{
    arrive(ctx, id, browserOf(ctx, id).lastNavigationFailed() ? Arrival::LoadFailed : Arrival::Loaded);
}

bool isValue(const QString &resultAsJson)
{
    return !resultAsJson.isEmpty() && resultAsJson != QLatin1String("null");
}

// The capture is an encodeURI string, which JSON never needs to escape; a
// backslash marks the echo of a form script whose typed value held a quote,
// which would otherwise split into lines like a page without hits.
bool isCapture(const QString &resultAsJson)
{
    return !resultAsJson.contains(QLatin1Char('\\'));
}

void scriptDelivered(RunContext &ctx, BrowserId id, const QString &resultAsJson)
{
    if (!isValue(resultAsJson) || !isCapture(resultAsJson))
        return;
    // A result that does not decode comes as a null page.
    arrive(ctx, id, Arrival::Captured, decodeCapture(resultAsJson).value_or(QString()));
}

} // namespace

void webBrowser1NavigationCompleted(RunContext &ctx)
{
    navigationCompleted(ctx, BrowserId::Browser1);
}

void webBrowser2NavigationCompleted(RunContext &ctx)
{
    navigationCompleted(ctx, BrowserId::Browser2);
}

void webBrowser1ExecuteScript(RunContext &ctx, const QString &resultAsJson)
{
    scriptDelivered(ctx, BrowserId::Browser1, resultAsJson);
}

void webBrowser2ExecuteScript(RunContext &ctx, const QString &resultAsJson)
{
    scriptDelivered(ctx, BrowserId::Browser2, resultAsJson);
}

void pageTimedOut(RunContext &ctx)
{
    // Whichever browser the state awaits.
    arrive(ctx, BrowserId::Browser1, Arrival::TimedOut);
}
