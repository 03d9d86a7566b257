/*
 * Broadcasts progress as a D-Bus signal on the session bus. Both setters store their number and
 * publish the pair anew, so each signal carries the whole state.
 */
#include "platform/TaskbarProgress.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

namespace {

const QString LauncherPath = QStringLiteral("/com/canonical/unity/launcherentry/permore");
const QString LauncherInterface = QStringLiteral("com.canonical.Unity.LauncherEntry");
const QString ApplicationUri = QStringLiteral("application://permore.desktop");

} // namespace

// The bus is looked for once, here; without it publish() stays silent for the object's whole life.
TaskbarProgress::TaskbarProgress()
    : m_available(QDBusConnection::sessionBus().isConnected())
{}

void TaskbarProgress::setMaximum(qint64 maximum)
{
    m_maximum = maximum;
    publish();
}

void TaskbarProgress::setValue(qint64 value)
{
    m_value = value;
    publish();
}

void TaskbarProgress::publish()
{
    if (!m_available)
        return;
    QDBusMessage update = QDBusMessage::createSignal(LauncherPath, LauncherInterface, QStringLiteral("Update"));
    // 30 of 120 gives 0.25; a maximum of 0 gives 0.0 instead of a division by zero.
    const double fraction = m_maximum > 0 ? double(m_value) / double(m_maximum) : 0.0;
    QVariantMap properties;
    properties.insert(QStringLiteral("progress"), fraction);
    // Setting the value back to 0 hides the bar.
    properties.insert(QStringLiteral("progress-visible"), m_value > 0 && m_maximum > 0);
    update << ApplicationUri << properties;
    QDBusConnection::sessionBus().send(update);
}
