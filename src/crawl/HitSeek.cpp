#include "crawl/HitSeek.h"

#include "crawl/HarvestRun.h"
#include "crawl/ResultPages.h"

#include <cstdlib>

namespace {

// The index on the page of the occurrence of `hit` whose number lies nearest
// `number`; -1 when the page does not show it.
int indexOfHit(const RunPlace &place, const DoneHit &hit, int number)
{
    const int firstNumber = (place.list.resultPage - 1) * place.pageSize + 1;
    int found = -1;
    for (int k = 0; k < place.licenseQueue.size(); ++k) {
        if (place.licenseQueue.at(k) != hit.key || place.hitSummaries.value(k).officeName != hit.officeName)
            continue;
        if (found < 0 || std::abs(firstNumber + k - number) < std::abs(firstNumber + found - number))
            found = k;
    }
    return found;
}

// The reading goes on with hit `next`, by its number.
SeekStep goOnAt(ListPlace &list, int next, int pageSize)
{
    list.detailCount = next - 1;
    list.firstQueueIndex = (next - 1) % pageSize;
    const int page = pageOfHit(next, pageSize);
    if (page > list.resultPageCount)
        return {SeekStep::AreaDone, 0};
    if (page != list.resultPage)
        return {SeekStep::AskForPage, page};
    return {SeekStep::ReadPage, page};
}

// The page after the first one looked at, then the one before, while the
// list has them and they were not looked at yet.
int nextPageToLook(const ListPlace &list)
{
    const int first = list.seek.pagesLooked.constFirst();
    for (const int page : {first + 1, first - 1}) {
        if (page >= 1 && page <= list.resultPageCount && !list.seek.pagesLooked.contains(page))
            return page;
    }
    return 0;
}

} // namespace

SeekStep resolveSeek(RunPlace &place)
{
    ListPlace &list = place.list;
    Seek &seek = list.seek;
    if (!seek.after) {
        const int next = seek.hitsDone + 1;
        seek = Seek();
        return goOnAt(list, next, place.pageSize);
    }
    const int at = indexOfHit(place, *seek.after, seek.hitsDone);
    if (at >= 0) {
        seek = Seek();
        return goOnAt(list, (list.resultPage - 1) * place.pageSize + at + 2, place.pageSize);
    }
    if (!seek.pagesLooked.contains(list.resultPage))
        seek.pagesLooked << list.resultPage;
    if (const int page = nextPageToLook(list))
        return {SeekStep::AskForPage, page};
    return {SeekStep::FromTheStart, 0};
}

SeekStep readFromTheStart(RunPlace &place, const DoneHits &done, int firstHit)
{
    // No hit after it may be missed and none written twice, so the
    // prefecture is read again and what is done passes.
    place.note = QStringLiteral(" ※前回の業者が一覧にないため、書き込み済みの業者を除いて%1件目から確認").arg(firstHit);
    place.list.passing = done;
    place.list.seek = Seek();
    return goOnAt(place.list, firstHit, place.pageSize);
}
