/*
 * Checks the main window's controls as the user meets them: captions, fixed size, starting state,
 * layout, item lists, input limits and tab order. The tests run on the fixture's window and reach
 * widgets by object name through find, so renaming a widget breaks them even if nothing on screen
 * changes. Where visibility, drawn size or position matters, the window is shown first. The tests
 * share no state of their own, so they can run in any order.
 */
#include "WindowFixture.h"

#include "extract/Prefectures.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>

namespace {

using ControlsTest = WindowFixture;

// Tries the cast to each caption-bearing base class in turn; QAbstractButton covers push buttons,
// radio buttons and check boxes alike. A widget of another type gives a marker text instead of an
// empty string, because some captions in the table are expected to be empty and would otherwise
// match by accident.
QString captionOf(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *group = qobject_cast<QGroupBox *>(widget))
        return group->title();
    return QStringLiteral("<no caption>");
}

TEST_F(ControlsTest, WindowAndCaptions)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("ペルモア"));
    // The design's width; taller by the choices of the output and the
    // monthly list.
    EXPECT_EQ(window->size(), QSize(454, 677));
    // Equal limits keep the user from resizing the window, so the fixed positions checked further
    // down hold for its whole life.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);

    // The texts are compared exactly: leading and trailing spaces count, and so does the ampersand
    // that marks a shortcut key. The order of the rows does not matter, since each widget is
    // looked up by name.
    const QList<QPair<const char *, QString>> captions = {
        {"grp01", QStringLiteral(" 条件設定 ")},
        {"lblName", QStringLiteral("商号または名称 : ")},
        {"rdName1", QStringLiteral("漢字")},
        {"rdName2", QStringLiteral("全角カナ")},
        {"lblLic", QStringLiteral("免許番号エリア : ")},
        {"lblNum1", QStringLiteral("番号範囲（開始） : ")},
        {"lblLic1", QStringLiteral("号")},
        {"lblNum2", QStringLiteral("番号範囲（終了） : ")},
        {"lblLic2", QStringLiteral("号")},
        {"lblSort", QStringLiteral("出力順序 : ")},
        {"lblPos", QStringLiteral("開始位置指定 : ")},
        {"chkCount", QString()},
        {"lblCount", QStringLiteral("件目付近から")},
        {"chkArea", QStringLiteral(" 都道府県の選択 : ")},
        {"grp02", QStringLiteral(" 出力設定 ")},
        {"chkUpdate", QStringLiteral("前回の結果から更新(&U)")},
        {"lblPrevious", QString()},
        {"btnPrevious", QStringLiteral("参照")},
        {"chkFetchAll", QStringLiteral("すべての業者を取得し直す(&A)")},
        {"chkGaiji", QStringLiteral("外字を通常の文字にする(&G)")},
        {"chkExtraColumns", QStringLiteral("列を追加（有効期限・従事者数・専任宅建士数）")},
        {"chkWorkbook", QStringLiteral("Excel ブック（.xlsx）も保存する")},
        {"btnAction", QStringLiteral("取得開始 (&R)")},
        {"btnClear", QStringLiteral("クリア (&C)")},
        {"btnCancel", QStringLiteral("キャンセル (&C)")},
        {"grp03", QStringLiteral(" 毎月の一覧 ")},
        {"chkMonthly", QStringLiteral("毎月自動で作成する(&M)")},
        {"lblMonthlyTo", QStringLiteral("保存先 : ")},
        {"btnMonthlyFolder", QStringLiteral("参照")},
        {"lblStatus", QStringLiteral("\u3000\u3000")},
    };
    for (const auto &[name, caption] : captions) {
        // The null test lets the loop go on to the remaining names instead of dereferencing a
        // widget that was not found.
        if (QWidget *widget = find<QWidget>(name)) {
            EXPECT_EQ(captionOf(widget), caption) << name;
        }
    }
}

TEST_F(ControlsTest, InitialState)
{
    EXPECT_TRUE(find<QRadioButton>("rdName1")->isChecked());
    EXPECT_FALSE(find<QRadioButton>("rdName2")->isChecked());
    // Index -1 is Qt's "nothing selected": the box starts blank, which is not the same as its
    // first row, the explicit item for no choice.
    EXPECT_EQ(find<QComboBox>("cmbLic")->currentIndex(), -1);
    EXPECT_EQ(find<QComboBox>("cmbSort")->currentIndex(), 0);
    EXPECT_FALSE(find<QCheckBox>("chkCount")->isChecked());
    // The count field and its label wait for chkCount, as the test of the input limits shows by
    // ticking it before typing.
    EXPECT_FALSE(find<QLineEdit>("edtCount")->isEnabled());
    EXPECT_FALSE(find<QLabel>("lblCount")->isEnabled());
    EXPECT_FALSE(find<QCheckBox>("chkArea")->isChecked());
    // An empty list would pass here too; that the prefecture rows exist is checked in ItemLists.
    EXPECT_FALSE(rowTicks().contains(true));
    EXPECT_TRUE(find<QPushButton>("btnAction")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("btnCancel")->isEnabled());
    EXPECT_FALSE(find<QCheckBox>("chkUpdate")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("chkFetchAll")->isChecked());
    EXPECT_TRUE(find<QCheckBox>("chkGaiji")->isChecked());
    EXPECT_TRUE(find<QCheckBox>("chkGaiji")->isEnabled());
    EXPECT_FALSE(find<QCheckBox>("chkExtraColumns")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("chkWorkbook")->isChecked());
    // The previous file and its choices wait for the update box.
    for (const char *name : {"lblPrevious", "btnPrevious", "chkFetchAll"})
        EXPECT_FALSE(find<QWidget>(name)->isEnabled()) << name;
    // The same defaults read through the window's own accessor, so the boxes above and the values
    // handed to the rest of the program cannot drift apart.
    const OutputChoices choices = window->outputChoices();
    EXPECT_FALSE(choices.refresh);
    EXPECT_TRUE(choices.previousPath.isEmpty());
    EXPECT_FALSE(choices.fetchAll);
    EXPECT_TRUE(choices.gaijiToCharacters);
    EXPECT_FALSE(choices.extraColumns);
    EXPECT_EQ(find<QProgressBar>("prgBar")->value(), 0);
    EXPECT_EQ(find<QProgressBar>("prgBar")->height(), 16);
    // Equal to the window's width of 454, so the bar runs from edge to edge.
    EXPECT_EQ(find<QProgressBar>("prgBar")->width(), 454);
    // The status line grows to the left from above the bar's right end.
    EXPECT_TRUE(find<QLabel>("lblStatus")->alignment() & Qt::AlignRight);
}

// A status line too wide for the window keeps its start in sight: the
// prefecture and the counts, with the notes at its end cut.
TEST_F(ControlsTest, AStatusLineTooWideStartsAtTheLeft)
{
    window->show();
    auto *status = find<QLabel>("lblStatus");
    const QString line = QStringLiteral("鹿児島県 宅建業者情報：12345/26906件 取得中... 残り約12時間30分");
    const QString notes = QStringLiteral(
        " ※一覧は50件ずつ ※事務所ページを読めない業者があります ※保存先を確認してください");
    window->setStatus(line);
    EXPECT_TRUE(status->alignment() & Qt::AlignRight) << "a line that fits stands at the right";
    window->setStatus(line + notes);
    // Guards the premise of the next check: with a narrow font the long text might fit, and right
    // alignment would then be correct.
    ASSERT_GT(status->fontMetrics().horizontalAdvance(line + notes), status->contentsRect().width());
    EXPECT_TRUE(status->alignment() & Qt::AlignLeft);
    // The text is kept whole; what does not fit is cut when drawn, not shortened in the label.
    EXPECT_EQ(status->text(), line + notes);
    // A short line after a long one must go back to the right, so the alignment has to be decided
    // anew for each text.
    window->setStatus(line);
    EXPECT_TRUE(status->alignment() & Qt::AlignRight);
}

TEST_F(ControlsTest, ControlsStayInsideTheWindowWithoutOverlapAndCaptionsFit)
{
    // Children of a window that has not been shown report themselves as not visible, and the loops
    // below would skip them all and pass without checking anything.
    window->show();
    const QList<QWidget *> parents = {window.get(), find<QWidget>("grp01"), find<QWidget>("grp02"),
                                      find<QWidget>("grp03")};
    for (QWidget *parent : parents) {
        // geometry() is relative to the parent, so children are compared with their own parent and
        // siblings only. Widgets inside a group box are checked when that box has its turn as
        // parent.
        const QList<QWidget *> children = parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (int i = 0; i < children.size(); ++i) {
            const QWidget *child = children.at(i);
            if (!child->isVisible())
                continue;
            EXPECT_TRUE(parent->rect().contains(child->geometry())) << child->objectName().toStdString();
            // Starting at i + 1 compares each pair once: three children give 0-1, 0-2 and 1-2.
            for (int j = i + 1; j < children.size(); ++j) {
                if (children.at(j)->isVisible()) {
                    // Touching edges are allowed: a rectangle at x = 0 with width 10 ends at pixel
                    // 9 and does not intersect one that starts at 10.
                    EXPECT_FALSE(child->geometry().intersects(children.at(j)->geometry()))
                        << child->objectName().toStdString() << " " << children.at(j)->objectName().toStdString();
                }
            }
        }
    }

    // The new choices show their captions whole. A push button's size hint
    // asks for a standard width; its caption and margins are what must fit.
    for (const char *name : {"chkUpdate", "chkFetchAll", "chkGaiji", "chkExtraColumns", "chkWorkbook", "chkMonthly"}) {
        const QWidget *box = find<QWidget>(name);
        EXPECT_LE(box->sizeHint().width(), box->width()) << name;
        EXPECT_LE(box->sizeHint().height(), box->height()) << name;
    }
    auto *browse = find<QPushButton>("btnPrevious");
    const int buttonMargin = browse->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, browse);
    EXPECT_LE(browse->fontMetrics().horizontalAdvance(browse->text()) + 2 * buttonMargin, browse->width());
    EXPECT_LE(browse->fontMetrics().height() + buttonMargin, browse->height());

    // The output choices stand under the conditions, the buttons under them,
    // and the prefecture list reaches down to Cancel as it did.
    const QRect conditions = find<QWidget>("grp01")->geometry();
    const QRect output = find<QWidget>("grp02")->geometry();
    EXPECT_EQ(output.left(), conditions.left());
    EXPECT_EQ(output.width(), conditions.width());
    // bottom() is the last pixel row inside the rectangle, so a strict comparison is enough to
    // rule out a shared row.
    EXPECT_GT(output.top(), conditions.bottom());
    EXPECT_GT(find<QWidget>("btnAction")->geometry().top(), output.bottom());
    EXPECT_EQ(find<QWidget>("clstArea")->geometry().bottom(), find<QWidget>("btnCancel")->geometry().bottom());
    // The monthly list spans the width between Cancel and the status line.
    const QRect monthly = find<QWidget>("grp03")->geometry();
    EXPECT_GT(monthly.top(), find<QWidget>("btnCancel")->geometry().bottom());
    EXPECT_EQ(monthly.right(), find<QWidget>("clstArea")->geometry().right());
    EXPECT_GT(find<QWidget>("lblStatus")->geometry().top(), monthly.bottom());
    // The bar's last row is the window's last row: 676 for a height of 677.
    EXPECT_EQ(find<QWidget>("prgBar")->geometry().bottom(), window->height() - 1);
}

TEST_F(ControlsTest, ItemLists)
{
    auto *area = find<QListWidget>("clstArea");
    QStringList rows;
    for (int row = 0; row < area->count(); ++row)
        rows << area->item(row)->text();
    EXPECT_EQ(rows, prefectureNames());

    auto *license = find<QComboBox>("cmbLic");
    ASSERT_EQ(license->count(), 64);
    // Samples from both ends of each run of items. Two special rows come first, then codes 00 to
    // 47 at index code + 2 (13 at 15), then codes 51 to 64 at index code - 1 (59 at 58). That
    // makes 2 + 48 + 14 = 64 rows.
    const QList<QPair<int, QString>> licenseItems = {
        {0, QStringLiteral("（指定なし）")},       {1, QStringLiteral("信託会社等")},
        {2, QStringLiteral("00 国土交通大臣")},    {3, QStringLiteral("01 北海道")},
        {15, QStringLiteral("13 東京都")},         {49, QStringLiteral("47 沖縄県")},
        {50, QStringLiteral("51 北海道（石狩）")}, {58, QStringLiteral("59 北海道（オホ）")},
        {63, QStringLiteral("64 北海道（根室）")},
    };
    for (const auto &[index, text] : licenseItems)
        EXPECT_EQ(license->itemText(index), text) << index;

    auto *sort = find<QComboBox>("cmbSort");
    QStringList sortItems;
    for (int index = 0; index < sort->count(); ++index)
        sortItems << sort->itemText(index);
    // The order counts as well as the wording: each sort key takes two rows, ascending at an even
    // index and descending right after it.
    EXPECT_EQ(sortItems,
              QStringList({QStringLiteral("免許行政庁（昇順）"), QStringLiteral("免許行政庁（降順）"),
                           QStringLiteral("免許証番号（昇順）"), QStringLiteral("免許証番号（降順）"),
                           QStringLiteral("商号or名称（昇順）"), QStringLiteral("商号or名称（降順）"),
                           QStringLiteral("代表者名（昇順）"), QStringLiteral("代表者名（降順）"),
                           QStringLiteral("所在地（昇順）"), QStringLiteral("所在地（降順）")}));

    // With 30 visible rows the ten sort orders show at once, while the 64 license areas scroll.
    for (QComboBox *list : {license, sort}) {
        EXPECT_FALSE(list->isEditable());
        EXPECT_EQ(list->maxVisibleItems(), 30);
    }
}

TEST_F(ControlsTest, FieldsAcceptOnlyWhatTheirLimitsAllow)
{
    struct Case
    {
        const char *name;
        const char *field;
        QString typed;
        QString kept;
    };
    const QString sixtyFive = QString(65, QLatin1Char('a'));
    // In the range start the letter and the dash are dropped before the cut: "12a3-4567" leaves
    // 1234567, of which six digits stay.
    const Case cases[] = {
        {"NameCutAtSixty", "edtName", sixtyFive, sixtyFive.left(60)},
        {"NameTakesAnyCharacter", "edtName", QStringLiteral(" Ab-1 x "), QStringLiteral(" Ab-1 x ")},
        {"RangeStartDigitsOnlyCutAtSix", "edtNum1", QStringLiteral("12a3-4567"), QStringLiteral("123456")},
        {"RangeEndDigitsOnly", "edtNum2", QStringLiteral("9 8x7"), QStringLiteral("987")},
        {"CountCutAtFive", "edtCount", QStringLiteral("1234567"), QStringLiteral("12345")},
        {"CountWithoutSign", "edtCount", QStringLiteral("-5"), QStringLiteral("5")},
    };
    // A disabled field ignores key presses, so the count cases need this tick.
    find<QCheckBox>("chkCount")->setChecked(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *field = find<QLineEdit>(c.field);
        // Some fields serve two cases. Without clearing, edtCount would still be full with five
        // digits and refuse the next one.
        field->clear();
        // Typing key by key sends the text through the field's validator, which setText would
        // bypass.
        QTest::keyClicks(field, c.typed);
        EXPECT_EQ(field->text(), c.kept);
    }
    EXPECT_TRUE(find<QLineEdit>("edtCount")->alignment() & Qt::AlignRight);
}

TEST_F(ControlsTest, TabOrderFollowsTheConditionsTopToBottom)
{
    // Names controls that are disabled at the start too, such as edtCount and btnCancel, because
    // the walk below looks at the focus policy and not at the enabled state.
    const QStringList expected = {
        QStringLiteral("edtName"),          QStringLiteral("rdName1"),     QStringLiteral("rdName2"),
        QStringLiteral("cmbLic"),           QStringLiteral("edtNum1"),     QStringLiteral("edtNum2"),
        QStringLiteral("cmbSort"),          QStringLiteral("chkCount"),    QStringLiteral("edtCount"),
        QStringLiteral("chkArea"),          QStringLiteral("clstArea"),    QStringLiteral("chkUpdate"),
        QStringLiteral("btnPrevious"),      QStringLiteral("chkFetchAll"), QStringLiteral("chkGaiji"),
        QStringLiteral("chkExtraColumns"),  QStringLiteral("chkWorkbook"), QStringLiteral("btnAction"),
        QStringLiteral("btnClear"),         QStringLiteral("btnCancel"),   QStringLiteral("chkMonthly"),
        QStringLiteral("btnMonthlyFolder"),
    };
    QStringList chain;
    // The focus chain is a ring through the window's widgets, so the walk may start anywhere and
    // ends when it meets its starting point again.
    QWidget *widget = find<QWidget>("edtName");
    do {
        // Labels and group boxes are links of the ring as well; testing the tab bit leaves them
        // out and keeps stronger policies that include it.
        if (widget->focusPolicy() & Qt::TabFocus)
            chain << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget && widget->objectName() != QStringLiteral("edtName"));
    EXPECT_EQ(chain, expected);
}

} // namespace
