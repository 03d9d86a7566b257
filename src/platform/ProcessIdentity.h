#pragma once

#include <QtGlobal>

// What a process number read from a file may be taken for before the
// program acts on it.

// The highest number the system gives a process: below its pid_max, and
// within pid_t.
qint64 highestProcessId();

// Whether the number can name one process: above 1 (0 and -1 name groups of
// processes to kill(), 1 is init) and at most highestProcessId().
bool isProcessId(qint64 pid);

// Whether the process is a copy of this program: its executable is this
// process's own, or is named permore; where the executable cannot be read
// (a process that may not be inspected), the first word of its command
// line says so. False for a process that does not exist.
bool isThisProgram(qint64 pid);
