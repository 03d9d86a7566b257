// The controls of the main window, their limits, item lists and places.

#include "extract/Prefectures.h"
#include "shell/ConditionItems.h"
#include "shell/JapaneseFont.h"
#include "shell/PathLabel.h"
#include "shell/uniZizoro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace {

// The left column: the conditions, the choices of the output under them,
// then the buttons; the prefecture list beside them reaches down to Cancel.
constexpr int ColumnLeft = 10;
// The column spans x 10 to 290, which leaves 10 pixels before the prefecture list at AreaLeft.
constexpr int ColumnWidth = 280;
constexpr int ConditionsTop = 12;
// Holds rows 0 to 6 of the grid below: row 6 starts at 26 + 6 * 24 = 170 and ends at 190. One more
// row needs 24 pixels more here.
constexpr int ConditionsHeight = 198;
constexpr int GroupGap = 6;
// Each top is derived from the block above it: the output box starts at 12 + 198 + 6 = 216, the
// buttons at 216 + 150 + 6 = 372, Cancel at 372 + 28 + 2 = 402. A changed height therefore moves
// what lies below and the window's height with it.
constexpr int OutputTop = ConditionsTop + ConditionsHeight + GroupGap;
constexpr int OutputHeight = 150;
constexpr int ButtonsTop = OutputTop + OutputHeight + GroupGap;
constexpr int ButtonHeight = 28;
constexpr int CancelTop = ButtonsTop + ButtonHeight + 2;
// The monthly list made without the window spans the width under them.
constexpr int MonthlyTop = CancelTop + ButtonHeight + GroupGap;
// Reaches from x 10 to 445, the right edge of the prefecture list (300 + 145). It is not derived
// from that list, so the two have to be changed together.
constexpr int MonthlyWidth = 435;
constexpr int MonthlyHeight = 168;
constexpr int StatusTop = MonthlyTop + MonthlyHeight + 2;
constexpr int StatusHeight = 14;
constexpr int ProgressHeight = 16;
constexpr int AreaLeft = 300;
constexpr int AreaTop = 30;

// Client area of the window.
constexpr int WindowWidth = 454;
// With StatusTop at 436 + 168 + 2 = 606 this gives 606 + 14 + 1 + 16 = 637; the 1 is the gap
// between the status line and the bar.
constexpr int WindowHeight = StatusTop + StatusHeight + 1 + ProgressHeight;

// Rows of the prefecture list keep one height, roomy enough for the tick box.
constexpr int AreaRowHeight = 17;

// Inside the group box: a column of right-aligned labels, the fields after it,
// one row every RowPitch pixels.
constexpr int LabelLeft = 6;
constexpr int LabelWidth = 110;
constexpr int FieldLeft = 120;
constexpr int FieldWidth = 150;
constexpr int NumberWidth = 64;
constexpr int FieldHeight = 20;
constexpr int FirstRowTop = 26;
constexpr int RowPitch = 24;

// Rows count from 0, and the result is a y inside a group box, not in the window: row 0 is at 26,
// row 2 at 74. It is constexpr because createMonthlyRows derives compile-time positions from it.
constexpr int rowTop(int row)
{
    return FirstRowTop + row * RowPitch;
}

// The choices of the output: boxes at the group's left, what belongs to a
// box indented under it.
constexpr int ChoiceLeft = 10;
constexpr int ChoiceWidth = ColumnWidth - 2 * ChoiceLeft;
constexpr int SubChoiceLeft = 28;
constexpr int BrowseWidth = 50;
// 280 - 10 - 50 = 220, so the button ends at the same 10-pixel margin from which the boxes start
// on the left.
constexpr int BrowseLeft = ColumnWidth - ChoiceLeft - BrowseWidth;

// Hands the widget back with its own type, so a control can be made, named and stored in its
// member in one expression. Ownership stays with the parent given to the widget's constructor.
template <typename Widget>
Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel *rowLabel(const QString &caption, QWidget *parent, const char *name, int row)
{
    QLabel *label = named(new QLabel(caption, parent), name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(LabelLeft, rowTop(row), LabelWidth, FieldHeight);
    return label;
}

// The row gives the height on the grid, but the caller works out left, since the fields before a
// unit differ in width.
QLabel *unitLabel(const QString &caption, QWidget *parent, const char *name, int left, int row, int width)
{
    QLabel *label = named(new QLabel(caption, parent), name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setGeometry(left, rowTop(row), width, FieldHeight);
    return label;
}

// Only digits can be typed or pasted, at most maxDigits of them.
QLineEdit *digitField(QWidget *parent, const char *name, int maxDigits)
{
    QLineEdit *field = named(new QLineEdit(parent), name);
    // The length limit also holds for text set by the program, such as the settings; the validator
    // judges only the user's editing.
    field->setMaxLength(maxDigits);
    // The pattern has to match the whole text, and the star lets that be empty, so the field can
    // be cleared. The field is the validator's parent and deletes it.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    return field;
}

QComboBox *dropDownList(const QStringList &items, QWidget *parent, const char *name)
{
    QComboBox *list = named(new QComboBox(parent), name);
    list->setEditable(false);
    // Adding to an empty list makes the first item current, so a caller that wants no choice must
    // reset the index afterwards, as is done for cmbLic.
    list->addItems(items);
    list->setMaxVisibleItems(30);
    return list;
}

} // namespace

// Runs first in the constructor's body, because the rules called next and connectRules use these
// pointers. No rule is connected yet, so ticks and indexes set here start none; the constructor
// calls chkCountClick and chkUpdateClick itself to bring the dependent controls in step.
void TFrmMain::createControls()
{
    setWindowTitle(QStringLiteral("ペルモア"));
    // Setting the flags hides a window already on screen, so it belongs here, before the first
    // show. No maximize button is asked for, as the places are fixed.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(WindowWidth, WindowHeight);
    setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    setFont(japaneseFont(12));

    // Each group box has to exist before its rows are made, since they take it as their parent.
    grp01 = named(new QGroupBox(QStringLiteral(" 条件設定 "), this), "grp01");
    createConditionRows();

    grp02 = named(new QGroupBox(QStringLiteral(" 出力設定 "), this), "grp02");
    createOutputRows();

    grp03 = named(new QGroupBox(QStringLiteral(" 毎月の一覧 "), this), "grp03");
    createMonthlyRows();

    chkArea = named(new QCheckBox(QStringLiteral(" 都道府県の選択 : "), this), "chkArea");
    clstArea = named(new QListWidget(this), "clstArea");
    clstArea->setFont(japaneseFont(13));
    clstArea->setAttribute(Qt::WA_InputMethodEnabled, false);
    clstArea->setSelectionMode(QAbstractItemView::SingleSelection);
    clstArea->setUniformItemSizes(true);
    for (const QString &prefecture : prefectureNames()) {
        // Made with the list as parent, the item is appended at once and owned by it. Rows thus
        // follow the order of prefectureNames(), and areaTicks reports the ticks by that row
        // number.
        auto *item = new QListWidgetItem(prefecture, clstArea);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // The tick box is drawn only once a state is set; the checkable flag alone does not show
        // it.
        item->setCheckState(Qt::Unchecked);
        item->setSizeHint(QSize(0, AreaRowHeight));
    }

    btnAction = named(new QPushButton(QStringLiteral("取得開始 (&R)"), this), "btnAction");
    btnClear = named(new QPushButton(QStringLiteral("クリア (&C)"), this), "btnClear");
    btnCancel = named(new QPushButton(QStringLiteral("キャンセル (&C)"), this), "btnCancel");
    // Nothing runs yet. showBackgroundRun opens the button for a run of another process, and
    // releaseBackground closes it again.
    btnCancel->setEnabled(false);
    for (QPushButton *button : {btnAction, btnClear, btnCancel})
        button->setAutoDefault(false);

    prgBar = named(new QProgressBar(this), "prgBar");
    prgBar->setTextVisible(false);
    // Only a starting range: showBackgroundRun puts in the run's own maximum, kept at 1 or more
    // because a bar from 0 to 0 shows as busy.
    prgBar->setRange(0, 100);
    prgBar->setValue(0);

    lblStatus = named(new QLabel(QStringLiteral("\u3000\u3000"), this), "lblStatus");
    lblStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Both calls work through the member pointers, so they come after the controls they place and
    // link.
    placeControls();
    arrangeTabOrder();
}

void TFrmMain::createConditionRows()
{
    lblName = rowLabel(QStringLiteral("商号または名称 : "), grp01, "lblName", 0);
    edtName = named(new QLineEdit(grp01), "edtName");
    edtName->setMaxLength(60);
    edtName->setGeometry(FieldLeft, rowTop(0), FieldWidth, FieldHeight);

    rdName1 = named(new QRadioButton(QStringLiteral("漢字"), grp01), "rdName1");
    rdName2 = named(new QRadioButton(QStringLiteral("全角カナ"), grp01), "rdName2");
    // Radio buttons under one parent exclude each other, so ticking rdName2 from the settings
    // unticks this one, and saveSettings needs to ask rdName2 alone.
    rdName1->setChecked(true);
    rdName1->setGeometry(FieldLeft, rowTop(1), 60, FieldHeight);
    // Starts at 184 and is 86 wide, so it ends at 270 like the full-width fields.
    rdName2->setGeometry(FieldLeft + 64, rowTop(1), FieldWidth - 64, FieldHeight);

    lblLic = rowLabel(QStringLiteral("免許番号エリア : "), grp01, "lblLic", 2);
    cmbLic = dropDownList(licenseAuthorityItems(), grp01, "cmbLic");
    // No authority is chosen until the settings or Clear choose one.
    cmbLic->setCurrentIndex(-1);
    cmbLic->setGeometry(FieldLeft, rowTop(2), FieldWidth, FieldHeight);

    lblNum1 = rowLabel(QStringLiteral("番号範囲（開始） : "), grp01, "lblNum1", 3);
    edtNum1 = digitField(grp01, "edtNum1", 6);
    edtNum1->setGeometry(FieldLeft, rowTop(3), NumberWidth, FieldHeight);
    lblLic1 = unitLabel(QStringLiteral("号"), grp01, "lblLic1", FieldLeft + NumberWidth + 4, 3, 20);

    lblNum2 = rowLabel(QStringLiteral("番号範囲（終了） : "), grp01, "lblNum2", 4);
    edtNum2 = digitField(grp01, "edtNum2", 6);
    edtNum2->setGeometry(FieldLeft, rowTop(4), NumberWidth, FieldHeight);
    lblLic2 = unitLabel(QStringLiteral("号"), grp01, "lblLic2", FieldLeft + NumberWidth + 4, 4, 20);

    lblSort = rowLabel(QStringLiteral("出力順序 : "), grp01, "lblSort", 5);
    cmbSort = dropDownList(sortOrderItems(), grp01, "cmbSort");
    cmbSort->setCurrentIndex(0);
    cmbSort->setGeometry(FieldLeft, rowTop(5), FieldWidth, FieldHeight);

    lblPos = rowLabel(QStringLiteral("開始位置指定 : "), grp01, "lblPos", 6);
    chkCount = named(new QCheckBox(grp01), "chkCount");
    // Three controls share this row: the box from 120 to 138, the number from 140 to 190 and its
    // unit from 194. chkCountClick opens the number and the unit with the box.
    chkCount->setGeometry(FieldLeft, rowTop(6), 18, FieldHeight);
    edtCount = digitField(grp01, "edtCount", 5);
    edtCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtCount->setAttribute(Qt::WA_InputMethodEnabled, false);
    edtCount->setGeometry(FieldLeft + 20, rowTop(6), 50, FieldHeight);
    lblCount = unitLabel(QStringLiteral("件目付近から"), grp01, "lblCount", FieldLeft + 74, 6, 80);
}

// The controls set in under chkUpdate are those that chkUpdateClick opens and locks with it. They
// are made enabled, and the constructor's call of that rule locks them while the box is unticked.
void TFrmMain::createOutputRows()
{
    chkUpdate = named(new QCheckBox(QStringLiteral("前回の結果から更新(&U)"), grp02), "chkUpdate");
    chkUpdate->setGeometry(ChoiceLeft, rowTop(0), ChoiceWidth, FieldHeight);

    lblPrevious = named(createPathLabel(grp02), "lblPrevious");
    // 220 - 4 - 28 = 188 pixels wide, which ends 4 pixels before the button.
    lblPrevious->setGeometry(SubChoiceLeft, rowTop(1), BrowseLeft - 4 - SubChoiceLeft, FieldHeight);
    btnPrevious = named(new QPushButton(QStringLiteral("参照"), grp02), "btnPrevious");
    btnPrevious->setAutoDefault(false);
    // One pixel higher and two taller than the row's fields, so the button stays centred on the
    // path beside it.
    btnPrevious->setGeometry(BrowseLeft, rowTop(1) - 1, BrowseWidth, FieldHeight + 2);

    chkFetchAll = named(new QCheckBox(QStringLiteral("すべての業者を取得し直す(&A)"), grp02), "chkFetchAll");
    chkFetchAll->setGeometry(SubChoiceLeft, rowTop(2), ColumnWidth - ChoiceLeft - SubChoiceLeft, FieldHeight);

    chkGaiji = named(new QCheckBox(QStringLiteral("外字を通常の文字にする(&G)"), grp02), "chkGaiji");
    // This default stands when no settings file can be read; otherwise loadSettings overwrites it.
    // Clear leaves it as it is.
    chkGaiji->setChecked(true);
    chkGaiji->setGeometry(ChoiceLeft, rowTop(3), ChoiceWidth, FieldHeight);

    chkExtraColumns = named(new QCheckBox(QStringLiteral("列を追加（有効期限・従事者数・専任宅建士数）"), grp02),
                            "chkExtraColumns");
    // The longest caption of the group: it runs nearly to the group's frame.
    chkExtraColumns->setGeometry(ChoiceLeft, rowTop(4), ColumnWidth - ChoiceLeft - 4, FieldHeight);
}

// The labels for the timer start without text and the box locked: loadSettings asks for the first
// reading, and that runs only after the window's first show.
void TFrmMain::createMonthlyRows()
{
    constexpr int LineWidth = MonthlyWidth - 2 * ChoiceLeft;
    constexpr int MonthlyBrowseLeft = MonthlyWidth - ChoiceLeft - BrowseWidth;
    constexpr int LineHeight = 16;

    chkMonthly = named(new QCheckBox(QStringLiteral("毎月自動で作成する(&M)"), grp03), "chkMonthly");
    chkMonthly->setGeometry(ChoiceLeft, rowTop(0), LineWidth, FieldHeight);
    // Usable once the timer's state has been read.
    chkMonthly->setEnabled(false);

    // A local pointer is enough, as the caption does not change; grp03 owns the label.
    auto *lblMonthlyTo = named(new QLabel(QStringLiteral("保存先 : "), grp03), "lblMonthlyTo");
    lblMonthlyTo->setGeometry(SubChoiceLeft, rowTop(1), 54, FieldHeight);
    lblMonthlyFolder = named(createPathLabel(grp03), "lblMonthlyFolder");
    // Starts at 28 + 54 = 82 and is 375 - 4 - 82 = 289 wide, so it ends 4 pixels before the
    // button.
    lblMonthlyFolder->setGeometry(SubChoiceLeft + 54, rowTop(1), MonthlyBrowseLeft - 4 - SubChoiceLeft - 54,
                                  FieldHeight);
    btnMonthlyFolder = named(new QPushButton(QStringLiteral("参照"), grp03), "btnMonthlyFolder");
    btnMonthlyFolder->setAutoDefault(false);
    btnMonthlyFolder->setGeometry(MonthlyBrowseLeft, rowTop(1) - 1, BrowseWidth, FieldHeight + 2);

    // The next run on a line; the outcome of the last, and why the box
    // cannot be used or did not take, may each take two.
    constexpr int NextTop = rowTop(2) + 2;
    constexpr int LastTop = NextTop + LineHeight + 4;
    // NextTop is 74 + 2 = 76, LastTop 76 + 16 + 4 = 96 and this 96 + 32 + 2 = 130. The note's two
    // lines end at 162, inside the box's 168.
    constexpr int NoteTop = LastTop + 2 * LineHeight + 2;
    lblMonthlyNext = named(new QLabel(grp03), "lblMonthlyNext");
    // The width gives back what the indent takes: 28 + 397 = 425, the right edge of the lines that
    // are not indented.
    lblMonthlyNext->setGeometry(SubChoiceLeft, NextTop, LineWidth - SubChoiceLeft + ChoiceLeft, LineHeight);
    lblMonthlyLast = named(new QLabel(grp03), "lblMonthlyLast");
    lblMonthlyLast->setGeometry(SubChoiceLeft, LastTop, LineWidth - SubChoiceLeft + ChoiceLeft, 2 * LineHeight);
    lblMonthlyNote = named(new QLabel(grp03), "lblMonthlyNote");
    // This is the usual place; showMonthlyMaking moves the note up to the top of lblMonthlyLast
    // when it has to bring a hidden lblMonthlyNext into view.
    lblMonthlyNote->setGeometry(ChoiceLeft, NoteTop, LineWidth, 2 * LineHeight);
    for (QLabel *label : {lblMonthlyLast, lblMonthlyNote}) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    // A label left to detect the format could take a file name or message with tags in it for rich
    // text; as plain text it shows as written.
    for (QLabel *label : {lblMonthlyNext, lblMonthlyLast, lblMonthlyNote})
        label->setTextFormat(Qt::PlainText);
    QPalette notePalette = lblMonthlyNote->palette();
    notePalette.setColor(QPalette::WindowText, Qt::darkRed);
    lblMonthlyNote->setPalette(notePalette);
}

// These places are in the window's coordinates. The rows inside the group boxes were placed
// relative to their box and move with it.
void TFrmMain::placeControls()
{
    grp01->setGeometry(ColumnLeft, ConditionsTop, ColumnWidth, ConditionsHeight);
    grp02->setGeometry(ColumnLeft, OutputTop, ColumnWidth, OutputHeight);
    grp03->setGeometry(ColumnLeft, MonthlyTop, MonthlyWidth, MonthlyHeight);
    chkArea->setGeometry(AreaLeft, 10, 145, 18);
    // 402 + 28 - 30 = 400 high, so the list ends at 430, level with the bottom of Cancel.
    clstArea->setGeometry(AreaLeft, AreaTop, 145, CancelTop + ButtonHeight - AreaTop);
    btnAction->setGeometry(ColumnLeft, ButtonsTop, 139, ButtonHeight);
    // Start ends at 149 and Clear runs from 150 to 290, so the pair is as wide as Cancel below.
    btnClear->setGeometry(ColumnLeft + 140, ButtonsTop, 140, ButtonHeight);
    btnCancel->setGeometry(ColumnLeft, CancelTop, ColumnWidth, ButtonHeight);
    lblStatus->setGeometry(ColumnLeft, StatusTop, 436, StatusHeight);
    prgBar->setGeometry(0, WindowHeight - ProgressHeight, WindowWidth, ProgressHeight);
}

void TFrmMain::arrangeTabOrder()
{
    // The choices of the output come after the prefectures: they sit just
    // above Start, and are the last thing settled before it.
    const QList<QWidget *> order = {edtName,     rdName1,     rdName2,         cmbLic,          edtNum1,   edtNum2,
                                    cmbSort,     chkCount,    edtCount,        chkArea,         clstArea,  chkUpdate,
                                    btnPrevious, chkFetchAll, chkGaiji,        chkExtraColumns, btnAction, btnClear,
                                    btnCancel,   chkMonthly,  btnMonthlyFolder};
    // Each call puts the second widget right after the first, so the pairs are linked from front
    // to back: edtName to rdName1, then rdName1 to rdName2. The index starts at 1 because each
    // step looks back one place.
    for (int index = 1; index < order.size(); ++index)
        QWidget::setTabOrder(order.at(index - 1), order.at(index));
}
