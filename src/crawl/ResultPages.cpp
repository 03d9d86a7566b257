#include "crawl/ResultPages.h"

int pageOfHit(int number, int pageSize)
{
    return (qMax(number, 1) - 1) / qMax(pageSize, 1) + 1;
}

int firstHitOfStartPage(int startPosition)
{
    return (pageOfHit(startPosition, HitsPerPage) - 1) * HitsPerPage + 1;
}

namespace {

// The sizes the form's list offers; setting one of them is all it takes.
bool offeredByTheForm(int pageSize)
{
    return pageSize == 10 || pageSize == 20 || pageSize == 50;
}

// Sets the list dispCount of the page now shown, when it has one.
QString setPageSize(int pageSize)
{
    const QString value = QString::number(pageSize);
    return QStringLiteral("var d=document.getElementById('dispCount');"
                          "if(d){if(!Array.prototype.some.call(d.options||[],function(o){return o.value=='")
        + value + QStringLiteral("';})){var o=document.createElement('option');o.value='") + value
        + QStringLiteral("';o.text='") + value + QStringLiteral("';d.appendChild(o);}d.value='") + value
        + QStringLiteral("';}");
}

} // namespace

QString pageSizeScript(int pageSize)
{
    if (offeredByTheForm(pageSize))
        return QStringLiteral("document.getElementById('dispCount').value='%1'").arg(pageSize);
    return setPageSize(pageSize);
}

QString pageChangeScript(int page, int pageSize)
{
    // The page's own list of sizes may not offer the one the run asks for,
    // and a page submitted with it would come at another size.
    const QString size = offeredByTheForm(pageSize) ? QString() : setPageSize(pageSize);
    return size + QStringLiteral("var s=document.getElementById('pageListNo1');s.value='") + QString::number(page)
        + QStringLiteral("';s.dispatchEvent(new Event('change'))");
}
