#include "crawl/ListPlace.h"

#include "crawl/ResultPages.h"
#include "extract/OrdinaryGaiji.h"

QString DoneHit::id() const
{
    return key + QLatin1Char('\n') + withOrdinaryGaiji(officeName);
}

void ListPlace::seekAfter(int hitsDoneBefore, const std::optional<DoneHit> &after)
{
    seek = Seek{true, hitsDoneBefore, after, {}};
    resultPage = pageOfHit(hitsDoneBefore);
    firstQueueIndex = 0;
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
