/*
 * Drives the window's monthly section: the box that turns the timer on and off, the folder, and
 * the lines on the next and the last run. A test fills services.state with what the service
 * manager would report, makes the window read it by showing or activating it, lets the answers
 * arrive with settle, and then compares labels, box, settings file and recorded requests. The
 * window's clock is fixed, because the lines depend on the current month and year. State must be
 * set before the window reads it, and settle must run before anything is checked.
 */
#include "WindowFixture.h"

#include "batch/MonthlyFolder.h"
#include "settings/SettingsFile.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <optional>

namespace {

// The clock of every test: Thursday 17 December 2026, 20:00 local time.
const QDateTime Now(QDate(2026, 12, 17), QTime(20, 0));

// Builds a local time with zero seconds, on the same scale as Now.
QDateTime at(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// Sets up a timer that is installed but not enabled, with the clock fixed. The window is not shown
// in SetUp, so a test can still write its settings file and set its hooks before the first
// reading.
class MonthlyTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the lines after it use its window, folder and
        // services.
        WindowFixture::SetUp();
        // The clock belongs to this one window: a test that builds a new TFrmMain has to set it
        // again.
        window->setClock([] { return Now; });
        lists = folder.path() + QStringLiteral("/lists");
        services.state.installed = true;
    }

    // The window shown over a settings file that names the monthly folder,
    // the timer's state read.
    void showWithFolder(const QByteArray &otherLines = QByteArray())
    {
        // otherLines goes in front, so it has to end with a line break and must not leave the
        // [Monthly] header in the middle of a line. The file has to be on disk before the window
        // loads it.
        writeSettings(otherLines + "[Monthly]\r\nFolder=" + lists.toUtf8() + "\r\n");
        showAndLoad();
        settle();
    }

    // Lets the manager and the window answer each other until neither has
    // anything left to say.
    void settle()
    {
        // A failed ASSERT leaves this helper only, not the test that called it, so after a timeout
        // the test goes on and its later checks may fail as well.
        ASSERT_TRUE(waitFor([this] { return services.pending == 0; }));
    }

    // A click near the left end: a box takes clicks on its mark and caption
    // only, not on the empty rest of its width.
    void click(const char *name)
    {
        QWidget *widget = find<QWidget>(name);
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
    }

    // Looked up on every call, because some tests replace the window and a stored pointer would
    // then dangle.
    QCheckBox *box() const { return find<QCheckBox>("chkMonthly"); }
    QString text(const char *label) const { return find<QLabel>(label)->text(); }

    // Path of the monthly folder. SetUp does not create it; tests that need a file there make the
    // folder first.
    QString lists;
};

TEST_F(MonthlyTest, TickingSavesTheFolderFirstThenEnablesTheTimerAndUntickingDisablesIt)
{
    // No folder in the file: the window shows the one the monthly run would
    // take, and ticking writes it down.
    writeSettings("[Config]\r\nName=abc\r\n");
    // Stays empty unless the window asks to enable the timer, so having a value later proves that
    // the request was made.
    std::optional<SettingsValues> whenEnabled;
    // Reads the settings file at the very moment of the request. Checking the file after settle
    // would not show whether the folder was saved before or after enabling.
    services.onSet = [this, &whenEnabled](bool enabled) {
        if (enabled)
            whenEnabled = loadSettingsFile(settingsFile());
    };
    showAndLoad();
    settle();
    ASSERT_TRUE(box()->isEnabled());
    EXPECT_FALSE(box()->isChecked());
    // The expected folder comes from monthlyFolder, given no name, so the test need not spell out
    // a path that depends on the machine.
    const QString shown = monthlyFolder(QString());
    EXPECT_EQ(find<QLabel>("lblMonthlyFolder")->toolTip(), shown);
    EXPECT_EQ(text("lblMonthlyNext"), QStringLiteral("次回: なし"));

    click("chkMonthly");
    settle();
    EXPECT_EQ(services.requests, QList<bool>{true});
    // A timer that catches up a missed night starts its run at once, and
    // that run reads the folder from the file.
    ASSERT_TRUE(whenEnabled.has_value());
    EXPECT_EQ(whenEnabled->monthlyFolder, shown);
    // Saving the folder must leave the other settings in the file as they were.
    EXPECT_EQ(whenEnabled->name, QStringLiteral("abc"));
    EXPECT_TRUE(box()->isChecked());
    EXPECT_TRUE(text("lblMonthlyNote").isEmpty());

    click("chkMonthly");
    settle();
    // The extra parentheses keep the preprocessor from splitting the macro's argument at the comma
    // inside the braces.
    EXPECT_EQ(services.requests, (QList<bool>{true, false}));
    EXPECT_FALSE(box()->isChecked());
    EXPECT_EQ(text("lblMonthlyNext"), QStringLiteral("次回: なし"));

    // Closing the window keeps the folder among the conditions it writes.
    ASSERT_TRUE(window->close());
    EXPECT_EQ(loadSettingsFile(settingsFile())->monthlyFolder, shown);
}

TEST_F(MonthlyTest, WithoutAManagerOrTheTimerOneLineSaysSoAndTheBoxStaysOff)
{
    struct Case
    {
        const char *name;
        ManagerAnswer answer;
        bool installed;
        QString message;
        QString line;
    };
    // Each obstacle has its own line. The bus message of NoUserManager is replaced by a plain
    // sentence, while "Access denied" is passed on after the colon. TimerNotInstalled is the case
    // where the manager answers properly and the timer is still out of reach.
    const Case cases[] = {
        {"NoUserManager", ManagerAnswer::NoManager, true, QStringLiteral("Failed to connect to bus: No medium found"),
         QStringLiteral("この環境ではユーザーの systemd が動いていないため使えません")},
        {"TimerNotInstalled", ManagerAnswer::Answered, false, QString(),
         QStringLiteral("タイマー permore-monthly.timer がインストールされていないため使えません")},
        {"NoAnswer", ManagerAnswer::TimedOut, true, QString(),
         QStringLiteral("systemd が応答しないため、状態を確かめられません")},
        {"ManagerError", ManagerAnswer::Failed, true, QStringLiteral("Access denied"),
         QStringLiteral("systemd から状態を読めません: Access denied")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a default state, so nothing carries over from the case before or from SetUp.
        services.state = UserTimerState();
        services.state.answer = c.answer;
        services.state.installed = c.installed;
        services.state.message = c.message;
        // Whatever else the state holds says nothing about a timer that
        // cannot be reached.
        services.state.enabled = true;
        // A new window for each case, so that no note or box state is left from the last one. It
        // is built before the old window is destroyed, and both refer to the same services object
        // meanwhile.
        window = std::make_unique<TFrmMain>(browser1, browser2, prompts, services, folder.path());
        window->setClock([] { return Now; });
        showWithFolder();

        EXPECT_FALSE(box()->isChecked());
        EXPECT_FALSE(box()->isEnabled());
        EXPECT_EQ(text("lblMonthlyNote"), c.line);
        // With no readable timer there is nothing to say about its runs, so both lines stay empty
        // and the note stands alone.
        EXPECT_TRUE(text("lblMonthlyNext").isEmpty());
        EXPECT_TRUE(text("lblMonthlyLast").isEmpty());
        click("chkMonthly");
        settle();
        // The record is not cleared between cases, so a request slipping through in one case fails
        // the later ones too.
        EXPECT_TRUE(services.requests.isEmpty());
    }
}

TEST_F(MonthlyTest, TheBoxShowsTheTimerAsTheManagerHasItNotAsItWasClicked)
{
    struct Case
    {
        const char *name;
        ManagerAnswer answer;
        QString message;
        QString note;
    };
    // The answers here are to the request to enable, not to the reading of the state. A message is
    // shown after a colon, whatever the answer was; a timeout has none and gets its own wording.
    const Case cases[] = {
        {"Refused", ManagerAnswer::Failed,
         QStringLiteral("Failed to enable unit: Unit file permore-monthly.timer is masked."),
         QStringLiteral("有効にできませんでした: Failed to enable unit: Unit file permore-monthly.timer is masked.")},
        {"NoAnswer", ManagerAnswer::TimedOut, QString(),
         QStringLiteral("有効にできませんでした（systemd が応答しません）")},
        // systemctl ends well, yet the unit stays disabled.
        {"AnsweredButNotDone", ManagerAnswer::Answered,
         QStringLiteral("The unit files have no installation config (WantedBy=, RequiredBy=, Also=,"),
         QStringLiteral("有効にできませんでした: The unit files have no installation config (WantedBy=, RequiredBy=, "
                        "Also=,")},
    };
    showWithFolder();
    // From here a request leaves the timer's state as it was, even when the answer is Answered, so
    // the box may not simply trust the click or the answer.
    services.takesEffect = false;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        services.setAnswer = c.answer;
        services.setMessage = c.message;
        click("chkMonthly");
        settle();
        EXPECT_FALSE(box()->isChecked());
        // The box stays usable after a refusal, and the loop depends on it: the next case clicks
        // the same unticked box, and its note has to replace this one.
        EXPECT_TRUE(box()->isEnabled());
        EXPECT_EQ(text("lblMonthlyNote"), c.note);
    }

    // Enabled from a terminal meanwhile: the window, activated again, finds
    // it so and forgets the refusal.
    services.state.enabled = true;
    services.state.waiting = true;
    // No calendar time is set, so the line gives this single time instead of a span.
    services.state.nextElapse = at(2026, 12, 18, 3, 12);
    QEvent activate(QEvent::WindowActivate);
    // Activation makes the window read the timer's state again. sendEvent does not take ownership,
    // so the same event object can be sent a second time below.
    QApplication::sendEvent(window.get(), &activate);
    settle();
    EXPECT_TRUE(box()->isChecked());
    EXPECT_TRUE(text("lblMonthlyNote").isEmpty());
    EXPECT_EQ(text("lblMonthlyNext"), QStringLiteral("次回: 12 月 18 日（金）3:12 ごろ"));

    // The box has to follow the timer in both directions, also when it is turned off elsewhere.
    services.state.enabled = false;
    QApplication::sendEvent(window.get(), &activate);
    settle();
    EXPECT_FALSE(box()->isChecked());
}

TEST_F(MonthlyTest, ATickWhileTheStateIsReadIsCarriedOutAfterIt)
{
    showWithFolder();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window.get(), &activate);
    // The reading is on its way; the user ticks before it arrives.
    click("chkMonthly");
    settle();
    // Exactly one request: the tick is neither lost nor repeated, and the reading under way, which
    // still says "not enabled", does not undo it.
    EXPECT_EQ(services.requests, QList<bool>{true});
    EXPECT_TRUE(box()->isChecked());
}

TEST_F(MonthlyTest, TheNextRunIsTheSpanTheDelayIsDrawnFromOrNextMonthOnceTheListIsMade)
{
    // calendar is the start of the span and delay its length in seconds; next is the time actually
    // drawn. enabled and waiting are separate, because a timer can be enabled but stopped, or
    // started without being enabled.
    struct Case
    {
        const char *name;
        bool enabled;
        bool waiting;
        QDateTime calendar;
        qint64 delay;
        QDateTime next;
        const char *madeList; // a file in the monthly folder
        QString line;
    };
    // The span is shown when next lies within it: 1:00 plus 4 * 3600 seconds gives 5:00, and 3:12
    // is between them. From 22:00 the same delay ends at 2:00 the next day, which gets its own
    // mark. Without a delay, or with next outside the span, the single time is shown. The year
    // appears when it differs from the clock's. Once December's list is made, the line names
    // January.
    const Case cases[] = {
        {"Off", false, false, QDateTime(), 0, QDateTime(), nullptr, QStringLiteral("次回: なし")},
        {"RandomDelay", true, true, at(2026, 12, 18, 1, 0), 4 * 3600, at(2026, 12, 18, 3, 12), nullptr,
         QStringLiteral("次回: 12 月 18 日（金）1:00〜5:00 の間")},
        {"PastMidnight", true, true, at(2026, 12, 17, 22, 0), 4 * 3600, at(2026, 12, 17, 23, 30), nullptr,
         QStringLiteral("次回: 12 月 17 日（木）22:00〜翌 2:00 の間")},
        {"NextYear", true, true, at(2027, 1, 2, 1, 0), 4 * 3600, at(2027, 1, 2, 2, 32), nullptr,
         QStringLiteral("次回: 2027 年 1 月 2 日（土）1:00〜5:00 の間")},
        {"NoDelay", true, true, at(2026, 12, 18, 1, 0), 0, at(2026, 12, 18, 1, 0), nullptr,
         QStringLiteral("次回: 12 月 18 日（金）1:00 ごろ")},
        // A catch-up after the machine was off elapses outside the span.
        {"OutsideTheSpan", true, true, at(2026, 12, 18, 1, 0), 4 * 3600, at(2026, 12, 17, 20, 1), nullptr,
         QStringLiteral("次回: 12 月 17 日（木）20:01 ごろ")},
        {"TimerStopped", true, false, QDateTime(), 4 * 3600, QDateTime(), nullptr,
         QStringLiteral("次回: 未定（タイマーが止まっています）")},
        // Started by hand without being enabled: the box is off, the timer
        // still elapses tonight.
        {"StartedNotEnabled", false, true, at(2026, 12, 18, 1, 0), 4 * 3600, at(2026, 12, 18, 3, 12), nullptr,
         QStringLiteral("次回: 12 月 18 日（金）1:00〜5:00 の間")},
        {"MonthListMade", true, true, at(2026, 12, 18, 1, 0), 4 * 3600, at(2026, 12, 18, 3, 12),
         "宅建業者一覧_2026-12.csv", QStringLiteral("次回: 今月の一覧は作成済みです。次は 1 月の一覧を作成します")},
        {"UnfinishedListIsNotMade", true, true, at(2026, 12, 18, 1, 0), 4 * 3600, at(2026, 12, 18, 3, 12),
         "宅建業者一覧_2026-12_作成中.csv", QStringLiteral("次回: 12 月 18 日（金）1:00〜5:00 の間")},
        {"LastMonthsListOnly", true, true, at(2026, 12, 18, 1, 0), 4 * 3600, at(2026, 12, 18, 3, 12),
         "宅建業者一覧_2026-11.csv", QStringLiteral("次回: 12 月 18 日（金）1:00〜5:00 の間")},
    };
    showWithFolder();
    QEvent activate(QEvent::WindowActivate);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A list left over from the case before would make this month count as done.
        QDir(lists).removeRecursively();
        if (c.madeList) {
            ASSERT_TRUE(QDir().mkpath(lists));
            QFile made(lists + QLatin1Char('/') + QString::fromUtf8(c.madeList));
            // An empty file is enough: the name decides whether the month's list is made, not the
            // contents.
            ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        }
        services.state.enabled = c.enabled;
        services.state.waiting = c.waiting;
        services.state.calendarElapse = c.calendar;
        services.state.randomizedDelaySecs = c.delay;
        services.state.nextElapse = c.next;
        QApplication::sendEvent(window.get(), &activate);
        settle();
        EXPECT_EQ(text("lblMonthlyNext"), c.line);
    }
}

TEST_F(MonthlyTest, TheLastRunSaysWhenItEndedAndHowInWords)
{
    // lastTrigger matters when run is empty: it separates a timer that has not run at all from one
    // with no run since the manager started.
    struct Case
    {
        const char *name;
        ServiceRun run;
        QDateTime lastTrigger;
        QString line;
    };
    // Builds a finished run from 2:00 to 3:12. end keeps its default, so the code counts as an
    // exit code unless a case changes end afterwards.
    const auto exited = [](int code, const char *result) {
        ServiceRun run;
        run.started = at(2026, 12, 17, 2, 0);
        run.ended = at(2026, 12, 17, 3, 12);
        run.result = QString::fromLatin1(result);
        run.status = code;
        return run;
    };
    // For a killed or dumped run the status holds the signal's number, so 9 here reads as signal 9
    // and not as exit code 9.
    ServiceRun killed = exited(9, "signal");
    killed.end = ServiceRun::End::Killed;
    ServiceRun dumped = exited(11, "core-dump");
    dumped.end = ServiceRun::End::Dumped;
    ServiceRun retried = exited(4, "exit-code");
    retried.restartAt = at(2026, 12, 17, 5, 12);
    ServiceRun running;
    running.started = at(2026, 12, 17, 19, 58);
    running.running = true;
    // Only the end is moved to 2025. The line takes its date from there, and adds the year because
    // the clock stands in 2026.
    ServiceRun lastYear = exited(0, "success");
    lastYear.ended = at(2025, 12, 2, 4, 5);
    const QString ended = QStringLiteral("前回: 12 月 17 日（木）3:12 ");
    // The result is weighed before the exit code: "timeout", "start-limit-hit" and "resources"
    // come with code 0 and still must not read as completed. Codes 2 to 6 have their own
    // sentences, while code 1 is shown as a bare number. A pending restart adds its time, 5:12,
    // after the usual sentence.
    const Case cases[] = {
        {"Completed", exited(0, "success"), QDateTime(),
         ended + QStringLiteral("完了しました（その月の一覧ができています）")},
        {"Usage", exited(2, "exit-code"), QDateTime(),
         ended + QStringLiteral("コマンドラインの誤りで実行できませんでした")},
        {"Files", exited(3, "exit-code"), QDateTime(),
         ended + QStringLiteral("ファイルを読み書きできないか、ペルモアが既に実行中でした")},
        {"SiteUnreachable", exited(4, "exit-code"), QDateTime(),
         ended + QStringLiteral("サイトに接続できず中断しました（続きは次回）")},
        {"Stopped", exited(5, "exit-code"), QDateTime(), ended + QStringLiteral("途中で止められました（続きは次回）")},
        {"SiteChanged", exited(6, "exit-code"), QDateTime(),
         ended + QStringLiteral("サイトの形が変わりました。permore --check-site で確認してください")},
        {"OtherCode", exited(1, "exit-code"), QDateTime(), ended + QStringLiteral("終了コード 1 で終了しました")},
        {"Killed", killed, QDateTime(), ended + QStringLiteral("シグナル 9 で強制終了されました")},
        {"CoreDump", dumped, QDateTime(), ended + QStringLiteral("シグナル 11 で強制終了されました")},
        {"TimedOut", exited(0, "timeout"), QDateTime(), ended + QStringLiteral("時間がかかりすぎたため止められました")},
        {"StartLimit", exited(0, "start-limit-hit"), QDateTime(),
         ended + QStringLiteral("起動が多すぎるため実行されませんでした")},
        {"NoResources", exited(0, "resources"), QDateTime(),
         ended + QStringLiteral("実行できませんでした（resources）")},
        {"RestartPending", retried, QDateTime(),
         ended
             + QStringLiteral("サイトに接続できず中断しました（続きは次回）。12 月 17 日（木）5:12 ごろ再実行します")},
        {"Running", running, QDateTime(), QStringLiteral("前回: 12 月 17 日（木）19:58 に開始、実行中です")},
        {"LastYear", lastYear, QDateTime(),
         QStringLiteral("前回: 2025 年 12 月 2 日（火）4:05 完了しました（その月の一覧ができています）")},
        {"NeverRan", ServiceRun(), QDateTime(), QStringLiteral("前回: まだ実行されていません")},
        // The manager has restarted since; the timer's stamp is from an
        // earlier session, a run's or the timer's own first start.
        {"NothingSinceTheManagerStarted", ServiceRun(), at(2026, 12, 2, 1, 47),
         QStringLiteral("前回: 今回のログイン以降、実行されていません")},
    };
    showWithFolder();
    QEvent activate(QEvent::WindowActivate);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        services.state.lastRun = c.run;
        services.state.lastTrigger = c.lastTrigger;
        QApplication::sendEvent(window.get(), &activate);
        settle();
        EXPECT_EQ(text("lblMonthlyLast"), c.line);
    }
}

// The month's list is finished, but not the workbook the timer's run asks
// for: the last run's line says so, and that the next run makes it, which
// the next line then shows.
TEST_F(MonthlyTest, AMonthListWithoutItsWorkbookIsNotDone)
{
    // owed says whether the month still needs a run: the workbook is chosen in the settings and
    // its file is not there.
    const struct Case
    {
        const char *name;
        QByteArray settings;
        bool workbookMade;
        bool owed;
    } cases[] = {
        {"WorkbookMissing", "[Output]\r\nWorkbook=1\r\n", false, true},
        {"WorkbookMade", "[Output]\r\nWorkbook=1\r\n", true, false},
        {"WorkbookNotChosen", "", false, false},
    };
    // The finished list stays in place for all the cases; what varies is the setting and the
    // workbook file.
    ASSERT_TRUE(QDir().mkpath(lists));
    const QString list = lists + QStringLiteral("/宅建業者一覧_2026-12.csv");
    QFile made(list);
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();
    services.state.enabled = true;
    services.state.waiting = true;
    services.state.nextElapse = at(2026, 12, 18, 3, 12);
    ServiceRun failed;
    failed.started = at(2026, 12, 17, 2, 0);
    failed.ended = at(2026, 12, 17, 3, 12);
    failed.result = QStringLiteral("exit-code");
    failed.status = 3;
    services.state.lastRun = failed;
    const QString last = QStringLiteral(
        "前回: 12 月 17 日（木）3:12 ファイルを読み書きできないか、ペルモアが既に実行中でした");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the workbook of an earlier case. The result is ignored, since there is often
        // nothing to remove.
        QFile::remove(lists + QStringLiteral("/宅建業者一覧_2026-12.xlsx"));
        if (c.workbookMade) {
            QFile workbook(lists + QStringLiteral("/宅建業者一覧_2026-12.xlsx"));
            ASSERT_TRUE(workbook.open(QIODevice::WriteOnly));
        }
        // The settings differ from case to case, so each one gets a window that has not loaded any
        // yet.
        window = std::make_unique<TFrmMain>(browser1, browser2, prompts, services, folder.path());
        window->setClock([] { return Now; });
        showWithFolder(c.settings);
        // The added sentence and the next line have to agree: when the workbook is owed, the run
        // on 18 December is announced; otherwise the failed run gets no addition and the next list
        // is January's.
        EXPECT_EQ(
            text("lblMonthlyLast"),
            c.owed ? last
                    + QStringLiteral("。今月の一覧はできていますが、Excel ブックがありません。次回の実行で作成します")
                   : last);
        EXPECT_EQ(text("lblMonthlyNext"),
                  c.owed ? QStringLiteral("次回: 12 月 18 日（金）3:12 ごろ")
                         : QStringLiteral("次回: 今月の一覧は作成済みです。次は 1 月の一覧を作成します"));
    }
}

TEST_F(MonthlyTest, AChosenFolderIsSavedAtOnceAndShownOnlyOnceSaved)
{
    showWithFolder("[Config]\r\nName=abc\r\n");
    const QString chosen = folder.path() + QStringLiteral("/other/folder");
    ASSERT_TRUE(QDir().mkpath(chosen));
    // This month's list is already in the chosen folder.
    QFile made(chosen + QStringLiteral("/宅建業者一覧_2026-12.csv"));
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    services.state.enabled = true;
    services.state.waiting = true;
    services.state.nextElapse = at(2026, 12, 18, 3, 12);

    // Two answers for two clicks: the empty name is a cancelled dialog, the second a folder with a
    // trailing slash, which must be gone from the path that is shown and saved.
    prompts.folderNames << QString() << chosen + QLatin1Char('/');
    click("btnMonthlyFolder");
    settle();
    // The dialog opens at the folder in use, and cancelling it changes nothing.
    EXPECT_EQ(prompts.proposedFolders, QStringList{lists});
    EXPECT_EQ(find<QLabel>("lblMonthlyFolder")->toolTip(), lists);

    click("btnMonthlyFolder");
    settle();
    EXPECT_EQ(find<QLabel>("lblMonthlyFolder")->toolTip(), chosen);
    EXPECT_TRUE(readSettings().contains("[Config]\r\nName=abc\r\n"));
    EXPECT_EQ(loadSettingsFile(settingsFile())->monthlyFolder, chosen);
    // No activation is sent after the choice: choosing a folder must itself bring this line up to
    // date with the list already in the new folder.
    EXPECT_EQ(text("lblMonthlyNext"), QStringLiteral("次回: 今月の一覧は作成済みです。次は 1 月の一覧を作成します"));

    // Without the db folder nothing can be saved: the folder shown stays the
    // one the monthly run will use, and the box is not turned on.
    QFile::remove(settingsFile());
    // rmdir removes empty folders only, which is why the settings file goes first.
    ASSERT_TRUE(QDir(folder.path()).rmdir(QStringLiteral("db")));
    prompts.folderNames << lists;
    click("btnMonthlyFolder");
    settle();
    EXPECT_EQ(find<QLabel>("lblMonthlyFolder")->toolTip(), chosen);
    EXPECT_EQ(text("lblMonthlyNote"), QStringLiteral("保存先を設定ファイル（db/prm.ini）に書けませんでした"));
    // With the timer still enabled, the click below would ask to turn it off. The state is set to
    // off and read again, so that the click is a request to enable.
    services.state.enabled = false;
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window.get(), &activate);
    settle();
    click("chkMonthly");
    settle();
    // Enabling is not even asked for: the monthly run reads its folder from the file, which could
    // not be written.
    EXPECT_TRUE(services.requests.isEmpty());
    EXPECT_FALSE(box()->isChecked());
    EXPECT_EQ(text("lblMonthlyNote"),
              QStringLiteral("保存先を設定ファイル（db/prm.ini）に書けないため、有効にできません"));
}

} // namespace
