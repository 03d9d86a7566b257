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

int pagePauseMs()
{
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("PERMORE_PAUSE_MS", &ok);
    if (ok && fromEnvironment >= 0)
        return fromEnvironment;
    return PERMORE_PAUSE_MS;
}

namespace {

QList<int> secondsList(const QString &text)
{
    QList<int> seconds;
    for (const QString &item : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int value = item.trimmed().toInt(&ok);
        if (!ok || value <= 0)
            return {};
        seconds << value;
    }
    return seconds;
}

} // namespace

QList<int> busyWaitSeconds()
{
    const QList<int> fromEnvironment = secondsList(qEnvironmentVariable("PERMORE_BUSY_WAITS"));
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return secondsList(QStringLiteral(PERMORE_BUSY_WAITS));
}
