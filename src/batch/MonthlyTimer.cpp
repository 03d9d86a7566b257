/*
 * Turns the state of the user timer permore-monthly.timer into Japanese sentences that say when
 * unfinished monthly work goes on. readMonthlyTimer makes one blocking call out of the manager's
 * signal, and the sentence functions take its result together with a current time handed in, so
 * they can be worked out for any state and moment. nextStartText decides whether a time can be
 * named at all, and timerElapseText whether it is a moment or a span.
 */
#include "batch/MonthlyTimer.h"

#include "platform/SystemctlServiceManager.h"

#include <QEventLoop>

namespace {

QString clockText(const QTime &time)
{
    // The hour stays unpadded and the minute is filled to two digits: five past nine gives "9:05".
    return QStringLiteral("%1:%2").arg(time.hour()).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

// "1 月 2 日（土）1:00〜5:00 の間", "…22:00〜翌 2:00 の間".
QString spanText(const QDateTime &from, const QDateTime &to, const QDateTime &now)
{
    const QDateTime start = from.toLocalTime();
    const QDateTime end = to.toLocalTime();
    QString endText;
    // The end is told as briefly as its local date allows: a start at 22:00 with four hours of
    // delay ends with "翌 2:00", and an end two days on is written out with its date.
    if (end.date() == start.date())
        endText = clockText(end.time());
    else if (end.date() == start.date().addDays(1))
        endText = QStringLiteral("翌 ") + clockText(end.time());
    else
        endText = timerMomentText(end, now);
    return timerMomentText(start, now) + QStringLiteral("〜") + endText + QStringLiteral(" の間");
}

// When the timer next starts the monthly run; none where no timer waits.
std::optional<QString> nextStartText(const UserTimerState &state, const QDateTime &now)
{
    // With none of these, the sentences fall back to the next run by hand. The check also keeps an
    // invalid nextElapse away from timerMomentText.
    if (state.answer != ManagerAnswer::Answered || !state.waiting || !state.nextElapse.isValid())
        return std::nullopt;
    return timerElapseText(state, now);
}

} // namespace

UserTimerState readMonthlyTimer()
{
    SystemctlServiceManager manager(QStringLiteral("permore-monthly.timer"), QStringLiteral("permore-monthly.service"));
    std::optional<UserTimerState> read;
    QEventLoop loop;
    QObject::connect(&manager, &UserServiceManager::timerRead, &loop, [&](const UserTimerState &state) {
        read = state;
        loop.quit();
    });
    // Should the signal come inside this call, quit() finds no running loop and does nothing; an
    // exec() after it would wait for an answer already given. So read is tested before the loop
    // starts.
    manager.readTimer();
    // The manager's own time-out ends the wait.
    if (!read)
        loop.exec();
    if (read)
        return *read;
    // A loop that ended without an answer counts as a time-out, which nextStartText treats like a
    // timer that does not wait.
    UserTimerState none;
    none.answer = ManagerAnswer::TimedOut;
    return none;
}

QString nextMonthlyRunText()
{
    return goesOnSentence(readMonthlyTimer(), QDateTime::currentDateTime());
}

QString nextMonthlyWorkbookText()
{
    return workbookLaterSentence(readMonthlyTimer(), QDateTime::currentDateTime());
}

QString goesOnSentence(const UserTimerState &state, const QDateTime &now)
{
    if (const std::optional<QString> when = nextStartText(state, now))
        return QStringLiteral("続きは %1に自動で再開します。").arg(*when);
    return QStringLiteral("続きは、次に permore --batch --monthly を実行したときに再開します。");
}

QString workbookLaterSentence(const UserTimerState &state, const QDateTime &now)
{
    if (const std::optional<QString> when = nextStartText(state, now))
        return QStringLiteral("Excel ブックは %1に自動で作成します。").arg(*when);
    return QStringLiteral("Excel ブックは、次に permore --batch --monthly を実行したときに作成します。");
}

QString timerMomentText(const QDateTime &time, const QDateTime &now)
{
    // Monday first, as QDate::dayOfWeek() counts from 1 for Monday: a Friday is 5 and takes index
    // 4, 金. An invalid date gives 0, so time must be valid.
    static const QString weekdays = QStringLiteral("月火水木金土日");
    const QDateTime local = time.toLocalTime();
    const QDate date = local.date();
    QString text;
    if (date.year() != now.date().year())
        text = QStringLiteral("%1 年 ").arg(date.year());
    return text
        + QStringLiteral("%1 月 %2 日（%3）%4")
              .arg(date.month())
              .arg(date.day())
              .arg(weekdays.at(date.dayOfWeek() - 1))
              .arg(clockText(local.time()));
}

QString timerElapseText(const UserTimerState &state, const QDateTime &now)
{
    // A calendarElapse of 1:00 with a delay of 14400 seconds gives 5:00 as the latest start. A
    // nextElapse of 2:18 lies between them and the whole span is told; one of 6:00 does not belong
    // to it and is told as a moment.
    const QDateTime latest = state.calendarElapse.addSecs(state.randomizedDelaySecs);
    if (state.randomizedDelaySecs > 0 && state.calendarElapse.isValid() && state.nextElapse >= state.calendarElapse
        && state.nextElapse <= latest)
        return spanText(state.calendarElapse, latest, now);
    // The manager may start it up to a minute late.
    return timerMomentText(state.nextElapse, now) + QStringLiteral(" ごろ");
}
