#include "platform/BuildSettings.h"

#include <QtGlobal>

QString siteBaseAddress()
{
    const QString fromEnvironment = qEnvironmentVariable("PERMORE_SITE_BASE_ADDRESS");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStringLiteral(PERMORE_SITE_BASE_ADDRESS);
}

QString siteFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("PERMORE_SITE_FOLDER");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStringLiteral(PERMORE_SITE_FOLDER);
}

int pageTimeoutMs()
{
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("PERMORE_PAGE_TIMEOUT_MS", &ok);
    if (ok && fromEnvironment > 0)
        return fromEnvironment;
    return PERMORE_PAGE_TIMEOUT_MS;
}
