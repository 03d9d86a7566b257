#pragma once

#include "platform/UserServiceManager.h"

#include <QDateTime>
#include <QString>

// The window's lines about the timer of the monthly list, in words. now is
// the local time the lines are read at.

// Why the box cannot be used; empty when it can.
QString monthlyUnavailableLine(const UserTimerState &state);

// "次回: …": when the timer next starts a run, or that the month's list is
// already made (monthListMade) and the next comes the month after.
QString monthlyNextLine(const UserTimerState &state, const QDateTime &now, bool monthListMade);

// "前回: …": when the last run ended and how, from its exit code; and where
// the month's list is finished without the workbook the timer's run asks
// for (workbookOwed), that the next run makes it.
QString monthlyLastLine(const UserTimerState &state, const QDateTime &now, bool workbookOwed);

// Why the timer is not as the user set it: what the manager said about the
// change, or, where it said nothing, that it did not answer.
QString monthlyRefusalLine(bool enable, ManagerAnswer answer, const QString &message);
