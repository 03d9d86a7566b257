#pragma once

#include <QString>

// A notification on the desktop of the session (org.freedesktop.Notifications
// over the session bus). Without a session bus, or a notification service on
// it, nothing is shown and nothing said.
void notifyDesktop(const QString &summary, const QString &body);
