#pragma once

#include "CrawlPages.h"
#include "FakeRunContext.h"

#include "crawl/SearchPageDriver.h"

// Plays the site's part: the browser's navigation completes and the capture
// of the page it now shows comes back.
inline void showPage(ScriptedBrowser &browser, const QString &html)
{
    browser.completeNavigation();
    browser.deliverScriptResult(ScriptedBrowser::captureOf(html));
}

// Where a run waits, reached the way a run gets there.
enum class Await {
    SearchNavigation,   // browser 1 loads the search page
    SearchCapture,      // the search page is there, its capture runs
    ResultList,         // the search form was sent
    OfficeNavigation,   // browser 2 loads the first broker's office page
    OfficeCapture,      // the office page is there, its capture runs
    OverviewNavigation, // browser 2 loads the first broker's overview page
    PageChange,         // the two brokers of page 1 are done, page 2 is asked for
};

// A run over 東京都 and then 大阪府 whose first result page holds hits 1 and 2
// of 52, on two pages.
inline void reach(FakeRunContext &ctx, Await await)
{
    ctx.state.place.areaQueue = QStringList{QStringLiteral("12"), QStringLiteral("26")};
    startCrawl(ctx);
    if (await == Await::SearchNavigation)
        return;
    ctx.browser1.completeNavigation();
    if (await == Await::SearchCapture)
        return;
    ctx.browser1.deliverScriptResult(ScriptedBrowser::captureOf(CrawlPages::searchPage()));
    if (await == Await::ResultList)
        return;
    showPage(ctx.browser1, CrawlPages::resultList(1, 2, 52, 2, 1));
    if (await == Await::OfficeNavigation)
        return;
    ctx.browser2.completeNavigation();
    if (await == Await::OfficeCapture)
        return;
    ctx.browser2.deliverScriptResult(ScriptedBrowser::captureOf(CrawlPages::officePage(QStringLiteral("本店"))));
    if (await == Await::OverviewNavigation)
        return;
    showPage(ctx.browser2, CrawlPages::overviewPage(true));
    showPage(ctx.browser2, CrawlPages::officePage(QStringLiteral("本店")));
    showPage(ctx.browser2, CrawlPages::overviewPage(true));
}
