/*
 * Catches exceptions that escape an event handler before they unwind through Qt's event loop,
 * reports them and asks the loop to end. The report goes to a message box, or to standard error
 * once a process-wide flag is set; nothing here clears that flag again.
 */
#include "shell/Application.h"

#include <QMessageBox>

#include <cstdio>
#include <exception>

namespace {

bool g_errorsAsText = false;

} // namespace

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        showException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        // An object that is no std::exception carries no readable text, so the report has an empty
        // message.
        showException(QString());
    }
    quit();
    return false;
}

void Application::setIdentity()
{
    setApplicationName(QStringLiteral("permore"));
    // Ties the window to the menu entry of an installed copy.
    setDesktopFileName(QStringLiteral("permore"));
}

QString Application::title()
{
    return QStringLiteral("ペルモア");
}

void Application::reportErrorsAsText()
{
    g_errorsAsText = true;
}

void Application::showException(const QString &message)
{
    if (g_errorsAsText) {
        const QByteArray line = (QStringLiteral("予期しないエラーが発生しました: ") + message).toUtf8() + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        return;
    }
    QMessageBox::critical(nullptr, title(), message);
}
