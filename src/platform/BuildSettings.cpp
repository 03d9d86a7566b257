/*
 * Run-time settings, each read from an environment variable on every call, with a value compiled
 * in as a macro behind it. An empty variable counts as unset, and a number that does not parse or
 * is out of range gives way to the compiled value.
 */
#include "platform/BuildSettings.h"

#include <QtGlobal>

QString siteBaseAddress()
{
    const QString fromEnvironment = qEnvironmentVariable("PERMORE_SITE_BASE_ADDRESS");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStringLiteral(PERMORE_SITE_BASE_ADDRESS);
}

namespace {

QString environmentOr(const char *name, const QString &built)
{
    const QString fromEnvironment = qEnvironmentVariable(name);
    return fromEnvironment.isEmpty() ? built : fromEnvironment;
}

} // namespace

QString siteLayout()
{
    const QString layout = environmentOr("PERMORE_SITE_LAYOUT", QStringLiteral(PERMORE_SITE_LAYOUT));
    // Callers see only "design" or "live": an unknown name from the environment becomes "live",
    // not the compiled layout.
    return layout == QLatin1String("design") ? layout : QStringLiteral("live");
}

QString siteFolder()
{
    return environmentOr("PERMORE_SITE_FOLDER", QStringLiteral(PERMORE_SITE_FOLDER));
}

QString siteSearchPage()
{
    return environmentOr("PERMORE_SITE_SEARCH_PAGE", QStringLiteral(PERMORE_SITE_SEARCH_PAGE));
}

int pageTimeoutMs()
{
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("PERMORE_PAGE_TIMEOUT_MS", &ok);
    if (ok && fromEnvironment > 0)
        return fromEnvironment;
    return PERMORE_PAGE_TIMEOUT_MS;
}

int listPageSize()
{
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("PERMORE_LIST_PAGE_SIZE", &ok);
    // Out of range is not clamped: 50001 gives the compiled size, not 50000.
    if (ok && fromEnvironment >= 1 && fromEnvironment <= 50000)
        return fromEnvironment;
    return PERMORE_LIST_PAGE_SIZE;
}

int pagePauseMs()
{
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("PERMORE_PAUSE_MS", &ok);
    // Zero is accepted here, unlike in pageTimeoutMs().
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
        // One bad item voids the whole list: "5,x,20" gives an empty list. Empty text splits into
        // one empty item and ends here too, which is how busyWaitSeconds() notices an unset
        // variable.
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
