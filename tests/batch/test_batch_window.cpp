// The window and a monthly run in processes of their own, on one data folder:
// the real window (its browsers scripted: an idle window never uses them)
// beside `permore --batch --monthly` as a child process on the local copy of
// the site.

#include "BatchProcess.h"
#include "FakePrompts.h"
#include "ScriptedBrowser.h"
#include "ScriptedServiceManager.h"
#include "platform/Prompts.h"
#include "run/RunState.h"
#include "shell/uniZizoro.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include <csignal>
#include <functional>
#include <memory>

namespace {

class WindowBesideRun : public BatchProcess
{
protected:
    void SetUp() override
    {
        BatchProcess::SetUp();
        monthly = path(QStringLiteral("monthly"));
        ASSERT_TRUE(QDir().mkpath(monthly));
        // The window last used 愛知県; the monthly run reads the same file.
        QByteArray area(47, '0');
        area[23 - 1] = '1';
        QFile settings(path(QStringLiteral("app/db/prm.ini")));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[Config]\r\nArea=" + area + "\r\n[Monthly]\r\nFolder=" + monthly.toUtf8() + "\r\n");
        settings.close();
        services.state.installed = true;
    }

    void TearDown() override
    {
        window.reset();
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished();
        }
    }

    // The window on the child's data folder, shown and its settings read.
    void openWindow()
    {
        window = std::make_unique<TFrmMain>(browser1, browser2, prompts, services, path(QStringLiteral("app")));
        window->show();
        ASSERT_TRUE(waitFor([this] { return !label("lblMonthlyNext")->text().isEmpty(); }, 10000));
    }

    QLabel *label(const char *name) const { return window->findChild<QLabel *>(QLatin1String(name)); }
    QAbstractButton *button(const char *name) const
    {
        return window->findChild<QAbstractButton *>(QLatin1String(name));
    }
    QProgressBar *bar() const { return window->findChild<QProgressBar *>(QStringLiteral("prgBar")); }

    static bool waitFor(const std::function<bool()> &done, int timeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!done() && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    // The window is idle: Start usable, nothing on the run's lines.
    void expectIdle() const
    {
        EXPECT_TRUE(button("btnAction")->isEnabled());
        EXPECT_FALSE(button("btnCancel")->isEnabled());
        EXPECT_TRUE(label("lblRunNote")->text().isEmpty()) << label("lblRunNote")->text().toStdString();
        EXPECT_TRUE(label("lblStatus")->text().trimmed().isEmpty()) << label("lblStatus")->text().toStdString();
    }

    QString working() const
    {
        QString name = monthFile(monthly, 0);
        return name.replace(QStringLiteral(".csv"), QStringLiteral("_作成中.csv"));
    }

    QString monthly;
    ScriptedBrowser browser1;
    ScriptedBrowser browser2;
    FakePrompts prompts;
    ScriptedServiceManager services;
    std::unique_ptr<TFrmMain> window;
    QProcess child;
};

// The window left open all night: the timer's run makes the month's list
// beside it, and the window is as usable afterwards.
TEST_F(WindowBesideRun, AnIdleWindowKeepsNoMonthlyRunOut)
{
    site->setPageDelayMs(10);
    openWindow();
    expectIdle();

    start(child, {QStringLiteral("--monthly"), monthly});
    // The window's regular look finds the run that started after it.
    EXPECT_TRUE(waitFor([this] { return !button("btnAction")->isEnabled(); }, 60000));
    EXPECT_TRUE(label("lblRunNote")->text().contains(QStringLiteral("毎月の一覧を作成中です")))
        << label("lblRunNote")->text().toStdString();
    // The user looks elsewhere while the run ends.
    window->showMinimized();
    EXPECT_TRUE(waitFor([this] { return child.state() == QProcess::NotRunning; }, 240000));
    const Outcome outcome = outcomeOf(child);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    const int hits = int(site->data().hitsIn(QStringLiteral("23")).size());
    ASSERT_GT(hits, 0);
    EXPECT_EQ(rowsIn(monthFile(monthly, 0)), hits) << "the complete list";

    // Its end, as the window's own: the rows and 未取得, and no offer to open
    // a file the user did not watch being made.
    ASSERT_TRUE(waitFor([this] { return !prompts.shown.isEmpty(); }, 10000));
    const FakePrompts::Shown end = prompts.shown.last();
    EXPECT_TRUE(end.text.contains(QStringLiteral("書き込んだ行: %1件").arg(hits))) << end.text.toStdString();
    EXPECT_TRUE(end.text.contains(QStringLiteral("未取得: 0件")));
    EXPECT_FALSE(end.text.contains(QStringLiteral("開きますか")));
    EXPECT_EQ(end.flags, MessageFlags::Information);
    EXPECT_TRUE(prompts.opened.isEmpty());
    expectIdle();
    // The monthly lines read again: this month's list is made.
    EXPECT_TRUE(waitFor([this] { return !label("lblMonthlyNext")->text().contains(QStringLiteral("作成中")); }, 10000));
}

// A monthly run, then the window opened partway: it follows the run, and
// its キャンセル stops the run with its place kept; the next start goes on to
// the file of a run that never stopped.
TEST_F(WindowBesideRun, TheWindowOpenedPartwayFollowsTheRunAndItsCancelKeepsThePlace)
{
    site->setPageDelayMs(20);
    const Outcome whole = run({QStringLiteral("--prefectures"), QStringLiteral("23"), QStringLiteral("--output"),
                               path(QStringLiteral("whole.csv"))});
    ASSERT_EQ(whole.exitCode, 0) << whole.err.toStdString();

    start(child, {QStringLiteral("--monthly"), monthly});
    ASSERT_TRUE(waitFor([this] { return rowsIn(working()) >= 3; }, 120000));
    openWindow();

    // Found working at the start: its line, its bar, the monthly group.
    EXPECT_FALSE(button("btnAction")->isEnabled());
    EXPECT_TRUE(button("btnCancel")->isEnabled());
    EXPECT_FALSE(label("lblRunNote")->text().isEmpty());
    EXPECT_TRUE(label("lblMonthlyNext")->text().contains(QStringLiteral("今月の一覧を作成中です")))
        << label("lblMonthlyNext")->text().toStdString();
    EXPECT_TRUE(waitFor([this] { return label("lblStatus")->text().contains(QStringLiteral("愛知県")); }, 5000))
        << label("lblStatus")->text().toStdString();
    EXPECT_EQ(bar()->maximum(), 1);
    // The line follows the hits, at least once a second.
    const QString before = label("lblStatus")->text();
    EXPECT_TRUE(waitFor([&] { return label("lblStatus")->text() != before; }, 3000));

    // Start refused while it works, even if pressed.
    QTest::mouseClick(button("btnAction"), Qt::LeftButton);
    EXPECT_TRUE(prompts.shown.isEmpty());

    prompts.answers.enqueue(MessageAnswer::Yes);
    QTest::mouseClick(button("btnCancel"), Qt::LeftButton);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().flags, MessageFlags::Confirmation);
    ASSERT_TRUE(waitFor([this] { return child.state() == QProcess::NotRunning; }, 60000));
    const Outcome stopped = outcomeOf(child);
    EXPECT_EQ(stopped.status, QProcess::NormalExit);
    EXPECT_EQ(stopped.exitCode, 5) << stopped.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("app/db/resume.json")))) << "its place kept";
    // A run stopped shows no end, as the window's own キャンセル.
    EXPECT_TRUE(waitFor([this] { return button("btnAction")->isEnabled(); }, 5000));
    EXPECT_EQ(prompts.shown.size(), 1);
    expectIdle();

    // The next start goes on from the place, the window open beside it.
    const Outcome resumed = run({QStringLiteral("--monthly"), monthly});
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err.toStdString();
    EXPECT_TRUE(resumed.err.contains(QStringLiteral("続きから再開します"))) << resumed.err.toStdString();
    EXPECT_TRUE(bytesOf(monthFile(monthly, 0)) == bytesOf(path(QStringLiteral("whole.csv"))))
        << "the file of a run that never stopped";
}

// A run killed outright leaves its state behind: the window shows nothing
// working, nor for a state it cannot read or of another version; and closing
// a window that shows a run leaves the run untouched.
TEST_F(WindowBesideRun, AStaleOrUnreadableStateIsNeverShownAsWorking)
{
    site->setPageDelayMs(20);
    start(child, {QStringLiteral("--monthly"), monthly});
    const QString state = runStatePath(path(QStringLiteral("app")));
    ASSERT_TRUE(waitFor([&] { return rowsIn(working()) >= 2 && readRunState(state).has_value(); }, 120000));

    // Closing the window that shows the run: the run goes on.
    openWindow();
    EXPECT_FALSE(button("btnAction")->isEnabled());
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(prompts.shown.isEmpty()) << "no question for a run that is not the window's";
    window.reset();
    const int rowsThen = rowsIn(working());
    EXPECT_TRUE(waitFor([&] { return rowsIn(working()) > rowsThen; }, 30000)) << "the run goes on";
    EXPECT_EQ(child.state(), QProcess::Running);

    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(20000));
    const std::optional<PublishedRun> left = readRunState(state);
    ASSERT_TRUE(left.has_value());
    EXPECT_FALSE(left->end.has_value()) << "the killed run's state stays as it was";

    const struct Case
    {
        const char *name;
        QByteArray bytes; // empty: the killed run's state as it is
    } cases[] = {
        {"KilledRunsState", {}},
        {"NotWhole", runStateJson(*left).left(40)},
        {"AnotherVersion", runStateJson(*left).replace("\"format\": 1", "\"format\": 2")},
        {"NotJson", QByteArray("\xff\xfe garbage")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.bytes.isEmpty()) {
            QFile file(state);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        openWindow();
        // Two looks of an idle window.
        QTest::qWait(TFrmMain::WatchIdleMs * 2);
        expectIdle();
        window.reset();
    }
}

} // namespace
