// A run of another process, as the window follows it from the state it
// publishes: here a copy of this test's own process holds the data lock and
// the test writes the state for it, so the window takes it for a working run.
// (The window beside a real monthly run is in tests/batch.)

#include "WindowFixture.h"
#include "platform/SingleInstance.h"
#include "run/RunState.h"
#include "support/LockHolder.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

namespace {

class BackgroundRunTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        services.state.installed = true;
        run.emplace(folder.path());
        ASSERT_TRUE(run->holding());
        state.pid = run->pid();
        state.host = thisHost();
        state.kind = QStringLiteral("monthly");
        state.started = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
        state.prefecture = QStringLiteral("愛知県");
        state.hitsDone = 3;
        state.hitCount = 10;
        state.status = QStringLiteral("愛知県 宅建業者情報 : 3/10件 取得中... 残り約2分");
        state.progressMax = 2;
        state.progressPosition = 1;
        state.outputPath = folder.path() + QStringLiteral("/宅建業者一覧_2027-03.csv");
    }

    void publish() const { ASSERT_TRUE(writeRunState(runStatePath(folder.path()), state)); }
    bool startUsable() const { return find<QAbstractButton>("btnAction")->isEnabled(); }

    // The run's process.
    std::optional<LockHolder> run;
    PublishedRun state;
};

TEST_F(BackgroundRunTest, ItsProgressIsFollowedAndItsEndShownAsTheWindowsOwnToAUserWhoWatched)
{
    publish();
    showAndLoad();
    ASSERT_TRUE(waitFor([this] { return !startUsable(); }));
    EXPECT_EQ(find<QLabel>("lblStatus")->text(), state.status);
    EXPECT_EQ(find<QProgressBar>("prgBar")->maximum(), 2);
    EXPECT_EQ(find<QProgressBar>("prgBar")->value(), 1);
    EXPECT_TRUE(find<QLabel>("lblRunNote")->text().startsWith(QStringLiteral("取得開始は使えません：毎月の一覧")));
    EXPECT_TRUE(waitFor([this] {
        return find<QLabel>("lblMonthlyNext")->text()
            == QStringLiteral("今月の一覧を作成中です: 宅建業者一覧_2027-03.csv");
    })) << find<QLabel>("lblMonthlyNext")->text().toStdString();

    // A wait of the run shows as the run shows it.
    state.status = QStringLiteral("サイトが混み合っています。30秒後に再試行します (1/5)");
    publish();
    EXPECT_TRUE(waitFor([this] { return find<QLabel>("lblStatus")->text() == state.status; }));

    // キャンセル asks first; No leaves the run alone.
    prompts.answers.enqueue(MessageAnswer::No);
    QTest::mouseClick(find<QAbstractButton>("btnCancel"), Qt::LeftButton);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().title, QStringLiteral("終了確認"));
    EXPECT_TRUE(find<QAbstractButton>("btnCancel")->isEnabled());
    EXPECT_FALSE(run->endedBy(0));

    // The end, the user watching: the rows, 未取得, and the offer to open.
    QFile output(state.outputPath);
    ASSERT_TRUE(output.open(QIODevice::WriteOnly));
    output.close();
    state.end = PublishedRun::End{QStringLiteral("completed"),
                                  0,
                                  10,
                                  0,
                                  QString(),
                                  {QStringLiteral("書き込んだ行: 10件"), QStringLiteral("未取得: 0件")}};
    publish();
    run.reset();
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    prompts.answers.enqueue(MessageAnswer::Yes);
    ASSERT_TRUE(waitFor([this] { return prompts.shown.size() == 2; }));
    EXPECT_TRUE(prompts.shown.last().text.contains(QStringLiteral("書き込んだ行: 10件")));
    EXPECT_EQ(prompts.shown.last().flags, MessageFlags::ClosingQuestion);
    EXPECT_EQ(prompts.opened, QStringList{state.outputPath});
    EXPECT_TRUE(startUsable());
    EXPECT_TRUE(find<QLabel>("lblRunNote")->text().isEmpty());

    // Looked at again, an end already shown is not shown twice.
    QTest::qWait(TFrmMain::WatchIdleMs + 500);
    EXPECT_EQ(prompts.shown.size(), 2);
}

// A run that cannot write its state (a full disk) is still shown, and the
// user is told that its progress stands still.
TEST_F(BackgroundRunTest, AStateThatStandsStillIsSaidToBeSo)
{
    publish();
    QFile file(runStatePath(folder.path()));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime));
    file.close();
    showAndLoad();
    ASSERT_TRUE(waitFor([this] { return !startUsable(); }));
    EXPECT_TRUE(find<QLabel>("lblRunNote")->text().contains(QStringLiteral("更新されていません")))
        << find<QLabel>("lblRunNote")->text().toStdString();
}

// キャンセル, confirmed, asks the run's process to stop as SIGTERM does.
TEST_F(BackgroundRunTest, CancelAsksTheRunsProcessToStop)
{
    publish();
    showAndLoad();
    ASSERT_TRUE(waitFor([this] { return !startUsable(); }));
    prompts.answers.enqueue(MessageAnswer::Yes);
    QTest::mouseClick(find<QAbstractButton>("btnCancel"), Qt::LeftButton);
    EXPECT_EQ(run->endedBy(5000), SIGTERM);
    EXPECT_FALSE(find<QAbstractButton>("btnCancel")->isEnabled());
}

// A damaged or foreign db/running.json shows nothing, and キャンセル has
// nothing to signal: not a pid beyond its type that would become -1, not
// this window's own process, not another program that holds the lock.
TEST_F(BackgroundRunTest, AHostileStateShowsNoRunAndSignalsNothing)
{
    run.reset();
    LockHolder stranger(folder.path(), "/bin/sleep");
    ASSERT_TRUE(stranger.holding());
    const QByteArray json = runStateJson(state);
    const QByteArray pid = "\"pid\": " + QByteArray::number(state.pid);
    const struct Case
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"PidBecomingMinusOne", QByteArray(json).replace(pid, "\"pid\": 4294967295")},
        {"NegativePid", QByteArray(json).replace(pid, "\"pid\": -1")},
        {"PidAsReported", R"({"format":1,"pid":1e19})"},
        {"ThisWindow",
         QByteArray(json).replace(pid, "\"pid\": " + QByteArray::number(QCoreApplication::applicationPid()))},
        {"AnotherProgram", QByteArray(json).replace(pid, "\"pid\": " + QByteArray::number(stranger.pid()))},
    };
    showAndLoad();
    // The window with no state at all.
    const QString idle = find<QLabel>("lblStatus")->text();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(runStatePath(folder.path()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        // Looked at as often as it takes a lock left behind to be told.
        for (int look = 0; look < 3; ++look)
            window->watchRuns();
        QApplication::processEvents();
        EXPECT_TRUE(startUsable());
        EXPECT_FALSE(find<QAbstractButton>("btnCancel")->isEnabled());
        EXPECT_EQ(find<QLabel>("lblStatus")->text(), idle);
        EXPECT_TRUE(find<QLabel>("lblRunNote")->text().isEmpty()) << find<QLabel>("lblRunNote")->text().toStdString();
        QTest::mouseClick(find<QAbstractButton>("btnCancel"), Qt::LeftButton);
        EXPECT_TRUE(prompts.shown.isEmpty());
    }
    EXPECT_FALSE(stranger.endedBy(0)) << "the other program was never signalled";
}

} // namespace
