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

    static void showException(const QString &message);
};
