#include "crawl/HitSeek.h"

#include "crawl/HarvestRun.h"
#include "crawl/ResultPages.h"

namespace {

int indexOfHit(const RunPlace &place, const DoneHit &hit)
{
    for (int k = 0; k < place.licenseQueue.size(); ++k) {
        if (place.licenseQueue.at(k) == hit.key && place.hitSummaries.value(k).officeName == hit.officeName)
            return k;
    }
    return -1;
}

// The reading goes on with hit `next`, by its number.
SeekStep goOnAt(RunPlace &place, int next)
{
    place.detailCount = next - 1;
    place.firstQueueIndex = (next - 1) % HitsPerPage;
    const int page = pageOfHit(next);
    if (page > place.resultPageCount)
        return {SeekStep::AreaDone, 0};
    if (page != place.resultPage)
        return {SeekStep::AskForPage, page};
    return {SeekStep::ReadPage, page};
}

} // namespace

SeekStep resolveSeek(RunPlace &place)
{
    Seek &seek = place.seek;
    if (seek.after) {
        const int at = indexOfHit(place, *seek.after);
        if (at >= 0) {
            seek = Seek();
            return goOnAt(place, (place.resultPage - 1) * HitsPerPage + at + 2);
        }
        // Hits the register gained before it move it to the next page.
        if (++seek.pagesLooked == 1 && place.resultPage < place.resultPageCount)
            return {SeekStep::AskForPage, place.resultPage + 1};
        place.note = QStringLiteral(" ※前回の業者が一覧にないため%1件目から再開").arg(seek.hitsDone + 1);
    }
    const int next = seek.hitsDone + 1;
    seek = Seek();
    return goOnAt(place, next);
}
