// The state a run of its own process publishes for the window: read back as
// written, refused when not whole or of another version, written at most
// about once a second, never stopping the run when it cannot be written, and
// never taken for a working run once its process holds no data lock.

#include "platform/ProcessIdentity.h"
#include "platform/SingleInstance.h"
#include "run/RunState.h"
#include "support/LockHolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

PublishedRun aRun()
{
    PublishedRun run;
    run.pid = QCoreApplication::applicationPid();
    run.host = thisHost();
    run.kind = QStringLiteral("monthly");
    run.started = QDateTime(QDate(2027, 3, 5), QTime(1, 23, 45));
    run.prefecture = QStringLiteral("東京都");
    run.hitsDone = 12;
    run.hitCount = 26906;
    run.minutesLeft = 415;
    run.status = QStringLiteral("東京都 宅建業者情報 : 12/26906件 取得中... 残り約415分");
    run.progressMax = 1;
    run.progressPosition = 1;
    run.outputPath = QStringLiteral("/home/u/ペルモア/宅建業者一覧_2027-03_作成中.csv");
    return run;
}

TEST(RunState, ReadsBackAsWrittenAndRefusesWhatIsNotWholeOrOfAnotherVersion)
{
    PublishedRun ended = aRun();
    ended.end = PublishedRun::End{QStringLiteral("completed"),
                                  0,
                                  26906,
                                  2,
                                  QStringLiteral("前回から 新規 3件"),
                                  {QStringLiteral("書き込んだ行: 26906件"), QStringLiteral("未取得: 2件")}};
    for (const PublishedRun &run : {aRun(), ended}) {
        const std::optional<PublishedRun> back = parseRunState(runStateJson(run));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(runStateJson(*back), runStateJson(run));
        EXPECT_TRUE(back->sameRun(run));
        EXPECT_EQ(back->end.has_value(), run.end.has_value());
    }

    const QByteArray json = runStateJson(aRun());
    const struct Case
    {
        const char *name;
        QByteArray bytes;
    } refused[] = {
        {"Empty", {}},
        {"NotWhole", json.left(json.size() / 2)},
        {"AnotherVersion", QByteArray(json).replace("\"format\": 1", "\"format\": 2")},
        {"NoVersion", QByteArray(json).replace("\"format\": 1,", "")},
        {"NoPid", QByteArray(json).replace("\"pid\"", "\"pud\"")},
        {"NotAnObject", "[1, 2]"},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(parseRunState(c.bytes).has_value());
    }
}

TEST(RunState, AtMostOneWriteASecondTheLastStateWinsAndAFailedWriteIsToldOnce)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.path() + QStringLiteral("/running.json");
    RunStatePublisher publisher(path);
    PublishedRun run = aRun();
    publisher.publish(run);
    ASSERT_TRUE(readRunState(path).has_value()) << "the first state at once";
    for (int hit = 13; hit <= 40; ++hit) {
        run.hitsDone = hit;
        publisher.publish(run);
    }
    EXPECT_EQ(readRunState(path)->hitsDone, 12) << "not again within the second";
    QDeadlineTimer deadline(5000);
    while (readRunState(path)->hitsDone != 40 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(readRunState(path)->hitsDone, 40) << "the last state, once the second is over";
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files) == QStringList{QStringLiteral("running.json")})
        << "no temporary file left";

    // Ended: written at once.
    run.end = PublishedRun::End{};
    publisher.publishNow(run);
    EXPECT_TRUE(readRunState(path)->end.has_value());

    QStringList told;
    RunStatePublisher nowhere(folder.path() + QStringLiteral("/gone/running.json"));
    nowhere.failed = [&](const QString &reason) { told << reason; };
    nowhere.publishNow(run);
    nowhere.publishNow(run);
    EXPECT_EQ(told.size(), 1) << "told once, and the caller goes on";
}

TEST(RunState, OnlyARunWhoseProcessHoldsTheDataLockWorks)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString data = folder.path();
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/db")));

    // A process that has ended: its pid is gone.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);

    PublishedRun killed = aRun();
    killed.pid = child;
    PublishedRun elsewhere = aRun();
    elsewhere.host = QStringLiteral("another-machine");
    {
        // A copy of this program that is running but holds no lock: a pid
        // used again.
        LockHolder other(data + QStringLiteral("/elsewhere"));
        PublishedRun reused = aRun();
        reused.pid = other.pid();
        EXPECT_EQ(livenessOf(reused, data), RunLiveness::Gone);
    }
    EXPECT_EQ(livenessOf(killed, data), RunLiveness::Gone);
    EXPECT_EQ(livenessOf(elsewhere, data), RunLiveness::Gone);

    LockHolder run(data);
    ASSERT_TRUE(run.holding());
    PublishedRun working = aRun();
    working.pid = run.pid();
    EXPECT_EQ(livenessOf(working, data), RunLiveness::Working);
    EXPECT_EQ(livenessOf(killed, data), RunLiveness::Gone) << "the lock is another process's";
    EXPECT_EQ(livenessOf(elsewhere, data), RunLiveness::Working) << "another machine's run: its lock tells";

    // キャンセル reaches the run's process, as SIGTERM.
    EXPECT_TRUE(askRunToStop(working, data));
    EXPECT_EQ(run.endedBy(5000), SIGTERM);
    EXPECT_EQ(livenessOf(working, data), RunLiveness::Gone);

    SingleInstance window(data, SingleInstance::Lock::Window);
    ASSERT_TRUE(window.claim());
    EXPECT_EQ(livenessOf(working, data), RunLiveness::Gone) << "the window lock is no run's";
}

// A damaged or foreign state, as a fuzzer finds them in a few bytes: no
// value is converted out of its range, no pid names a group or every
// process, and neither this process nor another program's is taken for a
// run or signalled, whoever holds the lock.
TEST(RunState, AHostileStateIsNoRunAndSignalsNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString data = folder.path();
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/db")));
    // Another program that holds the data lock.
    LockHolder stranger(data, "/bin/sleep");
    ASSERT_TRUE(stranger.holding());

    // The state of a working run, and of one that ended, with one field's
    // value replaced.
    const QByteArray working = runStateJson(aRun());
    PublishedRun endedRun = aRun();
    endedRun.end = PublishedRun::End{};
    endedRun.end->lines = QStringList{QStringLiteral("書き込んだ行: 1件")};
    const QByteArray ended = runStateJson(endedRun);
    const auto with = [](const QByteArray &json, const char *key, const QByteArray &value) {
        const QByteArray field = QByteArray("\"") + key + "\": ";
        EXPECT_GE(json.indexOf(field), 0) << key;
        const qsizetype from = json.indexOf(field) + field.size();
        const qsizetype to = json.indexOf('\n', from);
        const bool comma = json.at(to - 1) == ',';
        return QByteArray(json).replace(from, to - from, value + (comma ? "," : ""));
    };
    const struct Case
    {
        const char *name;
        QByteArray bytes;
        bool readable; // well formed: then it is no working run
    } cases[] = {
        {"PidAsReported", R"({"format":1,"pid":1e19})", false},
        {"PidFarBeyond", with(working, "pid", "1e19"), false},
        {"PidBeyondPidT", with(working, "pid", "4294967295"), false},
        {"PidBeyondPidMax", with(working, "pid", QByteArray::number(highestProcessId() + 1)), false},
        {"NegativePid", with(working, "pid", "-1"), false},
        {"PidZero", with(working, "pid", "0"), false},
        {"PidOfInit", with(working, "pid", "1"), false},
        {"PidNotWhole", with(working, "pid", "1234.5"), false},
        {"PidAsText", with(working, "pid", "\"1234\""), false},
        {"PidNaN", with(working, "pid", "NaN"), false},
        {"PidInfinite", with(working, "pid", "1e400"), false},
        {"HugeRows", with(ended, "rows", "1e19"), false},
        {"NegativeRows", with(ended, "rows", "-5"), false},
        {"RowsNaN", with(ended, "rows", "NaN"), false},
        {"ExitCodeBeyondAByte", with(ended, "exitCode", "4294967296"), false},
        {"HitsBeyondAnInt", with(working, "hitCount", "1e10"), false},
        {"MinutesBelowNone", with(working, "minutesLeft", "-2"), false},
        {"HitsMissing", QByteArray(working).replace("\"hitsDone\"", "\"hitsGone\""), false},
        {"LineNotText", QByteArray(ended).replace("\"lines\": [", "\"lines\": [7, "), false},
        {"EndNotAnObject", with(working, "end", "3"), false},
        {"ThisProcess", working, true},
        {"AnotherProgram", with(working, "pid", QByteArray::number(stranger.pid())), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<PublishedRun> state = parseRunState(c.bytes);
        ASSERT_EQ(state.has_value(), c.readable);
        if (!state)
            continue;
        EXPECT_EQ(livenessOf(*state, data), RunLiveness::Gone);
        EXPECT_FALSE(askRunToStop(*state, data));
    }
    EXPECT_FALSE(stranger.endedBy(200)) << "the other program was never signalled";

    // This process holding the lock itself is no run either.
    const QString own = data + QStringLiteral("/own");
    ASSERT_TRUE(QDir().mkpath(own + QStringLiteral("/db")));
    SingleInstance lock(own, SingleInstance::Lock::Data);
    ASSERT_TRUE(lock.claim());
    EXPECT_EQ(livenessOf(*parseRunState(working), own), RunLiveness::Gone);
    EXPECT_FALSE(askRunToStop(*parseRunState(working), own));
}

} // namespace
