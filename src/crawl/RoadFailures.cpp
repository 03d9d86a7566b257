#include "crawl/BrowserRequests.h"
#include "crawl/DetailPageDriver.h"
#include "crawl/RoadSteps.h"
#include "crawl/RunContext.h"
#include "crawl/StatusLine.h"

namespace road {

namespace {

// So many brokers in a row whose office page could not be used while their
// overview page read: the run stops asking for office pages, and asks for
// one again every so many hits (RoadMoves.cpp).
constexpr int OfficeUnusableLimit = 3;

// So many distinct brokers in a row whose overview page is a whole page of no
// known kind, while the list answers: the site changed its pages.
constexpr int ChangedOverviewLimit = 3;

const QString OverviewWithoutLicence = QStringLiteral("概要ページに免許証番号がありません（3回読み込み）");

} // namespace

// ---- Ends of a run the crawl itself decides.

// The site does not answer, waits and all. A stop asked for meanwhile ends
// the run as the user asked, silently.
void siteUnreachable(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    if (!stopAsked(run))
        run.stopCode = StopCode::SiteUnreachable;
    ctx.finishRun(run.stopCode);
}

// The site answers with pages no reader knows: the brokers' overview pages
// while the list answers, or the search page or result list through every
// reload and wait. The site changed them, and waiting would not help; the
// run ends with its place kept.
void siteChanged(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    run.health.pendingLost.clear();
    run.health.lostInARow = 0;
    if (!stopAsked(run))
        run.stopCode = StopCode::SiteChanged;
    ctx.finishRun(run.stopCode);
}

void outputFailed(RunContext &ctx)
{
    ctx.run().stopCode = StopCode::OutputFailed;
    ctx.finishRun(StopCode::OutputFailed);
}

// ---- Failures.

// A failed attempt at the search page or a result list: a whole page of no
// known kind (unknownPage), or a failure of the site's (a failed load, a
// time-out, its failure page).
void noteSearchFailure(HarvestRun &run, bool unknownPage)
{
    using Failures = SiteHealth::SearchFailures;
    Failures &failures = run.health.searchFailures;
    failures = unknownPage && failures != Failures::Other ? Failures::OnlyUnknownPages : Failures::Other;
}

// The search page or the result page now wanted did not come: the search
// page is loaded again for the same prefecture and result page, at most
// twice per page; after that the run waits for the site.
void searchLost(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    if (run.health.searchRetryCount >= MaxReloads) {
        waitForSite(ctx, Retry::Search);
        return;
    }
    ++run.health.searchRetryCount;
    showSearchReload(ctx);
    awaitSearchPage(ctx);
}

namespace {

bool reloadAllowed(const HarvestRun &run, PageOutcome outcome)
{
    return outcome != PageOutcome::Read && run.health.retryCount < MaxReloads;
}

void reloadDetailPage(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    ++run.health.retryCount;
    showDetailReload(ctx);
    if (run.crawlState == CrawlState::OfficePage) {
        awaitOfficePage(ctx);
    } else {
        // The office found before is read again with the new attempt.
        awaitOverviewPage(ctx);
    }
}

// A page that needed reloads leaves the reload note in the status line.
void moveOnFromPage(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    if (run.health.retryCount > 0)
        showProgress(ctx);
    run.health.retryCount = 0;
}

// The office page of a hit whose overview page read: office pages that
// cannot be used, broker after broker, are no longer asked for.
void countOfficePage(HarvestRun &run)
{
    SiteHealth::OfficePages &office = run.health.officePages;
    if (!run.place.officeUnread) {
        office = SiteHealth::OfficePages();
        return;
    }
    ++run.output.rowsWithoutOffice;
    if (++office.unusableInARow >= OfficeUnusableLimit && !office.skipped) {
        office.skipped = true;
        office.hitsSinceTry = 0;
    }
}

// The hit has its row: the run goes on.
void hitDone(RunContext &ctx)
{
    countOfficePage(ctx.run());
    if (!rowDone(ctx, RowSource::Site))
        return;
    moveOnFromPage(ctx);
    nextHit(ctx);
}

// The hit's overview page came without its licence number, reloads and all:
// the hit is lost, and the run goes on.
void hitLost(RunContext &ctx)
{
    const RunPlace &place = ctx.run().place;
    if (!hitEndsWithoutRow(ctx,
                           {place.areaName, place.list.detailCount, place.currentDoneHit(), OverviewWithoutLicence,
                            place.currentIdentity()}))
        return;
    moveOnFromPage(ctx);
    nextHit(ctx);
}

} // namespace

void afterOfficePage(RunContext &ctx, PageOutcome outcome)
{
    HarvestRun &run = ctx.run();
    const SiteHealth::OfficePages &office = run.health.officePages;
    if (outcome != PageOutcome::Read && reloadAllowed(run, outcome)) {
        reloadDetailPage(ctx);
        return;
    }
    // The site's failure page, or no page: the site fails, and is waited
    // for. An office page tried again while they are skipped waits for
    // nothing: the overview page tells whether the site is up.
    if (outcome == PageOutcome::SiteFailed && !office.trying) {
        waitForSite(ctx, Retry::OfficePage);
        return;
    }
    if (outcome == PageOutcome::Notice && !office.trying && !office.waitedOnce) {
        waitOnceForOfficePage(ctx);
        return;
    }
    // The office page lists the hit's office; or it cannot be used: the
    // row is made without the office's date and postal code.
    run.place.officeUnread = outcome != PageOutcome::Read;
    moveOnFromPage(ctx);
    awaitOverviewPage(ctx);
}

namespace {

// The hit's overview page, reloads and all, is a page of no kind that holds
// a row: lost like a page without its licence number, unless so many
// brokers in a row answer so: the overview pages changed, and the run ends
// within a few brokers, its place kept before the first of them.
void overviewOfNoKnownKind(RunContext &ctx)
{
    SiteHealth &health = ctx.run().health;
    const QString key = ctx.run().place.currentKey();
    if (key != health.changedOverviewKey) {
        health.changedOverviewKey = key;
        ++health.changedOverviewsInARow;
    }
    if (health.changedOverviewsInARow >= ChangedOverviewLimit) {
        siteChanged(ctx);
        return;
    }
    hitLost(ctx);
}

} // namespace

void afterOverviewPage(RunContext &ctx, PageOutcome outcome)
{
    if (outcome == PageOutcome::OutputFailed) {
        outputFailed(ctx);
        return;
    }
    if (reloadAllowed(ctx.run(), outcome)) {
        reloadDetailPage(ctx);
        return;
    }
    switch (outcome) {
    case PageOutcome::Read:
        hitDone(ctx);
        break;
    case PageOutcome::Incomplete:
        hitLost(ctx);
        break;
    case PageOutcome::Unusable:
        overviewOfNoKnownKind(ctx);
        break;
    default:
        waitForSite(ctx, Retry::OverviewPage);
        break;
    }
}

// The office or overview page now awaited did not come: the site failed to
// answer, and the same reload rule applies.
void detailLost(RunContext &ctx)
{
    if (ctx.run().crawlState == CrawlState::OfficePage)
        afterOfficePage(ctx, PageOutcome::SiteFailed);
    else
        afterOverviewPage(ctx, PageOutcome::SiteFailed);
}

} // namespace road
