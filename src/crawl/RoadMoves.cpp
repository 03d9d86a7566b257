// Hits that end, with a row or without, and the moves between prefectures,
// result pages and hits.

#include "crawl/BrowserRequests.h"
#include "crawl/CrawlView.h"
#include "crawl/HitSeek.h"
#include "crawl/LostHits.h"
#include "crawl/Refresh.h"
#include "crawl/ResultPages.h"
#include "crawl/RoadSteps.h"
#include "crawl/RunContext.h"
#include "crawl/StatusLine.h"
#include "platform/Trimmed.h"

namespace road {

namespace {

// So many hits lost one after another mean that the site is failing, not
// the brokers.
constexpr int LostInARowLimit = 20;

// While office pages are not asked for (RoadFailures.cpp), one is asked for
// again every so many hits.
constexpr int OfficeTryEvery = 100;

} // namespace

// ---- Hits that end.

// The site answered as it should: the result page asked for came, or a row
// was written. The next wait, should it fail again, is the first again.
void siteAnswersAgain(HarvestRun &run)
{
    run.health.siteWaits = 0;
}

namespace {

// Hit `number` has its row, or stands in the list of lost hits, for good.
void markDone(HarvestRun &run, int number, const DoneHit &hit, const std::optional<QString> &identity)
{
    run.place.list.markDone(number, hit);
    countDone(run.output.doneHits, hit);
    if (identity)
        ++run.output.doneIdentities[*identity];
}

// Lists a hit as lost for good. False when the list could not be written and
// the run has ended.
bool listLostHit(RunContext &ctx, const LostHit &hit)
{
    if (!recordLostHit(ctx.run(), hit)) {
        outputFailed(ctx);
        return false;
    }
    markDone(ctx.run(), hit.number, hit.hit, hit.identity);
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

} // namespace

// The current hit has its row on the output. False when the run has ended.
bool rowDone(RunContext &ctx, RowSource source)
{
    HarvestRun &run = ctx.run();
    if (!listPendingLostHits(ctx))
        return false;
    markDone(run, run.place.list.detailCount, run.place.currentDoneHit(), run.place.currentIdentity());
    run.output.lastRow = run.place.currentDoneHit();
    // The place is kept with the next request's: the rows of a broker read
    // from its pages, kept pages and all, and the rows of the previous file
    // that follow cost one sync of the files and the place, not one each.
    run.place.list.placeOwed = true;
    // A row of the previous file shows nothing of the site.
    if (source == RowSource::PreviousFile)
        return true;
    run.health.checkingBrokers = false;
    run.health.lostInARow = 0;
    run.health.changedOverviewsInARow = 0;
    run.health.changedOverviewKey.clear();
    siteAnswersAgain(run);
    return true;
}

namespace {

// Rows written since the place was last kept are kept in it before the run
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

} // namespace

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

namespace {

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

// A hit that the list shows again after it was done on another page of it
// (the site's paging may repeat a row where it leaves another out): it
// passes without a request, and is counted, for the hit it stands for was
// never shown. It is told by its listed identity, which the list of today
// shows; a hit done on this same page is shown twice by the site itself.
// seenOnPage: how often its identity stood on the page before it.
bool passedAsRepeat(HarvestRun &run, int seenOnPage)
{
    ListPlace &list = run.place.list;
    const std::optional<QString> identity = run.place.currentIdentity();
    if (!identity || run.output.doneIdentities.value(*identity) <= seenOnPage)
        return false;
    const DoneHit hit = run.place.currentDoneHit();
    ++list.detailCount;
    list.markDone(list.detailCount, hit);
    list.placeOwed = true;
    ++list.repeats;
    return true;
}

// The hit at queueIndex is counted on its page by its listed identity; how
// often it stood there before it.
int countOnPage(RunPlace &place)
{
    const std::optional<QString> identity = place.currentIdentity();
    return identity ? place.list.pageIds[*identity]++ : 0;
}

// A site check reads the pages of so many brokers, and ends before the next.
// False when it has ended.
bool checkReadsBroker(RunContext &ctx)
{
    std::optional<int> &left = ctx.run().checkBrokersLeft;
    if (!left)
        return true;
    if (*left <= 0) {
        ctx.finishRun(ctx.run().stopCode);
        return false;
    }
    --*left;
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
        const int seenOnPage = countOnPage(run.place);
        if (passedAsDone(run) || passedAsRepeat(run, seenOnPage))
            continue;
        const PreviousRow previous = rowFromPreviousFile(ctx);
        if (previous == PreviousRow::RunEnded)
            return;
        if (previous == PreviousRow::Written)
            continue;
        if (!keptPagesServe(run)) {
            keepOwedPlace(ctx);
            if (!checkReadsBroker(ctx))
                return;
            startBroker(ctx);
            return;
        }
        if (!rowFromKeptPages(ctx))
            return;
    }
    keepOwedPlace(ctx);
    // A site check reads the first result page alone.
    if (run.checkBrokersLeft) {
        ctx.finishRun(run.stopCode);
        return;
    }
    if (run.place.list.resultPage < run.place.list.resultPageCount)
        awaitResultPage(ctx, run.place.list.resultPage + 1);
    else
        listEnded(ctx);
}

} // namespace

void nextHit(RunContext &ctx)
{
    ++ctx.run().place.queueIndex;
    readHitsFrom(ctx);
}

namespace {

// The prefecture's first list has arrived: the page to read first is that
// of the hit a seek goes on after, or the one that holds the start position;
// the hits before that page count as done.
void chooseFirstPage(RunPlace &place)
{
    if (place.list.seek.active) {
        // A list that shrank below the page asked for is looked at from its
        // last page.
        const int wanted = place.list.resultPage > 0 ? place.list.resultPage
                                                     : pageOfHit(place.list.seek.hitsDone, place.pageSize);
        place.list.resultPage = qMin(wanted, place.list.resultPageCount);
        return;
    }
    if (place.list.resultPage > 0)
        return;
    place.list.resultPage = pageOfHit(place.firstHitOfArea(), place.pageSize);
    place.list.firstQueueIndex = (place.firstHitOfArea() - 1) % place.pageSize;
    place.list.detailCount = place.firstHitOfArea() - 1;
    place.list.hitsDone = place.list.detailCount;
}

} // namespace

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

namespace {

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
        listEnded(ctx);
        return false;
    case SeekStep::FromTheStart:
        break;
    }
    return false;
}

} // namespace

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
    // The hits before the one to begin with were done on this page.
    place.list.pageIds.clear();
    for (int k = 0; k < place.queueIndex && k < place.licenseQueue.size(); ++k) {
        if (const std::optional<QString> identity = place.identityAt(k))
            ++place.list.pageIds[*identity];
    }
    startClock(ctx, place.list.detailCount + 1);
    readHitsFrom(ctx);
}

// The list is read again, from the search, to go on after the hit `after`
// (hitsDone its number); without it, by number alone.
void seekAgain(RunContext &ctx, int hitsDone, const std::optional<DoneHit> &after)
{
    ctx.run().place.list.seekAfter(hitsDone, after, ctx.run().place.pageSize);
    awaitSearchPage(ctx);
}

} // namespace road
