/*
 * Tests the reading of systemctl's output and the handling of the process that prints it. The
 * first tests pass sample texts straight to readShownUnits() and timeSpanSeconds(), with no
 * process. The fixture tests then point SystemctlServiceManager at a small shell script, run the
 * event loop until a signal brings the answer, and look at the files in which the script noted its
 * arguments and time zone. Each signal must come after the call that asked for it has returned.
 */
#include "platform/SystemctlServiceManager.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

// The same names stand in the Id lines of the samples. The timer comes first in some samples and
// the service in others, so position cannot tell the blocks apart.
const QString Timer = QStringLiteral("permore-monthly.timer");
const QString Service = QStringLiteral("permore-monthly.service");

// Builds an expected time in UTC, the zone that the stamps in the samples carry.
QDateTime utc(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

// What systemd 252's systemctl show printed under TZ=UTC, the properties in
// its own order.
const QByteArray NotInstalled = "NextElapseUSecRealtime=\n"
                                "LastTriggerUSec=\n"
                                "Result=success\n"
                                "RandomizedDelayUSec=0\n"
                                "Id=permore-monthly.timer\n"
                                "LoadState=not-found\n"
                                "ActiveState=inactive\n"
                                "SubState=dead\n"
                                "UnitFileState=\n"
                                "\n"
                                "Result=success\n"
                                "ExecMainStartTimestamp=\n"
                                "ExecMainExitTimestamp=\n"
                                "ExecMainCode=0\n"
                                "ExecMainStatus=0\n"
                                "Id=permore-monthly.service\n"
                                "LoadState=not-found\n"
                                "ActiveState=inactive\n"
                                "SubState=dead\n";

// Installed but switched off. The calendar entry is there with next_elapse=n/a, which has to give
// an invalid time and no error, while the delay of 4h is still read as 14400 seconds.
const QByteArray Disabled = "NextElapseUSecRealtime=\n"
                            "TimersCalendar={ OnCalendar=*-*-02 01:00:00 ; next_elapse=n/a }\n"
                            "LastTriggerUSec=\n"
                            "RandomizedDelayUSec=4h\n"
                            "Id=permore-monthly.timer\n"
                            "LoadState=loaded\n"
                            "ActiveState=inactive\n"
                            "UnitFileState=disabled\n"
                            "\n"
                            "Result=success\n"
                            "ExecMainStartTimestamp=\n"
                            "ExecMainExitTimestamp=\n"
                            "ExecMainCode=0\n"
                            "ExecMainStatus=0\n"
                            "Id=permore-monthly.service\n"
                            "ActiveState=inactive\n"
                            "SubState=dead\n";

// Enabled, its service failed with exit code 4 and waits two hours to start
// again.
const QByteArray WaitingToRestart = "Id=permore-monthly.service\n"
                                    "ActiveState=activating\n"
                                    "SubState=auto-restart\n"
                                    "Result=exit-code\n"
                                    "ExecMainStartTimestamp=Thu 2026-12-17 17:18:13 UTC\n"
                                    "ExecMainExitTimestamp=Thu 2026-12-17 17:18:14 UTC\n"
                                    "StateChangeTimestamp=Thu 2026-12-17 17:18:14 UTC\n"
                                    "ExecMainCode=1\n"
                                    "ExecMainStatus=4\n"
                                    "RestartUSec=2h\n"
                                    "\n"
                                    "NextElapseUSecRealtime=Sat 2027-01-02 03:24:56 UTC\n"
                                    "TimersCalendar={ OnCalendar=*-*-02..31 01:00:00 ; next_elapse=Sat 2027-01-02 "
                                    "01:00:00 UTC } { OnCalendar=*-*-01 23:00:00 ; next_elapse=Fri 2027-01-01 "
                                    "23:00:00 UTC }\n"
                                    "LastTriggerUSec=Thu 2026-12-17 17:18:13 UTC\n"
                                    "RandomizedDelayUSec=4h\n"
                                    "Id=permore-monthly.timer\n"
                                    "LoadState=loaded\n"
                                    "ActiveState=active\n"
                                    "SubState=waiting\n"
                                    "UnitFileState=enabled\n";

// A run under way. The service is "activating" here as in WaitingToRestart, so only SubState,
// start against auto-restart, separates a running service from one that waits.
// UnitFileState=enabled-runtime counts as enabled, and the missing TimersCalendar and
// RandomizedDelayUSec lines must give an invalid time and 0.
const QByteArray Running = "Id=permore-monthly.timer\n"
                           "LoadState=loaded\n"
                           "ActiveState=active\n"
                           "UnitFileState=enabled-runtime\n"
                           "NextElapseUSecRealtime=Sat 2027-01-02 03:24:56 UTC\n"
                           "\n"
                           "Id=permore-monthly.service\n"
                           "ActiveState=activating\n"
                           "SubState=start\n"
                           "Result=success\n"
                           "ExecMainStartTimestamp=Fri 2026-12-18 02:18:13 UTC\n"
                           "ExecMainExitTimestamp=\n";

// Ended by a signal: ExecMainCode=2 makes ExecMainStatus=9 a signal number, where code 1 in
// WaitingToRestart makes its 4 an exit code. The timer is enabled yet inactive, so enabled and
// waiting must differ.
const QByteArray Killed = "Id=permore-monthly.timer\n"
                          "LoadState=loaded\n"
                          "UnitFileState=enabled\n"
                          "ActiveState=inactive\n"
                          "\n"
                          "Id=permore-monthly.service\n"
                          "ActiveState=failed\n"
                          "SubState=failed\n"
                          "Result=signal\n"
                          "ExecMainStartTimestamp=Fri 2026-12-18 02:18:13 UTC\n"
                          "ExecMainExitTimestamp=Fri 2026-12-18 02:20:00 UTC\n"
                          "ExecMainCode=2\n"
                          "ExecMainStatus=9\n";

// An invalid QDateTime is the expected value wherever a stamp is empty or absent. A service that
// has never run reads as Exited with status 0, so only the invalid start time tells it from a run
// that succeeded.
TEST(SystemctlShow, ReadsTheTimerAndItsServiceFromEitherBlock)
{
    struct Case
    {
        const char *name;
        QByteArray output;
        bool installed;
        bool enabled;
        bool waiting;
        // The timer's own next start, random delay included: 03:24:56 in the samples, for a
        // calendar time of 01:00:00 and a delay of up to 4h.
        QDateTime next;
        // The earliest next_elapse among the calendar entries, before the random delay.
        // WaitingToRestart lists 2 January 01:00 first and 1 January 23:00 second, and the second
        // is expected.
        QDateTime calendar;
        qint64 delay;
        QDateTime lastTrigger;
        QDateTime started;
        QDateTime ended;
        bool running;
        ServiceRun::End end;
        // An exit code when end is Exited, a signal number when it is Killed.
        int status;
        // Valid only while the service waits to start again: in WaitingToRestart it stopped at
        // 17:18:14 and RestartUSec is 2h, which gives 19:18:14.
        QDateTime restartAt;
    };
    const Case cases[] = {
        {"NotInstalled", NotInstalled, false, false, false, QDateTime(), QDateTime(), 0, QDateTime(), QDateTime(),
         QDateTime(), false, ServiceRun::End::Exited, 0, QDateTime()},
        {"Disabled", Disabled, true, false, false, QDateTime(), QDateTime(), 4 * 3600, QDateTime(), QDateTime(),
         QDateTime(), false, ServiceRun::End::Exited, 0, QDateTime()},
        {"WaitingToRestart", WaitingToRestart, true, true, true, utc(2027, 1, 2, 3, 24, 56), utc(2027, 1, 1, 23, 0, 0),
         4 * 3600, utc(2026, 12, 17, 17, 18, 13), utc(2026, 12, 17, 17, 18, 13), utc(2026, 12, 17, 17, 18, 14), false,
         ServiceRun::End::Exited, 4, utc(2026, 12, 17, 19, 18, 14)},
        {"Running", Running, true, true, true, utc(2027, 1, 2, 3, 24, 56), QDateTime(), 0, QDateTime(),
         utc(2026, 12, 18, 2, 18, 13), QDateTime(), true, ServiceRun::End::Exited, 0, QDateTime()},
        {"Killed", Killed, true, true, false, QDateTime(), QDateTime(), 0, QDateTime(), utc(2026, 12, 18, 2, 18, 13),
         utc(2026, 12, 18, 2, 20, 0), false, ServiceRun::End::Killed, 9, QDateTime()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const UserTimerState state = readShownUnits(c.output, Timer, Service);
        EXPECT_EQ(state.installed, c.installed);
        EXPECT_EQ(state.enabled, c.enabled);
        EXPECT_EQ(state.waiting, c.waiting);
        EXPECT_EQ(state.nextElapse, c.next);
        EXPECT_EQ(state.calendarElapse, c.calendar);
        EXPECT_EQ(state.randomizedDelaySecs, c.delay);
        EXPECT_EQ(state.lastTrigger, c.lastTrigger);
        EXPECT_EQ(state.lastRun.started, c.started);
        EXPECT_EQ(state.lastRun.ended, c.ended);
        EXPECT_EQ(state.lastRun.running, c.running);
        EXPECT_EQ(state.lastRun.end, c.end);
        EXPECT_EQ(state.lastRun.status, c.status);
        EXPECT_EQ(state.lastRun.restartAt, c.restartAt);
    }
}

// The parts of a span add up: "1d 2h" is 24 + 2 hours, 93600 seconds. What is below a second is
// dropped, so "1s 500ms" gives 1. "infinity" and an empty text both give 0, which a caller cannot
// tell from a real zero.
TEST(SystemctlShow, TimeSpansAsSystemdPrintsThem)
{
    struct Case
    {
        const char *name;
        const char *span;
        qint64 seconds;
    };
    const Case cases[] = {
        {"Hours", "4h", 4 * 3600},
        {"MinutesAndSeconds", "1min 30s", 90},
        {"DayAndHours", "1d 2h", 26 * 3600},
        {"Milliseconds", "1s 500ms", 1},
        {"Zero", "0", 0},
        {"Infinity", "infinity", 0},
        {"Empty", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(timeSpanSeconds(QString::fromLatin1(c.span)), c.seconds);
    }
}

// A stand-in for systemctl: a script that records its arguments and
// environment and answers as the case says.
class SystemctlProcessTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // Writes the script over the one before and returns its path. The two echo lines come ahead of
    // the body, so arguments and zone are noted even when the body hangs or fails. They go beside
    // the script, found through $0, whatever the working folder is.
    QString script(const QByteArray &body)
    {
        const QString path = folder.filePath(QStringLiteral("systemctl"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/arguments\"\necho \"$TZ\" > \"$(dirname "
                   "\"$0\")/zone\"\n"
                   + body);
        // Closing writes out what is still buffered, and must come before the run: Linux can
        // refuse to execute a file that is open for writing.
        file.close();
        // A newly made file has no execute permission, and without it the process could not start.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // Trimming takes off the line end that echo adds. A file that was never written reads as
    // empty, so the comparison fails and shows it.
    QByteArray recorded(const char *name) const
    {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    }

    // Runs the event loop here because the manager's answers arrive as signals, which a plain
    // sleep would hold back. It gives up after ten seconds; the last call of done() still counts
    // an answer that came in the final round.
    static bool waitFor(const std::function<bool()> &done)
    {
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    QTemporaryDir folder;
};

TEST_F(SystemctlProcessTest, EachAnswerOfTheProcessIsTold)
{
    struct Case
    {
        const char *name;
        QByteArray body; // empty: no program at all
        ManagerAnswer answer;
        QString message;
    };
    // Exit code 0 is an answer even with text on stderr. With exit code 1 the text decides: a
    // failure to connect to the bus, in either wording, means NoManager, and anything else means
    // Failed. The message is the first line only, so "second" in Refused must not appear. The exec
    // in Hangs puts sleep in the shell's place, so that ending the process leaves no child behind.
    const Case cases[] = {
        {"Enabled", "echo 'Created symlink a → b.' >&2\nexit 0\n", ManagerAnswer::Answered,
         QStringLiteral("Created symlink a → b.")},
        {"NoUserInstance", "echo 'Failed to connect to bus: No medium found' >&2\nexit 1\n", ManagerAnswer::NoManager,
         QStringLiteral("Failed to connect to bus: No medium found")},
        {"LaterWording", "echo 'Failed to connect to user scope bus via local transport: x' >&2\nexit 1\n",
         ManagerAnswer::NoManager, QStringLiteral("Failed to connect to user scope bus via local transport: x")},
        {"Refused",
         "echo 'Failed to enable unit: Unit file permore-monthly.timer is masked.' >&2\necho second >&2\nexit 1\n",
         ManagerAnswer::Failed, QStringLiteral("Failed to enable unit: Unit file permore-monthly.timer is masked.")},
        {"Hangs", "exec sleep 30\n", ManagerAnswer::TimedOut, QString()},
        {"NoSystemctl", QByteArray(), ManagerAnswer::NoManager, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SystemctlServiceManager manager(Timer, Service);
        manager.setProgram(c.body.isEmpty() ? folder.filePath(QStringLiteral("absent")) : script(c.body));
        // Short, so that Hangs ends soon, but the other scripts must finish within it too.
        manager.setTimeoutMs(300);
        std::optional<ManagerAnswer> answer;
        QString message;
        QObject::connect(&manager, &UserServiceManager::timerSet, [&](ManagerAnswer how, const QString &said) {
            EXPECT_FALSE(answer.has_value()) << "answered twice";
            answer = how;
            message = said;
        });
        // This holds for a program that cannot be started as well: its failure too has to be told
        // later, not from inside the call.
        manager.setTimerEnabled(true);
        // The window goes on while the manager thinks.
        EXPECT_FALSE(answer.has_value());
        // Stops the test on a missing answer, since the next line reads the optional's value.
        ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, c.answer);
        // Leaves out NoSystemctl alone. No script ran there, so the recorded arguments would be
        // those of the case before, and its message is not laid down.
        if (c.answer != ManagerAnswer::NoManager || !c.body.isEmpty()) {
            EXPECT_EQ(message, c.message);
            EXPECT_EQ(recorded("arguments"), "--user --no-pager --no-ask-password enable --now permore-monthly.timer");
        }
        // One more round of events, so that a second answer, such as one from the process ended
        // after its timeout, would reach the check in the lambda.
        QCoreApplication::processEvents();
    }
}

TEST_F(SystemctlProcessTest, AReadingAsksInUtcAndReadsTheOutput)
{
    SystemctlServiceManager manager(Timer, Service);
    // Quoting EOF makes the shell print the sample as it stands, with nothing expanded.
    manager.setProgram(script("cat <<'EOF'\n" + WaitingToRestart + "EOF\n"));
    std::optional<UserTimerState> state;
    QObject::connect(&manager, &UserServiceManager::timerRead, [&](const UserTimerState &read) { state = read; });
    manager.readTimer();
    ASSERT_TRUE(waitFor([&] { return state.has_value(); }));
    EXPECT_EQ(state->answer, ManagerAnswer::Answered);
    EXPECT_TRUE(state->enabled);
    EXPECT_EQ(state->lastRun.status, 4);
    // echo joins the arguments with single spaces, so this checks their order and text but not
    // where one ends and the next begins.
    EXPECT_EQ(recorded("arguments"),
              "--user --no-pager --no-ask-password show -p " + shownTimerProperties().toUtf8()
                  + " permore-monthly.timer permore-monthly.service");
    // The zone matters because systemctl prints its stamps in local time, and the samples are read
    // as UTC.
    EXPECT_EQ(recorded("zone"), "UTC");

    // A manager gone with a call under way answers no one.
    state.reset();
    {
        SystemctlServiceManager leaving(Timer, Service);
        leaving.setProgram(script("exec sleep 30\n"));
        QObject::connect(&leaving, &UserServiceManager::timerRead, [&](const UserTimerState &read) { state = read; });
        leaving.readTimer();
    }
    // The manager is gone by now; an answer still queued would be delivered here and set state.
    QCoreApplication::processEvents();
    EXPECT_FALSE(state.has_value());
}

} // namespace
