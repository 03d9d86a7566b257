#include "batch/MonthlyTimer.h"

#include <gtest/gtest.h>

namespace {

// The notification of a monthly run that stopped says when it goes on, and
// that of a month whose workbook could not be written when it is made: in
// the span of the night the timer starts it in, or, where no timer waits,
// when the user runs it.
TEST(MonthlyTimer, TheStoppedMonthSaysWhenItGoesOn)
{
    const QDateTime now(QDate(2027, 3, 2), QTime(3, 10));
    UserTimerState waiting;
    waiting.installed = waiting.enabled = waiting.waiting = true;
    waiting.calendarElapse = QDateTime(QDate(2027, 3, 3), QTime(1, 0));
    waiting.randomizedDelaySecs = 4 * 3600;
    waiting.nextElapse = waiting.calendarElapse.addSecs(5000);
    UserTimerState stopped = waiting;
    stopped.waiting = false;
    UserTimerState noManager;
    noManager.answer = ManagerAnswer::NoManager;
    UserTimerState noDelay = waiting;
    noDelay.randomizedDelaySecs = 0;

    const QString byHand = QStringLiteral("続きは、次に permore --batch --monthly を実行したときに再開します。");
    const QString workbookByHand = QStringLiteral(
        "Excel ブックは、次に permore --batch --monthly を実行したときに作成します。");
    const struct Case
    {
        const char *name;
        UserTimerState state;
        QString said;
        QString workbook;
    } cases[] = {
        {"TheTimerWaits", waiting, QStringLiteral("続きは 3 月 3 日（水）1:00〜5:00 の間に自動で再開します。"),
         QStringLiteral("Excel ブックは 3 月 3 日（水）1:00〜5:00 の間に自動で作成します。")},
        {"WithoutARandomDelay", noDelay, QStringLiteral("続きは 3 月 3 日（水）2:23 ごろに自動で再開します。"),
         QStringLiteral("Excel ブックは 3 月 3 日（水）2:23 ごろに自動で作成します。")},
        {"TheTimerIsStopped", stopped, byHand, workbookByHand},
        {"NoServiceManager", noManager, byHand, workbookByHand},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(goesOnSentence(c.state, now), c.said);
        EXPECT_EQ(workbookLaterSentence(c.state, now), c.workbook);
    }
}

} // namespace
