/*
 * Turns hit numbers into a page and an index on it, when the list is sought again or its page size
 * changes, and matches hits by an id of key and office name. The counts that countDone builds up
 * under that id are the ones passAsDone uses up.
 */
#include "crawl/ListPlace.h"

#include "crawl/ResultPages.h"
#include "extract/OrdinaryGaiji.h"
#include "platform/AnsiCodePage.h"

QString DoneHit::id() const
{
    return key + QLatin1Char('\n') + withOrdinaryGaiji(officeName);
}

std::optional<QString> listedIdentity(const DoneHit &hit, const std::optional<QString> &address)
{
    if (!address)
        return std::nullopt;
    return hit.id() + QLatin1Char('\n') + fromAnsi(toAnsi(withOrdinaryGaiji(*address)));
}

void ListPlace::seekAfter(int hitsDoneBefore, const std::optional<DoneHit> &after, int pageSize)
{
    seek = Seek{true, hitsDoneBefore, after, {}};
    resultPage = pageOfHit(hitsDoneBefore, pageSize);
    firstQueueIndex = 0;
}

void ListPlace::resizePages(int oldSize, int newSize)
{
    // During a seek the index on the page is not settled yet, so the seek starts over from its hit
    // number, with no page looked at.
    if (seek.active) {
        seekAfter(seek.hitsDone, seek.after, newSize);
        return;
    }
    // Before the prefecture's first list, its first page is still to be chosen.
    if (resultPage <= 0)
        return;
    // Page 2 of 50 at index 7 begins with hit 58; at 20 a page that is page 3, index 17.
    const int next = firstHitToRead(oldSize);
    resultPage = pageOfHit(next, newSize);
    firstQueueIndex = (next - 1) % newSize;
}

bool ListPlace::passAsDone(const DoneHit &hit)
{
    if (!passing)
        return false;
    const auto found = passing->find(hit.id());
    if (found == passing->end() || *found <= 0)
        return false;
    --*found;
    return true;
}
