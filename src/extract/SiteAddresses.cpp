#include "extract/SiteAddresses.h"

#include <QUrl>

namespace {

QString withKey(const QString &base, const QString &path, const QString &key)
{
    return base + path + QString::fromLatin1(QUrl::toPercentEncoding(key));
}

} // namespace

QString overviewAddress(const QString &base, const QString &key)
{
    return withKey(base, QStringLiteral("/ZIZORO/tkGaiyo.do?sv_licenseNo="), key);
}

QString officeAddress(const QString &base, const QString &key)
{
    return withKey(base, QStringLiteral("/ZIZORO/tkJimusyo.do?sv_licenseNo="), key);
}
