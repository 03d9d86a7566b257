#include "crawl/ResultPages.h"

int pageOfHit(int number)
{
    return (qMax(number, 1) - 1) / HitsPerPage + 1;
}

int firstHitOfPage(int number)
{
    return (pageOfHit(number) - 1) * HitsPerPage + 1;
}

QString pageChangeScript(int page)
{
    return QStringLiteral("var s=document.getElementById('pageListNo1');s.value='") + QString::number(page)
        + QStringLiteral("';s.dispatchEvent(new Event('change'))");
}
