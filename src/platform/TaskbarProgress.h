#pragma once

#include <QtGlobal>

// Progress on the program's taskbar button, where the desktop shows it
// (the launcher entry of freedesktop desktops, over the session bus).
class TaskbarProgress
{
public:
    TaskbarProgress();
    bool isAvailable() const { return m_available; }

    void setMaximum(qint64 maximum);
    qint64 maximum() const { return m_maximum; }
    void setValue(qint64 value);
    qint64 value() const { return m_value; }

private:
    void publish();

    bool m_available = false;
    qint64 m_maximum = 0;
    qint64 m_value = 0;
};
