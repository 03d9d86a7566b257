#include "crawl/CrawlRoad.h"

#include "crawl/CrawlView.h"
#include "crawl/DetailPageDriver.h"
#include "crawl/HitSeek.h"
#include "crawl/LostHits.h"
#include "crawl/PageCopies.h"
#include "crawl/Refresh.h"
#include "crawl/ResultList.h"
#include "crawl/ResultPages.h"
#include "crawl/RunContext.h"
#include "crawl/SearchPageDriver.h"
#include "crawl/StatusLine.h"
#include "extract/PageKind.h"
#include "extract/PageText.h"
#include "platform/Browser.h"
#include "platform/Trimmed.h"

#include <optional>

namespace {

// So many hits lost one after another mean that the site is failing, not
// the brokers.
constexpr int LostInARowLimit = 20;

// So many brokers in a row whose office page could not be used while their
// overview page read: the run stops asking for office pages, and asks for
// one again every OfficeTryEvery hits.
constexpr int OfficeUnusableLimit = 3;
constexpr int OfficeTryEvery = 100;

// So many distinct brokers in a row whose overview page is a whole page of no
// known kind, while the list answers: the site changed its pages.
constexpr int ChangedOverviewLimit = 3;

const QString OverviewWithoutLicence = QStringLiteral("概要ページに免許証番号がありません（3回読み込み）");

// ---- Requests: the state is set before the browser is asked, so that every
// event from here on is judged against the page now awaited.

// A page asked of the site, for the pace of the time left.
void countPageLoad(HarvestRun &run)
{
    if (run.place.brokerClockFrom > 0)
        ++run.place.pageLoadsSinceClock;
}

void awaitSearchPage(RunContext &ctx)
{
    countPageLoad(ctx.run());
    ctx.run().crawlState = CrawlState::SearchPage;
    navigate(ctx, BrowserId::Browser1, ctx.site().searchPage());
}

// The office found on an earlier page, or for the hit before, is forgotten:
// only this page tells it.
void awaitOfficePage(RunContext &ctx)
{
    countPageLoad(ctx.run());
    ctx.run().place.officeRows.reset();
    ctx.run().crawlState = CrawlState::OfficePage;
    navigate(ctx, BrowserId::Browser2, ctx.site().officePage(ctx.run().place.currentKey()));
}

void awaitOverviewPage(RunContext &ctx)
{
    countPageLoad(ctx.run());
    ctx.run().crawlState = CrawlState::OverviewPage;
    navigate(ctx, BrowserId::Browser2, ctx.site().overviewPage(ctx.run().place.currentKey()));
}

// Browser 1 moves to page n of the result list through its page selector.
void awaitResultPage(RunContext &ctx, int page)
{
    HarvestRun &run = ctx.run();
    countPageLoad(run);
    run.place.list.resultPage = page;
    run.place.list.requestedResultPage = page;
    run.crawlState = CrawlState::ResultPage;
    navigateByScript(ctx, pageChangeScript(page));
}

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

// ---- Hits that end.

// The site answered as it should: the result page asked for came, or a row
// was written. The next wait, should it fail again, is the first again.
void siteAnswersAgain(HarvestRun &run)
{
    run.health.siteWaits = 0;
}

// Hit `number` has its row, or stands in the list of lost hits, for good.
void markDone(HarvestRun &run, int number, const DoneHit &hit)
{
    run.place.list.markDone(number, hit);
    countDone(run.output.doneHits, hit);
}

// Lists a hit as lost for good. False when the list could not be written and
// the run has ended.
bool listLostHit(RunContext &ctx, const LostHit &hit)
{
    if (!recordLostHit(ctx.run(), hit)) {
        outputFailed(ctx);
        return false;
    }
    markDone(ctx.run(), hit.number, hit.hit);
    return true;
}

// The hits lost one after another were the brokers', not the site's: a row
// came after them, or the prefecture ended. They are listed now.
bool listPendingLostHits(RunContext &ctx)
{
    SiteHealth &health = ctx.run().health;
    const QList<LostHit> pending = health.pendingLost;
    health.pendingLost.clear();
    for (const LostHit &hit : pending) {
        if (!listLostHit(ctx, hit))
            return false;
    }
    return true;
}

// Where a row came from: the site (its pages loaded now or kept from the
// broker read just before), or the previous file of a refresh.
enum class RowSource { Site, PreviousFile };

// The current hit has its row on the output. False when the run has ended.
bool rowDone(RunContext &ctx, RowSource source)
{
    HarvestRun &run = ctx.run();
    if (!listPendingLostHits(ctx))
        return false;
    markDone(run, run.place.list.detailCount, run.place.currentDoneHit());
    run.output.lastRow = run.place.currentDoneHit();
    // A row of the previous file shows nothing of the site; it costs no
    // request, so its place is kept with the next request's.
    if (source == RowSource::PreviousFile) {
        run.place.list.placeOwed = true;
        return true;
    }
    run.health.checkingBrokers = false;
    run.health.lostInARow = 0;
    run.health.changedOverviewsInARow = 0;
    run.health.changedOverviewKey.clear();
    siteAnswersAgain(run);
    ctx.placeReached();
    return true;
}

// Rows written from the previous file are kept in the place before the run
// asks the site for anything more.
void keepOwedPlace(RunContext &ctx)
{
    if (!ctx.run().place.list.placeOwed)
        return;
    ctx.run().place.list.placeOwed = false;
    ctx.placeReached();
}

// The names of the prefectures the run does not search.
QStringList prefecturesNotSearched(RunContext &ctx)
{
    const RunPlace &place = ctx.run().place;
    QStringList names;
    const int rows = int(ctx.view().conditions().areaTicked.size());
    for (int row = 0; row < rows; ++row) {
        if (!place.areaQueue.contains(QString::number(row)))
            names << trimmed(ctx.view().areaItemText(row));
    }
    return names;
}

// The last prefecture is done: what the previous file had and no hit
// showed is gone. Only a run that reads every prefecture can tell.
void finishAfterLastArea(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    if (!stopAsked(run) && !reportAddedAndGoneRows(run, prefecturesNotSearched(ctx))) {
        outputFailed(ctx);
        return;
    }
    ctx.finishRun(run.stopCode);
}

// ---- Moves between prefectures and hits.

// The next prefecture with the search page, or the end of the run after the
// last one.
void advanceArea(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    if (!listPendingLostHits(ctx))
        return;
    if (run.place.areaIndex + 1 >= run.place.areaQueue.size()) {
        finishAfterLastArea(ctx);
        return;
    }

    ++run.place.areaIndex;
    // The start position belongs to the first prefecture; the prefectures
    // after it are read from their first hit.
    run.place.startPosition = 0;
    run.place.resetArea();
    run.health.searchRetryCount = 0;

    CrawlView &view = ctx.view();
    view.stepProgress();
    if (run.taskbarProgress)
        view.setTaskbarProgressValue(view.taskbarProgressValue() + 1);

    ctx.placeReached();
    awaitSearchPage(ctx);
}

// The hit at queueIndex begins: it is counted and shown.
void countHit(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    ++run.place.list.detailCount;
    run.health.retryCount = 0;
    showProgress(ctx);
}

// Begins the hit at queueIndex with its office page; while office pages are
// not asked for, with its overview page, but for one hit in OfficeTryEvery,
// whose office page is tried once.
void startBroker(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    if (run.place.brokerClockFrom > 0)
        ++run.place.hitsFetchedSinceClock;
    countHit(ctx);
    SiteHealth::OfficePages &office = run.health.officePages;
    run.place.officeUnread = false;
    office.trying = false;
    office.waitedOnce = false;
    if (office.skipped) {
        if (++office.hitsSinceTry < OfficeTryEvery) {
            run.place.officeUnread = true;
            run.place.officeRows.reset();
            awaitOverviewPage(ctx);
            return;
        }
        office.hitsSinceTry = 0;
        office.trying = true;
        run.health.retryCount = MaxReloads;
    }
    awaitOfficePage(ctx);
}

// The clock of the time-left estimate starts with the prefecture's first
// broker (firstBroker, counted from 1).
void startClock(RunContext &ctx, int firstBroker)
{
    HarvestRun &run = ctx.run();
    if (run.place.brokerClockFrom > 0)
        return;
    run.place.brokerClockFrom = firstBroker;
    run.place.brokerClockStartMs = ctx.clockMs();
}

// ---- The pages kept of the broker read last.

// The office page of the current hit came complete: it is kept, its overview
// page to follow; the pages of the broker before are let go.
void keepOfficePage(HarvestRun &run, const QStringList &page)
{
    run.keptPages = {run.place.currentKey(), page, QStringList()};
}

void keepOverviewPage(HarvestRun &run, const QStringList &page)
{
    if (run.keptPages.key == run.place.currentKey() && !run.keptPages.officePage.isEmpty())
        run.keptPages.overviewPage = page;
}

void dropKeptPages(HarvestRun &run)
{
    run.keptPages = HarvestRun::KeptPages();
}

// The hit at queueIndex is of the broker read just before: its row is read
// from the kept pages, without loading them again and without the pauses.
// False when the run has ended.
bool rowFromKeptPages(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    countHit(ctx);
    readOfficePage(ctx, run.keptPages.officePage);
    keepPageCopy(ctx, run.keptPages.overviewPage);
    if (readOverviewPage(ctx, run.keptPages.overviewPage) == PageOutcome::OutputFailed) {
        outputFailed(ctx);
        return false;
    }
    return rowDone(ctx, RowSource::Site);
}

// The hit's row is the previous file's: written from it at once, without a
// request and without a pause. NotServed when the hit is to be fetched.
enum class PreviousRow { NotServed, Written, RunEnded };

PreviousRow rowFromPreviousFile(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    const std::optional<int> row = previousRowServing(run);
    if (!row)
        return PreviousRow::NotServed;
    ++run.place.list.detailCount;
    if (!writePreviousRow(run, *row, ctx.site())) {
        outputFailed(ctx);
        return PreviousRow::RunEnded;
    }
    run.output.rowsWritten = true;
    return rowDone(ctx, RowSource::PreviousFile) ? PreviousRow::Written : PreviousRow::RunEnded;
}

bool keptPagesServe(const HarvestRun &run)
{
    return run.reuseBrokerPages && keptPagesServeHit(run);
}

// In a reading from the start, a hit already in the output or the list of
// lost hits passes: counted, done, and kept in the place with the next
// request, like a row of the previous file.
bool passedAsDone(HarvestRun &run)
{
    ListPlace &list = run.place.list;
    if (!list.passAsDone(run.place.currentDoneHit()))
        return false;
    ++list.detailCount;
    list.markDone(list.detailCount, run.place.currentDoneHit());
    list.placeOwed = true;
    return true;
}

// Reads the hits of the result page from queueIndex on: those of the broker
// read just before from its kept pages, the first other one by asking for
// its office page. After the last hit, the next result page, else the next
// prefecture.
void readHitsFrom(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    for (; run.place.queueIndex < run.place.licenseQueue.size(); ++run.place.queueIndex) {
        noteHitListed(run);
        if (passedAsDone(run))
            continue;
        const PreviousRow previous = rowFromPreviousFile(ctx);
        if (previous == PreviousRow::RunEnded)
            return;
        if (previous == PreviousRow::Written)
            continue;
        keepOwedPlace(ctx);
        if (!keptPagesServe(run)) {
            startBroker(ctx);
            return;
        }
        if (!rowFromKeptPages(ctx))
            return;
    }
    keepOwedPlace(ctx);
    if (run.place.list.resultPage < run.place.list.resultPageCount)
        awaitResultPage(ctx, run.place.list.resultPage + 1);
    else
        advanceArea(ctx);
}

void nextHit(RunContext &ctx)
{
    ++ctx.run().place.queueIndex;
    readHitsFrom(ctx);
}

// The prefecture's first list has arrived: the page to read first is that
// of the hit a seek goes on after, or the one that holds the start position;
// the hits before that page count as done.
void chooseFirstPage(RunPlace &place)
{
    if (place.list.seek.active) {
        // A list that shrank below the page asked for is looked at from its
        // last page.
        const int wanted = place.list.resultPage > 0 ? place.list.resultPage : pageOfHit(place.list.seek.hitsDone);
        place.list.resultPage = qMin(wanted, place.list.resultPageCount);
        return;
    }
    if (place.list.resultPage > 0)
        return;
    place.list.resultPage = pageOfHit(place.firstHitOfArea());
    place.list.firstQueueIndex = 0;
    place.list.detailCount = place.firstHitOfArea() - 1;
    place.list.hitsDone = place.list.detailCount;
}

void waitForSite(RunContext &ctx, Retry retry);

// A hit ended without a row. It is listed once a row or the end of the
// prefecture follows; so many in a row are the site failing, and the run
// waits and tries them again. False when the run waits.
bool hitEndsWithoutRow(RunContext &ctx, const LostHit &hit)
{
    SiteHealth &health = ctx.run().health;
    dropKeptPages(ctx.run());
    health.pendingLost << hit;
    if (++health.lostInARow < LostInARowLimit)
        return true;
    health.pendingLost.clear();
    health.lostInARow = 0;
    waitForSite(ctx, Retry::Streak);
    return false;
}

// The list shows a hit whose pages the site would not show: the site itself
// answers, so the hit is lost and the reading goes on after it.
bool settleSuspect(RunContext &ctx)
{
    SiteHealth &health = ctx.run().health;
    const LostHit suspect = *health.suspect;
    health.suspect.reset();
    return hitEndsWithoutRow(ctx, suspect);
}

// The page of the list asked for has come: where the reading goes on on it.
// False when another page is asked for, or the run moved on.
bool placeOnPage(RunContext &ctx)
{
    RunPlace &place = ctx.run().place;
    if (!place.list.seek.active)
        return true;
    SeekStep step = resolveSeek(place);
    if (step.kind == SeekStep::FromTheStart) {
        // Hits lost in a row before it, a suspect settled just now among
        // them, are listed first: the reading from the start passes them as
        // done, and no later place or streak could leave them unlisted.
        if (!listPendingLostHits(ctx))
            return false;
        step = readFromTheStart(place, ctx.run().output.doneHits, place.firstHitOfArea());
    }
    switch (step.kind) {
    case SeekStep::ReadPage:
        return true;
    case SeekStep::AskForPage:
        awaitResultPage(ctx, step.page);
        return false;
    case SeekStep::AreaDone:
        advanceArea(ctx);
        return false;
    case SeekStep::FromTheStart:
        break;
    }
    return false;
}

// A list with hits: the hit to begin with is read, unless it stands on
// another page.
void hitsArrived(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    RunPlace &place = run.place;
    place.list.hitsSeen = true;
    chooseFirstPage(place);
    if (place.list.resultPage > place.list.resultPageCount) {
        // The start position lies beyond the last hit.
        advanceArea(ctx);
        return;
    }
    if (place.list.requestedResultPage != place.list.resultPage) {
        awaitResultPage(ctx, place.list.resultPage);
        return;
    }
    // Only the page asked for shows that the site answers again; not while
    // brokers whose pages failed are checked, which only a row settles.
    if (!run.health.checkingBrokers)
        siteAnswersAgain(run);
    run.health.searchRetryCount = 0;
    if (run.health.suspect && !settleSuspect(ctx))
        return;
    if (!placeOnPage(ctx))
        return;
    place.queueIndex = place.list.firstQueueIndex;
    place.list.firstQueueIndex = 0;
    startClock(ctx, place.list.detailCount + 1);
    readHitsFrom(ctx);
}

// The list is read again, from the search, to go on after the hit `after`
// (hitsDone its number); without it, by number alone.
void seekAgain(RunContext &ctx, int hitsDone, const std::optional<DoneHit> &after)
{
    ctx.run().place.list.seekAfter(hitsDone, after);
    awaitSearchPage(ctx);
}

// ---- Waiting out a busy site.

void retryAfterWait(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    // One attempt each time: a failure leads to the next wait.
    switch (run.health.retry) {
    case Retry::OfficePage:
    case Retry::OfficePageOnce:
        run.health.retryCount = MaxReloads;
        showProgress(ctx);
        awaitOfficePage(ctx);
        break;
    case Retry::OverviewPage:
        run.health.retryCount = MaxReloads;
        showProgress(ctx);
        awaitOverviewPage(ctx);
        break;
    case Retry::Search:
        run.health.searchRetryCount = MaxReloads;
        showSearchReload(ctx);
        awaitSearchPage(ctx);
        break;
    case Retry::Streak:
        // From the first hit of the streak, the hit after the last one done.
        run.health.checkingBrokers = true;
        run.health.searchRetryCount = MaxReloads;
        showSearchReload(ctx);
        seekAgain(ctx, run.place.list.hitsDone, run.place.list.lastDone);
        break;
    }
}

// Counts the wait down in the status line, a tick a second, then asks for
// the page again.
void tickWait(RunContext &ctx)
{
    const qint64 leftMs = ctx.run().health.waitEndsMs - ctx.clockMs();
    if (leftMs <= 0) {
        retryAfterWait(ctx);
        return;
    }
    showBusyWait(ctx, int((leftMs + 999) / 1000));
    const qint64 toNextSecond = leftMs % 1000;
    ctx.armTick(int(toNextSecond > 0 ? toNextSecond : 1000));
}

// The run waits `seconds`, counting down in the status line, then asks for
// what `retry` names once more.
void waitThenRetry(RunContext &ctx, Retry retry, int seconds)
{
    HarvestRun &run = ctx.run();
    ctx.disarmPageTimeout();
    run.health.retry = retry;
    run.crawlState = CrawlState::SiteBusy;
    run.health.waitEndsMs = ctx.clockMs() + qint64(seconds) * 1000;
    tickWait(ctx);
}

// The waits are used up on a broker's page. Whether only this broker's
// pages fail or the whole site does, its result list tells: the page of the
// list that holds the hit is asked for again, with no wait left.
void askTheListAboutTheHit(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    RunPlace &place = run.place;
    run.health.suspect = LostHit{place.areaName, place.list.detailCount, place.currentDoneHit(),
                                 QStringLiteral("サイトがこの業者のページを表示しません")};
    run.health.checkingBrokers = true;
    dropKeptPages(run);
    run.health.searchRetryCount = 0;
    showSearchReload(ctx);
    seekAgain(ctx, place.list.detailCount, place.currentDoneHit());
}

// What `retry` asks for failed, its reloads used up: the run waits, longer
// each time, then asks for it again. After the last wait, a broker's page
// puts the question to the result list; anything else gives up.
void waitForSite(RunContext &ctx, Retry retry)
{
    HarvestRun &run = ctx.run();
    if (run.health.siteWaits >= run.busyWaits.size()) {
        const bool brokersPage = retry == Retry::OfficePage || retry == Retry::OverviewPage;
        if (brokersPage && !run.health.suspect && !stopAsked(run))
            askTheListAboutTheHit(ctx);
        else if (retry == Retry::Search && run.health.searchFailures == SiteHealth::SearchFailures::OnlyUnknownPages)
            siteChanged(ctx);
        else
            siteUnreachable(ctx);
        return;
    }
    const int seconds = run.busyWaits.at(run.health.siteWaits);
    ++run.health.siteWaits;
    waitThenRetry(ctx, retry, seconds);
}

// A notice in place of the office page gets one wait, the first and
// shortest, and one more try: a moment of busyness never costs a branch its
// office. The waits for a failing site are not counted by it.
void waitOnceForOfficePage(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    run.health.officePages.waitedOnce = true;
    waitThenRetry(ctx, Retry::OfficePageOnce, run.busyWaits.value(0));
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
                           {place.areaName, place.list.detailCount, place.currentDoneHit(), OverviewWithoutLicence}))
        return;
    moveOnFromPage(ctx);
    nextHit(ctx);
}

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

// ---- Captured pages. Each is classified once; what follows depends on its
// kind and the state that awaited it.

// A copy of a page that no reader knew, in the folder of the page copies,
// for the message that ends the run should such pages end it.
void keepUnknownPage(RunContext &ctx, const QStringList &lines, const QString &name, const QString &fileName)
{
    const QString path = ctx.pageCopyFolder() + QLatin1Char('/') + fileName;
    if (!writePageCopy(path, lines).isEmpty())
        return;
    ctx.run().output.unknownPagePath = path;
    ctx.run().output.unknownPageName = name;
}

// A failed load or a time-out of the search page or a result list.
void searchFailed(RunContext &ctx)
{
    noteSearchFailure(ctx.run(), false);
    searchLost(ctx);
}

void searchPageCaptured(RunContext &ctx, const QString &page)
{
    HarvestRun &run = ctx.run();
    const QStringList lines = splitPageLines(page);
    const PageKind kind = classifyPage(lines);
    // A refusal or a crowded-site notice in place of the form is a failed
    // page; the form that says nothing matched is still the form. Any other
    // page, through every reload and wait, is a form the site changed.
    if (kind != PageKind::SearchForm && kind != PageKind::NoDataAnswer) {
        noteSearchFailure(run, kind != PageKind::SiteFailure);
        if (kind != PageKind::SiteFailure)
            keepUnknownPage(ctx, lines, QStringLiteral("検索ページ"), QStringLiteral("読めない検索ページ.txt"));
        ctx.pause();
        searchLost(ctx);
        return;
    }
    // Every result from here on, the form scripts' echoes included, belongs
    // to the result page.
    run.crawlState = CrawlState::ResultPage;
    fillSearchForm(ctx);
    ctx.pause();
    // The search always answers with the first page of the list.
    run.place.list.requestedResultPage = 1;
    navigateByScript(ctx, searchButtonScript());
}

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
    ctx.pause();
    awaitSearchPage(ctx);
    return true;
}

void resultListCaptured(RunContext &ctx, const QString &page)
{
    ctx.pause();
    const QStringList lines = splitPageLines(page);
    // Whatever came, the hits of the page before are done with.
    parseResultList(ctx, lines);
    const PageKind kind = classifyPage(lines);
    switch (kind) {
    case PageKind::ResultList:
        ctx.run().health.searchFailures = SiteHealth::SearchFailures::None;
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
        noteSearchFailure(ctx.run(), false);
        searchLost(ctx);
        return;
    case PageKind::SiteFailure:
        noteSearchFailure(ctx.run(), false);
        searchLost(ctx);
        return;
    default:
        // A list that lost its rows on the way; or, through every reload and
        // wait, a list the site changed.
        noteSearchFailure(ctx.run(), true);
        keepUnknownPage(ctx, lines, QStringLiteral("検索結果の一覧"), QStringLiteral("読めない一覧ページ.txt"));
        searchLost(ctx);
        return;
    }
}

// Only the site's own page of the broker is read for its office. Its
// failure page is the site failing; a notice may clear; the form, a list or
// another page in its place cannot be used.
PageOutcome officeOutcome(RunContext &ctx, const QStringList &lines)
{
    switch (classifyPage(lines)) {
    case PageKind::OfficePage:
    case PageKind::OverviewPage:
        return readOfficePage(ctx, lines);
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
PageOutcome overviewOutcome(RunContext &ctx, const QStringList &lines)
{
    switch (classifyPage(lines)) {
    case PageKind::SiteFailure:
        return PageOutcome::SiteFailed;
    case PageKind::OverviewPage:
        return readOverviewPage(ctx, lines);
    default:
        keepUnknownPage(ctx, lines, QStringLiteral("業者の概要ページ"), QStringLiteral("読めない概要ページ.txt"));
        return PageOutcome::Unusable;
    }
}

void officePageCaptured(RunContext &ctx, const QString &page)
{
    const QStringList lines = splitPageLines(page);
    const PageOutcome outcome = officeOutcome(ctx, lines);
    if (outcome == PageOutcome::Read)
        keepOfficePage(ctx.run(), lines);
    else
        dropKeptPages(ctx.run());
    ctx.pause();
    afterOfficePage(ctx, outcome);
}

void overviewPageCaptured(RunContext &ctx, const QString &page)
{
    const QStringList lines = splitPageLines(page);
    keepPageCopy(ctx, lines);
    const PageOutcome outcome = overviewOutcome(ctx, lines);
    if (outcome == PageOutcome::Read)
        keepOverviewPage(ctx.run(), lines);
    ctx.pause();
    afterOverviewPage(ctx, outcome);
}

// ---- The table: for every state, the browser whose page it awaits, and
// what a captured page, a failed one and a tick of the wait lead to.

struct Stage
{
    CrawlState state;
    std::optional<BrowserId> browser;
    void (*captured)(RunContext &, const QString &);
    void (*failed)(RunContext &);
    void (*ticked)(RunContext &);
};

const Stage stages[] = {
    {CrawlState::SearchPage, BrowserId::Browser1, searchPageCaptured, searchFailed, nullptr},
    {CrawlState::ResultPage, BrowserId::Browser1, resultListCaptured, searchFailed, nullptr},
    {CrawlState::OfficePage, BrowserId::Browser2, officePageCaptured, detailLost, nullptr},
    {CrawlState::OverviewPage, BrowserId::Browser2, overviewPageCaptured, detailLost, nullptr},
    {CrawlState::SiteBusy, std::nullopt, nullptr, nullptr, tickWait},
    {CrawlState::Stopped, std::nullopt, nullptr, nullptr, nullptr},
};

const Stage &stageOf(CrawlState state)
{
    for (const Stage &stage : stages) {
        if (stage.state == state)
            return stage;
    }
    return stages[std::size(stages) - 1];
}

} // namespace

void arrive(RunContext &ctx, BrowserId from, Arrival arrival, const QString &page)
{
    HarvestRun &run = ctx.run();
    // A stop ends the run at whatever comes next; a page that comes is not
    // read, and its hit stays undone.
    if (stopAsked(run)) {
        ctx.finishRun(run.stopCode);
        return;
    }
    // A completion settles what the browser was doing, whatever the state.
    if ((arrival == Arrival::Loaded || arrival == Arrival::LoadFailed) && !acceptCompletion(ctx, from))
        return;

    const Stage &stage = stageOf(run.crawlState);
    switch (arrival) {
    case Arrival::Tick:
        if (stage.ticked)
            stage.ticked(ctx);
        return;
    case Arrival::TimedOut:
        if (!stage.failed)
            return;
        abandonRequest(ctx, *stage.browser);
        stage.failed(ctx);
        return;
    default:
        break;
    }
    if (from != stage.browser)
        return;
    switch (arrival) {
    case Arrival::Loaded:
        startCapture(ctx, from);
        return;
    case Arrival::Captured:
        if (takeCapture(ctx, from))
            stage.captured(ctx, page);
        return;
    case Arrival::LoadFailed:
        // An HTTP error or a network failure shows the browser's own page,
        // which is no answer of the site's.
        ctx.pause();
        stage.failed(ctx);
        return;
    default:
        return;
    }
}

void startCrawl(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    clearBrowserWaits(run);
    run.health = SiteHealth();
    dropKeptPages(run);
    ctx.placeReached();
    awaitSearchPage(ctx);
}

void stopRequested(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    if (run.crawlState == CrawlState::SiteBusy && stopAsked(run))
        ctx.finishRun(run.stopCode);
}

void stopCrawl(RunContext &ctx)
{
    ctx.disarmTick();
    ctx.run().crawlState = CrawlState::Stopped;
    ctx.webBrowser1().Stop();
    ctx.webBrowser2().Stop();
}
