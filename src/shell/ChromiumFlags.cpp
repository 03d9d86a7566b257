#include "shell/ChromiumFlags.h"

#include <QByteArray>
#include <QList>

#include <unistd.h>

void prepareChromiumFlags(bool withoutDisplay)
{
    QList<QByteArray> required = {
        "--disable-background-timer-throttling",
        "--disable-renderer-backgrounding",
        "--disable-backgrounding-occluded-windows",
        "--disable-background-networking",
        "--disable-component-update",
        // Chromium's own log lines (a helper process that loses its parent
        // when the window closes early) mean nothing to a user; fatal ones
        // still show.
        "--log-level=3",
    };
    if (withoutDisplay)
        required << "--disable-gpu";
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    for (const QByteArray &flag : required) {
        // A switch given in the environment keeps the value given there.
        const qsizetype equals = flag.indexOf('=');
        if (!flags.contains(equals < 0 ? flag : flag.first(equals)))
            flags += ' ' + flag;
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
    // Chromium's sandbox cannot start for root; the pages it loads are the
    // ministry's own.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}
