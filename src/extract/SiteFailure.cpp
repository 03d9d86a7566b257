#include "extract/SiteFailure.h"

bool isSiteFailurePage(const QString &page)
{
    return page.contains(u"システムエラーが発生しました") || page.contains(u"The requested URL was rejected")
        || page.contains(u"504 Gateway Time-out");
}
