/*
 * Builds the addresses of the search site's pages from a base, a folder and a page name. A layout,
 * live or design, fills these parts, configured replaces those the build settings name, and the
 * member functions join them anew at each call.
 */
#include "extract/SiteAddresses.h"

#include "platform/BuildSettings.h"

#include <QUrl>

namespace {

QString withKey(const QString &page, const QString &key)
{
    return page + QStringLiteral("?sv_licenseNo=") + QString::fromLatin1(QUrl::toPercentEncoding(key));
}

} // namespace

SiteAddresses SiteAddresses::live(const QString &base)
{
    // The values fill the struct's fields by position, so their order must follow the declaration.
    return {base, QStringLiteral("/TAKKEN"), QStringLiteral("takkenKensaku.do"), DetailRequest::Post, true};
}

SiteAddresses SiteAddresses::design(const QString &base)
{
    return {base, QStringLiteral("/ZIZORO"), QStringLiteral("zizoroKensaku.do"), DetailRequest::Get, false};
}

SiteAddresses SiteAddresses::configured()
{
    // A layout setting other than "design" gives the live one.
    SiteAddresses site = siteLayout() == QLatin1String("design") ? design(siteBaseAddress()) : live(siteBaseAddress());
    // An empty setting keeps the layout's own value.
    if (!siteFolder().isEmpty())
        site.folder = siteFolder();
    if (!siteSearchPage().isEmpty())
        site.searchPageName = siteSearchPage();
    return site;
}

QString SiteAddresses::searchPage() const
{
    return base + folder + QLatin1Char('/') + searchPageName;
}

QString SiteAddresses::officePage(const QString &key) const
{
    return withKey(officeAction(), key);
}

QString SiteAddresses::overviewPage(const QString &key) const
{
    return withKey(overviewAction(), key);
}

QString SiteAddresses::officeAction() const
{
    return base + folder + QStringLiteral("/tkJimusyo.do");
}

QString SiteAddresses::overviewAction() const
{
    return base + folder + QStringLiteral("/tkGaiyo.do");
}
