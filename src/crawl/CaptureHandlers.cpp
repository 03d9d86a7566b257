#include "crawl/CaptureHandlers.h"

#include "crawl/BrowserRequests.h"
#include "crawl/DetailPageDriver.h"
#include "crawl/ResultList.h"
#include "crawl/RunContext.h"
#include "crawl/SearchPageDriver.h"
#include "extract/PageText.h"
#include "platform/Browser.h"

namespace {

// Ends the run when a stop was requested; true when it did.
bool endRunOnStopRequest(RunContext &ctx)
{
    const int stopCode = ctx.run().stopCode;
    if (stopCode <= 0)
        return false;
    ctx.finishRun(stopCode);
    return true;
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

} // namespace

QString captureScript()
{
    return QStringLiteral("encodeURI(document.documentElement.outerHTML)");
}

void webBrowser1NavigationCompleted(RunContext &ctx)
{
    if (endRunOnStopRequest(ctx) || !acceptCompletion(ctx, BrowserId::Browser1))
        return;
    const CrawlState state = ctx.run().crawlState;
    if (state != CrawlState::SearchPage && state != CrawlState::ResultPage)
        return;
    // An HTTP error or a network failure shows the browser's own page, which
    // is no answer of the site's.
    if (ctx.webBrowser1().lastNavigationFailed()) {
        ctx.pause();
        reloadSearch(ctx);
        return;
    }
    startCapture(ctx, BrowserId::Browser1);
}

void webBrowser2NavigationCompleted(RunContext &ctx)
{
    if (endRunOnStopRequest(ctx) || !acceptCompletion(ctx, BrowserId::Browser2))
        return;
    const CrawlState state = ctx.run().crawlState;
    if (state != CrawlState::OfficePage && state != CrawlState::OverviewPage)
        return;
    if (ctx.webBrowser2().lastNavigationFailed()) {
        ctx.pause();
        detailPageLost(ctx);
        return;
    }
    startCapture(ctx, BrowserId::Browser2);
}

void webBrowser1ExecuteScript(RunContext &ctx, const QString &resultAsJson)
{
    if (!isValue(resultAsJson))
        return;
    switch (ctx.run().crawlState) {
    case CrawlState::SearchPage:
        // The search page only has to be there; its text is not needed.
        if (takeCapture(ctx, BrowserId::Browser1))
            fillSearchForm(ctx);
        break;
    case CrawlState::ResultPage: {
        // The echoes of the form scripts arrive here too; only the capture
        // asked for at the list's completed navigation is read.
        if (!isCapture(resultAsJson))
            return;
        const std::optional<QString> page = decodeCapture(resultAsJson);
        if (page && takeCapture(ctx, BrowserId::Browser1))
            parseResultList(ctx, splitPageLines(*page));
        break;
    }
    default:
        break;
    }
}

void webBrowser2ExecuteScript(RunContext &ctx, const QString &resultAsJson)
{
    if (!isValue(resultAsJson))
        return;
    const CrawlState state = ctx.run().crawlState;
    if (state != CrawlState::OfficePage && state != CrawlState::OverviewPage)
        return;
    const std::optional<QString> page = decodeCapture(resultAsJson);
    if (!page || !takeCapture(ctx, BrowserId::Browser2))
        return;
    if (state == CrawlState::OfficePage)
        officePageStep(ctx, *page);
    else
        overviewPageStep(ctx, *page);
}
