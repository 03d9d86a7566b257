#pragma once

// Keeps the terminal quiet at start: Qt WebEngine reports its graphics
// set-up and its whole command line every time, and says that the sandbox is
// off whenever root runs the program. None of it means anything to a user.
// Warnings and errors of every category, the program's own among them, still
// show, and QT_LOGGING_RULES or a QT_LOGGING_CONF file overrides these rules
// when the reports are wanted.
void applyLoggingRules();

// Without a display Qt WebEngine says, as an uncategorised warning, that it
// found no graphics backend: it draws nothing there and needs none. That one
// goes; every other message passes.
void quietOffscreenGraphics();
