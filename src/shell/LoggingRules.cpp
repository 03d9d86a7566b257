/*
 * Quiets the start in two ways: category rules switch off info messages, and a message handler
 * drops one warning by its text.
 */
#include "shell/LoggingRules.h"

#include <QLoggingCategory>
#include <QString>

void applyLoggingRules()
{
    // The sandbox line comes uncategorised; the program logs nothing at info
    // level itself.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false\n"
                                                    "default.info=false"));
}

namespace {

QtMessageHandler g_nextHandler = nullptr;

void dropGraphicsNote(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.trimmed() == QLatin1String("No suitable graphics backend found"))
        return;
    g_nextHandler(type, context, message);
}

} // namespace

void quietOffscreenGraphics()
{
    // Call once: a second call would get dropGraphicsNote back as the next handler, which would
    // then call itself without end.
    g_nextHandler = qInstallMessageHandler(dropGraphicsNote);
}
