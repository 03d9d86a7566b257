#pragma once

#include <QApplication>

// The application object: shows an exception that escapes an event handler
// in the standard error box and ends the program, instead of aborting.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The program's name for the system: its data folders and desktop entry
    // are named "permore". It sets no display name, which the desktop would
    // append to every window title: message boxes carry exactly their titles.
    static void setIdentity();
    // The program's title, "ペルモア", as its window and the error box show it.
    static QString title();

    // In the standard error box, or on standard error once
    // reportErrorsAsText has been called (a run without a screen).
    static void showException(const QString &message);
    static void reportErrorsAsText();
};
