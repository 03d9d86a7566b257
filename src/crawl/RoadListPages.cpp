// The pages of the result list, checked: only the page asked for is read,
// at the size the site gives, and large pages that fail give way to small
// ones. At the end of a prefecture, the hits read are checked against its
// hit count.

#include "crawl/LostHits.h"
#include "crawl/ResultPages.h"
#include "crawl/RoadSteps.h"
#include "crawl/RunContext.h"
#include "crawl/StatusLine.h"

namespace road {

namespace {

enum class PageVerdict {
    AsAsked,
    AnotherPage, // the selector or the range line names another page
    HoldsLess,   // fewer rows than the page's own range line says
};

// What a result page is against the page asked for, at pageSize hits a
// page. A page that names neither its page nor its range is taken as asked.
PageVerdict verdictOf(const ResultListPage &page, int asked, int pageSize)
{
    if (page.selectedPage > 0 && page.selectedPage != asked)
        return PageVerdict::AnotherPage;
    if (!page.shownRange)
        return PageVerdict::AsAsked;
    const auto [first, last] = *page.shownRange;
    if (first != (asked - 1) * pageSize + 1)
        return PageVerdict::AnotherPage;
    if (page.hits.size() < last - first + 1)
        return PageVerdict::HoldsLess;
    return PageVerdict::AsAsked;
}

// The size of the pages the site gives, told by the first page of its
// answer to a search: the range it says it shows, or, on a page that says
// none, its rows when its selector offers the pages of that size. Where it
// gives fewer than asked, that is its own size.
int siteOwnPageSize(const ResultListPage &page, int asked, int hitCount)
{
    if (page.shownRange) {
        const auto [first, last] = *page.shownRange;
        const int shown = last - first + 1;
        return first == 1 && shown < qMin(asked, hitCount) ? shown : asked;
    }
    const int rows = int(page.hits.size());
    if (rows > 0 && rows < asked && page.selectorPages > pagesForHits(hitCount, asked)
        && pagesForHits(hitCount, rows) == page.selectorPages)
        return rows;
    return asked;
}

void resizePages(RunPlace &place, int size)
{
    place.list.resizePages(place.pageSize, size);
    place.pageSize = size;
    place.list.resultPageCount = pagesForHits(place.hitCount, size);
}

} // namespace

// The first page of a search tells the size of the site's own pages; the
// run goes on at that size, and asks for nothing again.
void adoptSitePageSize(RunPlace &place, const ResultListPage &page)
{
    if (place.list.requestedResultPage != 1)
        return;
    const int size = siteOwnPageSize(page, place.pageSize, page.hitCount.value_or(place.hitCount));
    if (size < place.pageSize) {
        const int pages = place.list.resultPageCount;
        resizePages(place, size);
        if (page.selectorPages > 0)
            place.list.resultPageCount = pages;
    }
}

bool acceptListPage(RunContext &ctx, const ResultListPage &page)
{
    RunPlace &place = ctx.run().place;
    ListPlace &list = place.list;
    adoptSitePageSize(place, page);
    const int asked = list.requestedResultPage;
    switch (verdictOf(page, asked, place.pageSize)) {
    case PageVerdict::AsAsked:
        list.otherPageAskedAgain = false;
        return true;
    case PageVerdict::AnotherPage:
        // Asked for once more, by its selector; then the page fails.
        if (!list.otherPageAskedAgain) {
            list.otherPageAskedAgain = true;
            const int wanted = asked == 1 && list.resultPage > 0 ? list.resultPage : asked;
            awaitResultPage(ctx, wanted);
            return false;
        }
        list.otherPageAskedAgain = false;
        listPageFailed(ctx, false);
        return false;
    case PageVerdict::HoldsLess:
        list.otherPageAskedAgain = false;
        listPageFailed(ctx, false);
        return false;
    }
    return false;
}

// Large pages failed: the rest of the run asks for pages of the form's own
// largest size, from a new search, and goes on at the hit it was to read.
void fallBackToSmallPages(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    resizePages(run.place, HitsPerPage);
    run.place.pagesFellBack = true;
    run.place.list.requestedResultPage = 0;
    run.place.list.otherPageAskedAgain = false;
    run.health.searchRetryCount = 0;
    showSmallPages(ctx);
    awaitSearchPage(ctx);
}

// A result page failed: a failure of the site's, a page of no known kind
// (unknownPage), one short of its rows, or one that kept showing another
// page. Large pages give way to small ones; small ones are searched for
// again, and waited for.
void listPageFailed(RunContext &ctx, bool unknownPage)
{
    HarvestRun &run = ctx.run();
    if (run.place.pageSize > HitsPerPage) {
        fallBackToSmallPages(ctx);
        return;
    }
    noteSearchFailure(run, unknownPage);
    searchLost(ctx);
}

namespace {

// Hits of the prefecture the list was to show and did not: those behind
// the last it showed, and those in whose place it showed a hit again.
int hitsMissing(const ListPlace &list)
{
    return qMax(0, list.lastHitCount - list.detailCount) + list.repeats;
}

// The list is read once more, from the prefecture's first hit and its
// search; every hit done passes without a request.
void readListAgain(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    RunPlace &place = run.place;
    const int firstHit = place.firstHitOfArea();
    place.note = QStringLiteral(" ※一覧の件数と合わないため、%1件目から読み直し中").arg(firstHit);
    place.list.readAgain = true;
    place.list.repeats = 0;
    place.list.passing = run.output.doneHits;
    place.list.requestedResultPage = 0;
    place.list.seekAfter(firstHit - 1, std::nullopt, place.pageSize);
    ctx.placeReached();
    awaitSearchPage(ctx);
}

} // namespace

// The last page of the prefecture's list is done. Hits the list did not show
// are never passed over in silence: the list is read a second time, and
// what is still missing then is counted with the lost hits.
void listEnded(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    ListPlace &list = run.place.list;
    const int missing = hitsMissing(list);
    if (missing == 0 || run.checkBrokersLeft || stopAsked(run)) {
        advanceArea(ctx);
        return;
    }
    if (!list.readAgain) {
        readListAgain(ctx);
        return;
    }
    if (!recordMissingHits(run, run.place.areaName, missing, list.lastHitCount)) {
        outputFailed(ctx);
        return;
    }
    // Some of its brokers were never shown: none can be told gone.
    run.refresh.listReadWhole = false;
    run.refresh.listShort = true;
    advanceArea(ctx);
}

} // namespace road
