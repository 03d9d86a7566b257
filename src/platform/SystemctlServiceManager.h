#pragma once

#include "platform/UserServiceManager.h"

#include <QByteArray>
#include <QStringList>

#include <functional>

// The user's service manager through systemctl --user. systemctl reaches
// the user instance the way the user's own commands do, over its private
// socket or the session bus, and `enable --now` links, reloads and starts
// in one step, as a user would type it. Each call is a process of its own,
// killed when it has not answered within the time-out.
class SystemctlServiceManager : public UserServiceManager
{
    Q_OBJECT
public:
    SystemctlServiceManager(const QString &timerUnit, const QString &serviceUnit, QObject *parent = nullptr);
    ~SystemctlServiceManager() override;

    void readTimer() override;
    void setTimerEnabled(bool enabled) override;

    // Test seams: the program run in place of systemctl, and the time-out.
    void setProgram(const QString &program) { m_program = program; }
    void setTimeoutMs(int milliseconds) { m_timeoutMs = milliseconds; }

private:
    using Finished = std::function<void(ManagerAnswer answer, const QString &message, const QByteArray &output)>;
    void run(const QStringList &arguments, const Finished &finished);

    QString m_timerUnit;
    QString m_serviceUnit;
    QString m_program = QStringLiteral("systemctl");
    int m_timeoutMs = 5000;
};

// The properties the state is read from, in the form of `systemctl show -p`.
QString shownTimerProperties();

// What `systemctl show` printed for the timer and the service, run with
// TZ=UTC so that every time reads without a zone name to guess.
UserTimerState readShownUnits(const QByteArray &output, const QString &timerUnit, const QString &serviceUnit);

// A time span as systemd prints one ("4h", "1min 30s", "500ms"), in whole
// seconds; 0 for anything else.
qint64 timeSpanSeconds(const QString &span);
