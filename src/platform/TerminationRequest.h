#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGHUP and SIGINT (the session ending, the terminal closing)
// into a signal on the UI thread, so that the program closes its window as if
// the user had, and keeps the settings.
class TerminationRequest : public QObject
{
    Q_OBJECT
public:
    // Catches the signals from now on; a signal that comes before the object
    // exists is delivered once it does.
    static void install();
    // From now on a second signal ends the process at once with this code,
    // for a process whose first signal asks for a stop that takes a while.
    static void exitOnSecondSignal(int exitCode);

    explicit TerminationRequest(QObject *parent = nullptr);
    ~TerminationRequest() override;

signals:
    void requested();

private:
    static void handle(int signalNumber);
    void readPending();

    QSocketNotifier *m_notifier = nullptr;
};
