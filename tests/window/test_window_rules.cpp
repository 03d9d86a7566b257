#include "WindowFixture.h"

#include "platform/Prompts.h"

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
    list->setCurrentRow(row);
    QTest::keyClick(list, Qt::Key_Space);
}

TEST_F(RulesTest, SelectAllBoxFollowsTheRowsTheUserTicks)
{
    auto *list = find<QListWidget>("clstArea");
    auto *selectAll = find<QCheckBox>("chkArea");
    for (int row = 0; row < list->count(); ++row) {
        EXPECT_FALSE(selectAll->isChecked()) << row;
        toggleRow(list, row);
    }
    EXPECT_TRUE(selectAll->isChecked());
    EXPECT_FALSE(rowTicks().contains(false));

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
    toggleRow(find<QListWidget>("clstArea"), 3);

    QTest::keyClick(selectAll, Qt::Key_Space);
    EXPECT_TRUE(selectAll->isChecked());
    EXPECT_FALSE(rowTicks().contains(false));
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
    const QPalette desktop = QApplication::palette();

    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_TRUE(field->isEnabled());
    EXPECT_TRUE(label->isEnabled());
    EXPECT_EQ(field->palette().color(QPalette::Base), desktop.color(QPalette::Active, QPalette::Base));

    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_FALSE(field->isEnabled());
    EXPECT_FALSE(label->isEnabled());
    EXPECT_EQ(field->palette().color(QPalette::Disabled, QPalette::Base),
              desktop.color(QPalette::Active, QPalette::Button));
}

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
        find<QListWidget>("clstArea")->setCurrentRow(9);
        window->setStatus(QStringLiteral("取得中"));
    }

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
    EXPECT_EQ(find<QListWidget>("clstArea")->currentRow(), 9);
    EXPECT_EQ(find<QLabel>("lblStatus")->text(), QStringLiteral("取得中"));
}

TEST_F(ClearTest, AnsweredYesClearsEveryCondition)
{
    window->show();
    fillConditions();
    clickClear(MessageAnswer::Yes);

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
    EXPECT_FALSE(find<QLineEdit>("edtCount")->isEnabled());
    EXPECT_FALSE(find<QLabel>("lblCount")->isEnabled());
    EXPECT_FALSE(after.areaTicked.contains(true));
    EXPECT_EQ(find<QListWidget>("clstArea")->currentRow(), 0);
    EXPECT_TRUE(find<QLabel>("lblStatus")->text().isEmpty());
    EXPECT_EQ(window->focusWidget(), find<QWidget>("edtName"));
}

} // namespace
