#include "crawl/BrowserRequests.h"
#include "crawl/CrawlView.h"
#include "crawl/DetailPageDriver.h"
#include "crawl/PageCopies.h"
#include "crawl/Refresh.h"
#include "crawl/ResultList.h"
#include "crawl/RoadSteps.h"
#include "crawl/RunContext.h"
#include "crawl/SearchPageDriver.h"
#include "extract/PageKind.h"
#include "extract/PageText.h"
#include "platform/Trimmed.h"

namespace road {

// ---- Captured pages. Each is split into its lines and cleaned of its
// scripts and comments once, and classified once; what follows depends on
// its kind and the state that awaited it.

namespace {

// A copy of a page that no reader knew, in the folder of the page copies,
// for the message that ends the run should such pages end it.
void keepUnknownPage(RunContext &ctx, const CapturedPage &page, const QString &name, const QString &fileName)
{
    // A site check keeps its pages in a folder of its own.
    if (ctx.pageCopyFolder().isEmpty())
        return;
    const QString path = ctx.pageCopyFolder() + QLatin1Char('/') + fileName;
    if (!writePageCopy(path, page.lines()).isEmpty())
        return;
    ctx.run().output.unknownPagePath = path;
    ctx.run().output.unknownPageName = name;
}

} // namespace

// A failed load or a time-out of the search page or a result list.
void searchFailed(RunContext &ctx)
{
    if (ctx.run().crawlState == CrawlState::ResultPage) {
        listPageFailed(ctx, false);
        return;
    }
    noteSearchFailure(ctx.run(), false);
    searchLost(ctx);
}

void searchPageCaptured(RunContext &ctx, const QString &text)
{
    HarvestRun &run = ctx.run();
    const CapturedPage page = CapturedPage::fromText(text);
    const PageKind kind = classifyPage(page);
    ctx.pageSeen({kind, &page, std::nullopt, false});
    // A refusal or a crowded-site notice in place of the form is a failed
    // page; the form that says nothing matched is still the form. Any other
    // page, through every reload and wait, is a form the site changed.
    if (kind != PageKind::SearchForm && kind != PageKind::NoDataAnswer) {
        noteSearchFailure(run, kind != PageKind::SiteFailure);
        if (kind != PageKind::SiteFailure)
            keepUnknownPage(ctx, page, QStringLiteral("検索ページ"), QStringLiteral("読めない検索ページ.txt"));
        beginPause(ctx);
        searchLost(ctx);
        return;
    }
    // A new session for a broker's page asks for that page again, and
    // leaves the form for the next search.
    if (run.health.afterNewSession) {
        run.browser1Shows = HarvestRun::Browser1Shows::SearchForm;
        beginPause(ctx);
        askAgainInNewSession(ctx);
        return;
    }
    searchFromTheForm(ctx);
}

namespace {

// "Nothing matches" is the site's word only for the search of a prefecture
// whose list has shown no hit; for a later page, or after hits, it is the
// site failing.
bool nothingMatches(const RunPlace &place)
{
    return place.list.requestedResultPage <= 1 && !place.list.hitsSeen && place.list.hitsDone == 0;
}

// The site said nothing matches for a prefecture of which the previous file
// of a refresh holds brokers: believed, it would report every one of them
// gone. It is asked once more, after a pause, before it is believed.
bool askAgainBeforeAllAreGone(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    ListPlace &list = run.place.list;
    if (list.nothingMatchedAskedAgain || !previousFileHoldsArea(run, trimmed(run.place.areaName)))
        return false;
    list.nothingMatchedAskedAgain = true;
    beginPause(ctx);
    awaitSearchPage(ctx);
    return true;
}

} // namespace

void resultListCaptured(RunContext &ctx, const QString &text)
{
    beginPause(ctx);
    const CapturedPage page = CapturedPage::fromText(text);
    // Whatever came, the hits of the page before are done with.
    const ResultListPage reading = parseResultList(ctx, page);
    const PageKind kind = classifyPage(page);
    ctx.pageSeen({kind, &page, std::nullopt, false});
    if (sessionEndedFor(ctx, kind)) {
        sessionEnded(ctx, std::nullopt);
        return;
    }
    sessionHeld(ctx.run());
    switch (kind) {
    case PageKind::ResultList:
        ctx.run().browser1Shows = HarvestRun::Browser1Shows::ResultList;
        ctx.run().health.searchFailures = SiteHealth::SearchFailures::None;
        if (acceptListPage(ctx, reading))
            hitsArrived(ctx);
        return;
    case PageKind::NoDataAnswer:
        if (nothingMatches(ctx.run().place)) {
            ctx.run().health.searchFailures = SiteHealth::SearchFailures::None;
            if (askAgainBeforeAllAreGone(ctx))
                return;
            siteAnswersAgain(ctx.run());
            advanceArea(ctx);
            return;
        }
        listPageFailed(ctx, false);
        return;
    case PageKind::SiteFailure:
        listPageFailed(ctx, false);
        return;
    default:
        // A list that lost its rows on the way; or, through every reload and
        // wait, a list the site changed.
        keepUnknownPage(ctx, page, QStringLiteral("検索結果の一覧"), QStringLiteral("読めない一覧ページ.txt"));
        listPageFailed(ctx, true);
        return;
    }
}

namespace {

// Only the site's own page of the broker is read for its office. Its
// failure page is the site failing; a notice may clear; the form, a list or
// another page in its place cannot be used.
PageOutcome officeOutcome(RunContext &ctx, const CapturedPage &page, PageKind kind)
{
    switch (kind) {
    case PageKind::OfficePage:
    case PageKind::OverviewPage:
        return readOfficePage(ctx, page);
    case PageKind::SiteFailure:
        return PageOutcome::SiteFailed;
    case PageKind::Other:
        return PageOutcome::Notice;
    default:
        return PageOutcome::Unusable;
    }
}

// Only the broker's overview page gives a row; a list, the form, an office
// page or a page of no known kind in its place holds none. The last such
// page is kept, to show what the site served.
PageOutcome overviewOutcome(RunContext &ctx, const CapturedPage &page, PageKind kind)
{
    switch (kind) {
    case PageKind::SiteFailure:
        return PageOutcome::SiteFailed;
    case PageKind::OverviewPage:
        return readOverviewPage(ctx, page);
    default:
        keepUnknownPage(ctx, page, QStringLiteral("業者の概要ページ"), QStringLiteral("読めない概要ページ.txt"));
        return PageOutcome::Unusable;
    }
}

} // namespace

void officePageCaptured(RunContext &ctx, const QString &text)
{
    const CapturedPage page = CapturedPage::fromText(text);
    const PageKind kind = classifyPage(page);
    if (sessionEndedFor(ctx, kind)) {
        ctx.pageSeen({kind, &page, PageOutcome::Unusable, false});
        dropKeptPages(ctx.run());
        beginPause(ctx);
        sessionEnded(ctx, CrawlState::OfficePage);
        return;
    }
    sessionHeld(ctx.run());
    const PageOutcome outcome = officeOutcome(ctx, page, kind);
    ctx.pageSeen({kind, &page, outcome, false});
    if (outcome == PageOutcome::Read)
        keepOfficePage(ctx.run(), page);
    else
        dropKeptPages(ctx.run());
    beginPause(ctx);
    afterOfficePage(ctx, outcome);
}

void overviewPageCaptured(RunContext &ctx, const QString &text)
{
    const CapturedPage page = CapturedPage::fromText(text);
    keepPageCopy(ctx, page.lines());
    const PageKind kind = classifyPage(page);
    if (sessionEndedFor(ctx, kind)) {
        ctx.pageSeen({kind, &page, PageOutcome::Unusable, false});
        beginPause(ctx);
        sessionEnded(ctx, CrawlState::OverviewPage);
        return;
    }
    sessionHeld(ctx.run());
    const PageOutcome outcome = overviewOutcome(ctx, page, kind);
    ctx.pageSeen({kind, &page, outcome, false});
    if (outcome == PageOutcome::Read)
        keepOverviewPage(ctx.run(), page);
    beginPause(ctx);
    afterOverviewPage(ctx, outcome);
}

} // namespace road
