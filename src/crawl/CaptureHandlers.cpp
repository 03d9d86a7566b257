#include "crawl/CaptureHandlers.h"

#include "crawl/CrawlRoad.h"
#include "crawl/RunContext.h"
#include "extract/PageText.h"
#include "platform/Browser.h"

namespace {

void navigationCompleted(RunContext &ctx, BrowserId id)
{
    arrive(ctx, id, browserOf(ctx, id).lastNavigationFailed() ? Arrival::LoadFailed : Arrival::Loaded);
}

void scriptDelivered(RunContext &ctx, BrowserId id, const QString &resultAsJson)
{
    const std::optional<QString> page = capturedPage(resultAsJson);
    if (page)
        arrive(ctx, id, Arrival::Captured, *page);
}

} // namespace

// The capture is the page's whole markup as one encodeURI string, which JSON
// never needs to escape: decoded, it runs from "<html" to "</html>" inside the
// JSON quotes. The results of the other scripts never look like that, whenever
// they come: a click's null, the page change's true, the echo of a form value
// (with escapes when the typed value held a quote).
std::optional<QString> capturedPage(const QString &resultAsJson)
{
    if (!resultAsJson.startsWith(QLatin1String("\"%3C")) || resultAsJson.contains(QLatin1Char('\\')))
        return std::nullopt;
    std::optional<QString> page = decodeCapture(resultAsJson);
    if (!page || !page->startsWith(QLatin1String("\"<html"), Qt::CaseInsensitive)
        || !page->endsWith(QLatin1String("</html>\""), Qt::CaseInsensitive))
        return std::nullopt;
    return page;
}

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

void waitTicked(RunContext &ctx)
{
    arrive(ctx, BrowserId::Browser1, Arrival::Tick);
}
