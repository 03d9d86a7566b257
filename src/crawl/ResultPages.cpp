#include "crawl/ResultPages.h"

int startResultPage(int startPosition)
{
    return startPosition > 0 ? (startPosition - 1) / HitsPerPage + 1 : 1;
}

QString pageChangeScript(int page)
{
    return QStringLiteral("var s=document.getElementById('pageListNo1');s.value='") + QString::number(page)
        + QStringLiteral("';s.dispatchEvent(new Event('change'))");
}
