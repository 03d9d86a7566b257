/*
 * Replaces the run's queue of hits with those of the captured page and updates the counts that
 * paging relies on.
 */
#include "crawl/ResultList.h"

#include "crawl/RunContext.h"
#include "extract/ListForm.h"

ResultListPage parseResultList(RunContext &ctx, const CapturedPage &captured)
{
    RunPlace &place = ctx.run().place;
    const ResultListPage page = readResultList(captured);
    // Emptied whatever the page holds, so a page without hits leaves no hits of the page before.
    place.licenseQueue.clear();
    place.hitSummaries.clear();
    place.queueIndex = 0;
    for (const ListedHit &hit : page.hits) {
        // Both lists grow together, so one index serves a hit's key and its summary.
        place.licenseQueue << hit.key;
        place.hitSummaries << hit.summary;
    }
    if (!page.hits.isEmpty())
        place.listForm = readListForm(captured);
    // The first figure read for a prefecture stays.
    if (place.hitCount == 0 && page.hitCount)
        place.hitCount = *page.hitCount;
    if (page.hitCount)
        place.list.lastHitCount = *page.hitCount;
    // Must follow the update of hitCount, from which the pages are worked out when the page has no
    // selector.
    place.list.resultPageCount = page.selectorPages > 0 ? page.selectorPages
                                                        : pagesForHits(place.hitCount, place.pageSize);
    return page;
}
