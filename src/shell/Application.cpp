#include "shell/Application.h"

#include <QMessageBox>

#include <exception>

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

void Application::showException(const QString &message)
{
    QMessageBox::critical(nullptr, title(), message);
}
