#include "batch/DesktopNotification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QVariantMap>

namespace {

// A session without a bus address would have the bus library try to start
// one, and say so; a timer's service has the address when the session has a
// bus.
bool sessionBusNamed()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

} // namespace

void notifyDesktop(const QString &summary, const QString &body)
{
    if (!sessionBusNamed())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    call << QStringLiteral("ペルモア") << uint(0) << QStringLiteral("permore") << summary << body << QStringList()
         << QVariantMap() << int(-1);
    // Answered at once by a running service; the run is over, so a missing
    // one costs at most this wait.
    bus.call(call, QDBus::Block, 3000);
}
