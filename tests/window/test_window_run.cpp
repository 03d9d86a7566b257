/*
 * Checks the window from the side of a run: the conditions and output choices it hands over, the
 * locking of inputs while a run is on, the progress bar and status line, the two buttons that
 * reach the run, and closing. No real crawl takes place; a test locks the inputs itself and, where
 * needed, writes the run's state through window->harvest().run(). Prompts are recorded and the
 * browsers count their stops, so a test can tell whether a close was refused or went through.
 */
#include "WindowFixture.h"

#include "platform/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using RunViewTest = WindowFixture;

// Object names of the widgets that lockInputs() must disable, labels included. btnCancel is left
// out because it works the other way round: enabled while locked, disabled after release. A new
// input that has to be locked during a run belongs in this list.
const QStringList LockedInputs = {
    QStringLiteral("edtName"),     QStringLiteral("edtNum1"),         QStringLiteral("edtNum2"),
    QStringLiteral("edtCount"),    QStringLiteral("rdName1"),         QStringLiteral("rdName2"),
    QStringLiteral("cmbLic"),      QStringLiteral("cmbSort"),         QStringLiteral("chkArea"),
    QStringLiteral("chkCount"),    QStringLiteral("clstArea"),        QStringLiteral("lblName"),
    QStringLiteral("lblLic"),      QStringLiteral("lblLic1"),         QStringLiteral("lblLic2"),
    QStringLiteral("lblNum1"),     QStringLiteral("lblNum2"),         QStringLiteral("lblSort"),
    QStringLiteral("lblPos"),      QStringLiteral("lblCount"),        QStringLiteral("chkUpdate"),
    QStringLiteral("lblPrevious"), QStringLiteral("btnPrevious"),     QStringLiteral("chkFetchAll"),
    QStringLiteral("chkGaiji"),    QStringLiteral("chkExtraColumns"), QStringLiteral("chkWorkbook"),
    QStringLiteral("btnAction"),   QStringLiteral("btnClear"),
};

TEST_F(RunViewTest, ConditionsAreReadFromTheControls)
{
    find<QLineEdit>("edtName")->setText(QStringLiteral("テスト"));
    find<QRadioButton>("rdName2")->setChecked(true);
    find<QComboBox>("cmbLic")->setCurrentIndex(15);
    find<QLineEdit>("edtNum1")->setText(QStringLiteral("1"));
    find<QLineEdit>("edtNum2")->setText(QStringLiteral("99"));
    find<QComboBox>("cmbSort")->setCurrentIndex(3);
    find<QCheckBox>("chkCount")->setChecked(true);
    // Leading zeros must survive, which shows that the count is passed on as typed text and not as
    // a number.
    window->setCountText(QStringLiteral("007"));
    find<QListWidget>("clstArea")->item(46)->setCheckState(Qt::Checked);

    const SearchConditions conditions = window->conditions();
    EXPECT_EQ(conditions.name, QStringLiteral("テスト"));
    EXPECT_TRUE(conditions.kana);
    EXPECT_EQ(conditions.licenseIndex, 15);
    // The index is a position in the combo box, not the number in the item's text: position 15
    // holds the item numbered 13.
    EXPECT_EQ(conditions.licenseItemText, QStringLiteral("13 東京都"));
    EXPECT_EQ(conditions.numberFrom, QStringLiteral("1"));
    EXPECT_EQ(conditions.numberTo, QStringLiteral("99"));
    EXPECT_EQ(conditions.sortIndex, 3);
    EXPECT_TRUE(conditions.countTicked);
    EXPECT_EQ(conditions.countText, QStringLiteral("007"));
    ASSERT_EQ(conditions.areaTicked.size(), 47);
    // The first tick found is in the last row, 46, so no other row can be ticked.
    EXPECT_EQ(conditions.areaTicked.indexOf(true), 46);
    EXPECT_EQ(window->areaItemText(46), QStringLiteral("沖縄県"));
}

TEST_F(RunViewTest, OutputChoicesGoIntoTheControlsAndComeBack)
{
    // The choices differ from their defaults (only gaijiToCharacters is on by default), so one
    // that setOutputChoices() failed to pass on would show up below.
    OutputChoices choices;
    choices.refresh = true;
    choices.previousPath = QStringLiteral("/data/前回.csv");
    choices.fetchAll = true;
    choices.gaijiToCharacters = false;
    choices.extraColumns = true;
    choices.workbook = true;
    window->setOutputChoices(choices);
    EXPECT_TRUE(find<QCheckBox>("chkUpdate")->isChecked());
    EXPECT_TRUE(find<QWidget>("btnPrevious")->isEnabled());
    // This path is short enough to be shown whole; a longer one would be shortened in the label.
    EXPECT_EQ(find<QLabel>("lblPrevious")->text(), choices.previousPath);
    EXPECT_TRUE(find<QCheckBox>("chkFetchAll")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("chkGaiji")->isChecked());
    EXPECT_TRUE(find<QCheckBox>("chkExtraColumns")->isChecked());
    EXPECT_TRUE(find<QCheckBox>("chkWorkbook")->isChecked());

    const OutputChoices back = window->outputChoices();
    EXPECT_EQ(back.refresh, choices.refresh);
    EXPECT_EQ(back.previousPath, choices.previousPath);
    EXPECT_EQ(back.fetchAll, choices.fetchAll);
    EXPECT_EQ(back.gaijiToCharacters, choices.gaijiToCharacters);
    EXPECT_EQ(back.extraColumns, choices.extraColumns);
    EXPECT_EQ(back.workbook, choices.workbook);
}

TEST_F(RunViewTest, LockingAndReleasingTheInputs)
{
    window->show();
    // Both boxes are ticked before locking because releaseInputs() enables the count field and the
    // previous file's controls only if their box is ticked. Without this, the check of the whole
    // list after release would fail.
    find<QCheckBox>("chkCount")->setChecked(true);
    find<QCheckBox>("chkUpdate")->setChecked(true);
    window->lockInputs();
    for (const QString &name : LockedInputs)
        EXPECT_FALSE(find<QWidget>(name.toLatin1().constData())->isEnabled()) << name.toStdString();
    EXPECT_TRUE(find<QPushButton>("btnCancel")->isEnabled());
    // Locking disables the other inputs, so the focus moves to the one button that still works.
    EXPECT_EQ(window->focusWidget(), find<QWidget>("btnCancel"));

    // Choices put back during the run leave the inputs locked.
    OutputChoices choices;
    // With refresh on, setOutputChoices() normally enables the previous file's controls; the lock
    // has to win over that.
    choices.refresh = true;
    window->setOutputChoices(choices);
    for (const char *name : {"chkUpdate", "lblPrevious", "btnPrevious", "chkFetchAll", "chkGaiji"})
        EXPECT_FALSE(find<QWidget>(name)->isEnabled()) << name;

    // The count field, the previous file and their labels follow their
    // ticked boxes again.
    window->releaseInputs();
    for (const QString &name : LockedInputs)
        EXPECT_TRUE(find<QWidget>(name.toLatin1().constData())->isEnabled()) << name.toStdString();
    EXPECT_FALSE(find<QPushButton>("btnCancel")->isEnabled());

    // With the update box unticked, what belongs to it stays greyed.
    find<QCheckBox>("chkUpdate")->setChecked(false);
    // A full lock and release must not enable more than the boxes allow.
    window->lockInputs();
    window->releaseInputs();
    EXPECT_TRUE(find<QWidget>("chkUpdate")->isEnabled());
    for (const char *name : {"lblPrevious", "btnPrevious", "chkFetchAll"})
        EXPECT_FALSE(find<QWidget>(name)->isEnabled()) << name;
}

TEST_F(RunViewTest, ProgressBarHoldsWithinItsRange)
{
    window->setProgressMax(3);
    window->setProgressPosition(0);
    // Four steps on a range of 3: the position goes 1, 2, 3 and then stays at 3.
    for (int step = 0; step < 4; ++step)
        window->stepProgress();
    EXPECT_EQ(window->progressPosition(), 3);
    // QProgressBar ignores a value outside its range, which would leave the bar at 3. Reading 0
    // shows that the window brings the value into range first.
    window->setProgressPosition(-1);
    EXPECT_EQ(window->progressPosition(), 0);
    window->setProgressPosition(window->progressMax());
    EXPECT_EQ(find<QProgressBar>("prgBar")->value(), 3);
}

TEST_F(RunViewTest, StatusLineShowsTheTextAtOnce)
{
    window->show();
    window->setStatus(QStringLiteral("東京都 : 3 / 120 件"));
    EXPECT_EQ(find<QLabel>("lblStatus")->text(), QStringLiteral("東京都 : 3 / 120 件"));
}

TEST_F(RunViewTest, ButtonsReachTheRun)
{
    // No prefecture is ticked, so the run refuses to start and says why. That message proves the
    // click got through.
    QTest::mouseClick(find<QPushButton>("btnAction"), Qt::LeftButton);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.at(0).text, QStringLiteral("都道府県は１つ以上を選択してください。"));

    // Cancel is disabled while idle, and a click would have no effect until the inputs are locked.
    window->lockInputs();
    QTest::mouseClick(find<QPushButton>("btnCancel"), Qt::LeftButton);
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(prompts.shown.at(1).title, QStringLiteral("終了確認"));
}

// An idle window closes without a question, yet still goes through the full shutdown: both
// browsers are stopped once and the settings are written.
TEST_F(RunViewTest, ClosingIdleAsksNothing)
{
    window->show();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_EQ(window->harvest().run().crawlState, CrawlState::Stopped);
    EXPECT_EQ(browser1.stops, 1);
    EXPECT_EQ(browser2.stops, 1);
    EXPECT_FALSE(readSettings().isEmpty());
}

TEST_F(RunViewTest, ClosingDuringARunAsksAndNoKeepsTheRunGoing)
{
    window->show();
    // Stays valid after close(), since closing only hides the window and the fixture still owns
    // it.
    HarvestRun &run = window->harvest().run();
    run.crawlState = CrawlState::ResultPage;
    // One area left to do, so that the queue's clearing on close can be seen.
    run.place.areaQueue = QStringList{QStringLiteral("12")};
    window->lockInputs();

    prompts.answers.enqueue(MessageAnswer::No);
    // close() returns false when the window refuses the close event. Answering No must leave no
    // trace: no stop code, no stopped browser, no settings file.
    EXPECT_FALSE(window->close());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.at(0).text, QStringLiteral("取得処理の実行中ですが終了しますか？"));
    EXPECT_EQ(prompts.shown.at(0).title, QStringLiteral("終了確認"));
    EXPECT_EQ(prompts.shown.at(0).flags, MessageFlags::Confirmation);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(run.stopCode, StopCode::None);
    EXPECT_EQ(run.crawlState, CrawlState::ResultPage);
    EXPECT_EQ(browser1.stops, 0);
    EXPECT_TRUE(readSettings().isEmpty());

    // The refused close did not settle the matter for later; the second one asks again and needs
    // its own answer.
    prompts.answers.enqueue(MessageAnswer::Yes);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(run.stopCode, StopCode::WindowClosing);
    EXPECT_EQ(run.crawlState, CrawlState::Stopped);
    // Still one stop in total, because the refused close stopped nothing.
    EXPECT_EQ(browser1.stops, 1);
    EXPECT_EQ(browser2.stops, 1);
    EXPECT_TRUE(run.place.areaQueue.isEmpty());
    EXPECT_FALSE(readSettings().isEmpty());
}

} // namespace
