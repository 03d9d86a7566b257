#pragma once

#include <QEvent>

// A window posts this to itself when it is first shown, so that the work it
// triggers runs from the event queue once the window is on screen.
inline constexpr QEvent::Type FirstShownEvent = QEvent::Type(QEvent::User + 100);
