// A run of another process, as the window follows it from the state it
// publishes: here this test's own process holds the data lock and writes the
// state, so the window takes it for a working run. (The window beside a real
// monthly run is in tests/batch.)

#include "WindowFixture.h"
#include "platform/SingleInstance.h"
#include "run/RunState.h"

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
        state.pid = QCoreApplication::applicationPid();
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
        ASSERT_TRUE(lock.claim());
    }

    void publish() const { ASSERT_TRUE(writeRunState(runStatePath(folder.path()), state)); }
    bool startUsable() const { return find<QAbstractButton>("btnAction")->isEnabled(); }

    SingleInstance lock{folder.path(), SingleInstance::Lock::Data};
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
    lock.release();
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

} // namespace
