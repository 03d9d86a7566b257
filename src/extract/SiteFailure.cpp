#include "extract/SiteFailure.h"

bool isSiteFailurePage(const QStringList &lines)
{
    for (const QString &line : lines) {
        if (line.contains(u"システムエラーが発生しました") || line.contains(u"The requested URL was rejected")
            || line.contains(u"504 Gateway Time-out"))
            return true;
    }
    return false;
}
