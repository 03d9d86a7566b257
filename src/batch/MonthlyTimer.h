#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The user's timer of the monthly run, "permore-monthly.timer", as the user's
// service manager tells it.

// When the timer next starts the monthly run; none when the timer is not
// enabled, or no user service manager answers.
std::optional<QDateTime> nextMonthlyRun();

// The sentence that says when a monthly run that stopped goes on.
QString nextMonthlyRunText();
QString goesOnSentence(const std::optional<QDateTime> &next);
