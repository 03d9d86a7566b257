/*
 * Keeps a platform already named in QT_QPA_PLATFORM; the rest goes through process-wide settings
 * that Qt reads as it starts.
 */
#include "shell/Headless.h"

#include "shell/ChromiumFlags.h"
#include "shell/LoggingRules.h"

#include <QCoreApplication>

void useNoDisplay()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void prepareHeadlessStart()
{
    applyLoggingRules();
    quietOffscreenGraphics();
    prepareChromiumFlags(true);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}
