/*
 * Drives the main window's controls as a user would and checks how they act on one another: the
 * select-all box on the list rows, check boxes on the fields they enable, the browse button on the
 * displayed path, and Clear on the whole form. Widgets are found by object name, and results are
 * read from them or through window->conditions() and window->outputChoices(). Dialogs are
 * scripted, so a test queues the reply before the click that asks for it, then looks at what the
 * prompts recorded.
 */
#include "WindowFixture.h"

#include "platform/Prompts.h"
#include "platform/QtPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using RulesTest = WindowFixture;

// Ticks or unticks a row the way the user does: highlight it, press Space.
void toggleRow(QListWidget *list, int row)
{
    // Space acts on the current item, so the row has to be made current first. The key event is
    // sent straight to the list, whichever widget has the focus.
    list->setCurrentRow(row);
    QTest::keyClick(list, Qt::Key_Space);
}

TEST_F(RulesTest, SelectAllBoxFollowsTheRowsTheUserTicks)
{
    auto *list = find<QListWidget>("clstArea");
    auto *selectAll = find<QCheckBox>("chkArea");
    for (int row = 0; row < list->count(); ++row) {
        // Checked before the tick, so the last pass, at row 46, shows that 46 ticks out of 47
        // still leave the box off.
        EXPECT_FALSE(selectAll->isChecked()) << row;
        toggleRow(list, row);
    }
    EXPECT_TRUE(selectAll->isChecked());
    EXPECT_FALSE(rowTicks().contains(false));

    // One row off is enough to clear the box, and the other rows keep their ticks: 47 less row 20
    // leaves 46.
    toggleRow(list, 20);
    EXPECT_FALSE(selectAll->isChecked());
    const QVector<bool> ticks = rowTicks();
    EXPECT_EQ(ticks.count(true), 46);
    EXPECT_FALSE(ticks.at(20));

    toggleRow(list, 20);
    EXPECT_TRUE(selectAll->isChecked());
}

TEST_F(RulesTest, SelectAllBoxTicksAndUnticksEveryRow)
{
    window->show();
    auto *selectAll = find<QCheckBox>("chkArea");
    // Starts from a mixed list. If the box inverted the rows instead of setting them, row 3 would
    // end up unticked and the check below would fail.
    toggleRow(find<QListWidget>("clstArea"), 3);

    QTest::keyClick(selectAll, Qt::Key_Space);
    EXPECT_TRUE(selectAll->isChecked());
    EXPECT_FALSE(rowTicks().contains(false));
    // For a window, focusWidget() names the child that has the focus or gets it on activation, so
    // this holds even if the desktop has not activated the window.
    EXPECT_EQ(window->focusWidget(), find<QWidget>("clstArea"));

    QTest::keyClick(selectAll, Qt::Key_Space);
    EXPECT_FALSE(selectAll->isChecked());
    EXPECT_FALSE(rowTicks().contains(true));
}

TEST_F(RulesTest, StartPositionBoxEnablesTheCountFieldOnAWhiteBackground)
{
    auto *box = find<QCheckBox>("chkCount");
    auto *field = find<QLineEdit>("edtCount");
    auto *label = find<QLabel>("lblCount");
    // Expected colours come from the application's palette instead of fixed values, so the test
    // does not depend on the theme it runs under.
    const QPalette desktop = QApplication::palette();

    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_TRUE(field->isEnabled());
    EXPECT_TRUE(label->isEnabled());
    // Without a group, color() reads the palette's current group, which follows the widget's
    // state.
    EXPECT_EQ(field->palette().color(QPalette::Base), desktop.color(QPalette::Active, QPalette::Base));

    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_FALSE(field->isEnabled());
    EXPECT_FALSE(label->isEnabled());
    // A greyed field takes the desktop's button colour as its background, not the input colour it
    // had while enabled.
    EXPECT_EQ(field->palette().color(QPalette::Disabled, QPalette::Base),
              desktop.color(QPalette::Active, QPalette::Button));
}

TEST_F(RulesTest, UpdateBoxEnablesThePreviousFileAndItsChoices)
{
    auto *box = find<QCheckBox>("chkUpdate");
    const QList<QWidget *> dependants = {find<QWidget>("lblPrevious"), find<QWidget>("btnPrevious"),
                                         find<QWidget>("chkFetchAll")};
    QTest::keyClick(box, Qt::Key_Space);
    for (QWidget *dependant : dependants)
        EXPECT_TRUE(dependant->isEnabled()) << dependant->objectName().toStdString();
    // Set while the update box is ticked, so that unticking it below can show that the choice is
    // greyed but not lost.
    find<QCheckBox>("chkFetchAll")->setChecked(true);

    QTest::keyClick(box, Qt::Key_Space);
    for (QWidget *dependant : dependants)
        EXPECT_FALSE(dependant->isEnabled()) << dependant->objectName().toStdString();
    // Greyed, the choice is kept for the next time the box is ticked.
    EXPECT_TRUE(window->outputChoices().fetchAll);
    // This choice does not depend on the update box, so it stays usable when the others are
    // greyed.
    EXPECT_TRUE(find<QCheckBox>("chkGaiji")->isEnabled());
}

TEST_F(RulesTest, BrowseSetsThePreviousFileAndCancelKeepsIt)
{
    auto *browse = find<QPushButton>("btnPrevious");
    auto *shown = find<QLabel>("lblPrevious");
    // The browse button is enabled only while this box is ticked, and a click on a disabled button
    // does nothing.
    find<QCheckBox>("chkUpdate")->setChecked(true);

    const QString first = QStringLiteral("/home/利用者/宅建業者一覧.csv");
    prompts.openNames.enqueue(first);
    QTest::mouseClick(browse, Qt::LeftButton);
    EXPECT_EQ(window->outputChoices().previousPath, first);
    EXPECT_EQ(shown->text(), first);
    EXPECT_EQ(shown->toolTip(), first);

    // The dialog offers the file already chosen; cancelling keeps it.
    prompts.openNames.enqueue(QString());
    QTest::mouseClick(browse, Qt::LeftButton);
    // One entry for each time the dialog opened: nothing to propose at first, then the path chosen
    // by the first click.
    EXPECT_EQ(prompts.proposedOpenNames, QStringList({QString(), first}));
    EXPECT_EQ(window->outputChoices().previousPath, first);
    EXPECT_EQ(shown->text(), first);

    // A long path keeps its folder's start and the file's name in view.
    const QString folder = QStringLiteral("/home/利用者/") + QString(20, QChar(0x30C7)) + QStringLiteral("/");
    // Twenty wide characters in the folder name make the path too long for the label, which forces
    // it to be shortened.
    const QString longPath = folder + QStringLiteral("2024年度/静岡県の宅建業者一覧.csv");
    prompts.openNames.enqueue(longPath);
    QTest::mouseClick(browse, Qt::LeftButton);
    // Only the label's text is shortened. The stored path and the tooltip keep the full one, so
    // the text must not be read back as a path.
    EXPECT_EQ(window->outputChoices().previousPath, longPath);
    EXPECT_EQ(shown->toolTip(), longPath);
    EXPECT_TRUE(shown->text().startsWith(QStringLiteral("/home/"))) << shown->text().toStdString();
    // U+2026 is the ellipsis that replaces the middle of the path.
    EXPECT_TRUE(shown->text().contains(QChar(0x2026))) << shown->text().toStdString();
    EXPECT_TRUE(shown->text().endsWith(QStringLiteral("一覧.csv"))) << shown->text().toStdString();
    // Measured with the label's own font, so the limit is the real width in pixels and not a
    // number of characters.
    EXPECT_LE(shown->fontMetrics().horizontalAdvance(shown->text()), shown->contentsRect().width());
}

TEST_F(RulesTest, BrowseGoesThroughTheDesktopPromptsAndTheirScript)
{
    QtPrompts desktop;
    // The script is filled through static functions and so belongs to no single QtPrompts object.
    // Clearing it first keeps names left by another test out of this one.
    QtPrompts::resetScript();
    TFrmMain desktopWindow(browser1, browser2, desktop, folder.path());
    auto *browse = desktopWindow.findChild<QPushButton *>(QStringLiteral("btnPrevious"));
    ASSERT_NE(browse, nullptr);
    desktopWindow.findChild<QCheckBox *>(QStringLiteral("chkUpdate"))->setChecked(true);

    QtPrompts::queueOpenFileName(QStringLiteral("/data/前回.csv"));
    QtPrompts::queueOpenFileName(QString());
    // A name queued for the save dialog is not an answer to this one.
    QtPrompts::queueSaveFileName(QStringLiteral("/data/今回.csv"));
    QTest::mouseClick(browse, Qt::LeftButton);
    EXPECT_EQ(desktopWindow.outputChoices().previousPath, QStringLiteral("/data/前回.csv"));
    // Takes the empty name, which counts as a cancel. Had the save dialog's name been taken
    // instead, the path would change.
    QTest::mouseClick(browse, Qt::LeftButton);
    EXPECT_EQ(desktopWindow.outputChoices().previousPath, QStringLiteral("/data/前回.csv"));
    // The save name is still queued at this point and would otherwise stay for later tests.
    QtPrompts::resetScript();
}

// Fixture for the Clear button. A test fills the form, clicks Clear with a scripted answer, and
// compares the form with what it was or with its cleared state.
class ClearTest : public WindowFixture
{
protected:
    // Every condition away from its cleared state.
    void fillConditions()
    {
        find<QLineEdit>("edtName")->setText(QStringLiteral("テスト"));
        find<QLineEdit>("edtNum1")->setText(QStringLiteral("1"));
        find<QLineEdit>("edtNum2")->setText(QStringLiteral("2"));
        find<QRadioButton>("rdName2")->setChecked(true);
        find<QComboBox>("cmbLic")->setCurrentIndex(5);
        find<QComboBox>("cmbSort")->setCurrentIndex(7);
        find<QCheckBox>("chkCount")->setChecked(true);
        find<QLineEdit>("edtCount")->setText(QStringLiteral("30"));
        find<QCheckBox>("chkArea")->setChecked(true);
        // Any row but 0 would do, since 0 is where Clear puts the highlight.
        find<QListWidget>("clstArea")->setCurrentRow(9);
        window->setStatus(QStringLiteral("取得中"));
    }

    // Meant for one use per test, before any other prompt, because it expects exactly one prompt
    // on record. A failed ASSERT leaves only this helper, and the calling test goes on.
    void clickClear(int answer)
    {
        prompts.answers.enqueue(answer);
        QTest::mouseClick(find<QPushButton>("btnClear"), Qt::LeftButton);
        ASSERT_EQ(prompts.shown.size(), 1);
        EXPECT_EQ(prompts.shown.at(0).text, QStringLiteral("設定した条件を初期化します。\nよろしいですか？"));
        EXPECT_EQ(prompts.shown.at(0).title, QStringLiteral("変更確認"));
        EXPECT_EQ(prompts.shown.at(0).flags, MessageFlags::Confirmation);
    }
};

TEST_F(ClearTest, AnsweredNoChangesNothing)
{
    fillConditions();
    const SearchConditions before = window->conditions();
    clickClear(MessageAnswer::No);

    const SearchConditions after = window->conditions();
    EXPECT_EQ(after.name, before.name);
    EXPECT_EQ(after.kana, before.kana);
    EXPECT_EQ(after.licenseIndex, before.licenseIndex);
    EXPECT_EQ(after.sortIndex, before.sortIndex);
    EXPECT_EQ(after.numberFrom, before.numberFrom);
    EXPECT_EQ(after.areaTicked, before.areaTicked);
    EXPECT_EQ(after.countText, before.countText);
    EXPECT_TRUE(after.countTicked);
    // The highlighted row and the status text are not compared through the conditions, so they are
    // read from the widgets.
    EXPECT_EQ(find<QListWidget>("clstArea")->currentRow(), 9);
    EXPECT_EQ(find<QLabel>("lblStatus")->text(), QStringLiteral("取得中"));
}

TEST_F(ClearTest, AnsweredYesClearsEveryCondition)
{
    window->show();
    fillConditions();
    // Each value set here differs from its default; gaijiToCharacters is on by default, hence
    // false.
    OutputChoices choices;
    choices.refresh = true;
    choices.previousPath = QStringLiteral("/data/前回.csv");
    choices.fetchAll = true;
    choices.gaijiToCharacters = false;
    window->setOutputChoices(choices);
    clickClear(MessageAnswer::Yes);

    // The choices of the output are not search conditions: Clear keeps them.
    const OutputChoices kept = window->outputChoices();
    EXPECT_TRUE(kept.refresh);
    EXPECT_EQ(kept.previousPath, choices.previousPath);
    EXPECT_TRUE(kept.fetchAll);
    EXPECT_FALSE(kept.gaijiToCharacters);

    const SearchConditions after = window->conditions();
    EXPECT_TRUE(after.name.isEmpty());
    EXPECT_TRUE(after.numberFrom.isEmpty());
    EXPECT_TRUE(after.numberTo.isEmpty());
    EXPECT_TRUE(after.countText.isEmpty());
    EXPECT_TRUE(find<QRadioButton>("rdName1")->isChecked());
    EXPECT_EQ(after.licenseIndex, 0);
    EXPECT_EQ(after.sortIndex, 0);
    EXPECT_FALSE(find<QCheckBox>("chkArea")->isChecked());
    EXPECT_FALSE(after.countTicked);
    // Unticking the count box has to grey its field and label too, just as when the user unticks
    // it.
    EXPECT_FALSE(find<QLineEdit>("edtCount")->isEnabled());
    EXPECT_FALSE(find<QLabel>("lblCount")->isEnabled());
    EXPECT_FALSE(after.areaTicked.contains(true));
    EXPECT_EQ(find<QListWidget>("clstArea")->currentRow(), 0);
    EXPECT_TRUE(find<QLabel>("lblStatus")->text().isEmpty());
    EXPECT_EQ(window->focusWidget(), find<QWidget>("edtName"));
}

} // namespace
