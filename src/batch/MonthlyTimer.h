#pragma once

#include "platform/UserServiceManager.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The user's timer of the monthly run, "permore-monthly.timer", and its
// service, as the user's service manager tells them.

// Asks the manager and waits for its answer (a few seconds at most).
UserTimerState readMonthlyTimer();

// The sentence that says when a monthly run that stopped goes on: at the
// timer's next start, or, where no timer waits, at the next run by hand.
QString nextMonthlyRunText();
QString goesOnSentence(const UserTimerState &state, const QDateTime &now);

// The same for a month whose list is finished and whose workbook could not
// be written: when the workbook is made.
QString nextMonthlyWorkbookText();
QString workbookLaterSentence(const UserTimerState &state, const QDateTime &now);

// "12 月 18 日（金）2:18", the year in front when it is not now's.
QString timerMomentText(const QDateTime &time, const QDateTime &now);

// The timer's next elapse as it truly is: the manager draws the random delay
// anew whenever the timer waits again, so where the delay is known the run
// starts somewhere in a span of time ("1 月 2 日（土）1:00〜5:00 の間"), not
// at the moment drawn now.
QString timerElapseText(const UserTimerState &state, const QDateTime &now);
