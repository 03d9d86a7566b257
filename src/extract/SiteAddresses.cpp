#include "extract/SiteAddresses.h"

#include "platform/BuildSettings.h"

#include <QUrl>

namespace {

QString withKey(const QString &page, const QString &key)
{
    return page + QStringLiteral("?sv_licenseNo=") + QString::fromLatin1(QUrl::toPercentEncoding(key));
}

} // namespace

SiteAddresses SiteAddresses::configured()
{
    return {siteBaseAddress(), siteFolder()};
}

QString SiteAddresses::searchPage() const
{
    return base + folder + QStringLiteral("/zizoroKensaku.do");
}

QString SiteAddresses::officePage(const QString &key) const
{
    return withKey(base + folder + QStringLiteral("/tkJimusyo.do"), key);
}

QString SiteAddresses::overviewPage(const QString &key) const
{
    return withKey(base + folder + QStringLiteral("/tkGaiyo.do"), key);
}
