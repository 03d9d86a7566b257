/*
 * Checks the settings file in both directions. A test writes raw bytes, shows the window so that
 * it loads them, and reads the controls; closing the window writes the file back, which is
 * compared byte for byte. The text is in CP932 and the sections are [Config], [Update] and
 * [Output]. Loading happens only once the window is on screen, so the file must be in place before
 * showAndLoad().
 */
#include "WindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

using SettingsTest = WindowFixture;

// 株式会社表ソ in CP932; two of its characters end in a backslash byte.
const QByteArray TradeNameCp932("\x8a\x94\x8e\xae\x89\xef\x8e\xd0\x95\x5c\x83\x5c");

// /表ソ/前回.csv in CP932.
const QString PreviousPath = QStringLiteral("/表ソ/前回.csv");
// A hex escape swallows every hex digit after it, so the '/' and '.' that follow here end the
// escapes cleanly. A digit or a letter from a to f in their place would need the literal split in
// two.
const QByteArray PreviousPathCp932("/\x95\x5c\x83\x5c/\x91\x4f\x89\xf1.csv");

// Builds an Area value: one digit per prefecture in row order, '1' for ticked. areaTicking({12,
// 26}) gives 47 digits with a '1' at positions 12 and 26, counted from 0. Rows must lie between 0
// and 46.
QByteArray areaTicking(std::initializer_list<int> rows)
{
    QByteArray area(47, '0');
    for (int row : rows)
        area[row] = '1';
    return area;
}

TEST_F(SettingsTest, ConditionsOfAHandWrittenFileShowAfterTheWindowAndGoBackOnClose)
{
    // Must match what the window writes down to key order, line ends and blank lines, because the
    // whole text is compared after closing. The keys LicneseNo1 and LicneseNo2 are spelled as the
    // program reads and writes them; changing them here would break both halves of the test.
    const QByteArray file = "[Config]\r\n"
                            "ChkCount=1\r\n"
                            "Count=120\r\n"
                            "Name="
        + TradeNameCp932
        + "\r\n"
          "LicneseNo1=100\r\n"
          "LicneseNo2=999999\r\n"
          "License=15\r\n"
          "Sort=9\r\n"
          "NameCheck=1\r\n"
          "Area="
        + areaTicking({12, 26}) + "\r\n";
    // Two blank lines separate the sections, which is also how they are written back.
    QByteArray sections = "\r\n\r\n[Update]\r\nEnabled=1\r\n";
    sections += "Previous=" + PreviousPathCp932 + "\r\n";
    sections += "FetchAll=1\r\n\r\n\r\n[Output]\r\nGaiji=0\r\nExtraColumns=1\r\nWorkbook=1\r\n";
    writeSettings(file + sections);

    // Nothing is read before the window is on screen.
    EXPECT_EQ(find<QComboBox>("cmbLic")->currentIndex(), -1);
    showAndLoad();

    EXPECT_EQ(find<QLineEdit>("edtName")->text(), QStringLiteral("株式会社表ソ"));
    EXPECT_EQ(find<QLineEdit>("edtNum1")->text(), QStringLiteral("100"));
    EXPECT_EQ(find<QLineEdit>("edtNum2")->text(), QStringLiteral("999999"));
    EXPECT_EQ(find<QComboBox>("cmbLic")->currentText(), QStringLiteral("13 東京都"));
    EXPECT_EQ(find<QComboBox>("cmbSort")->currentIndex(), 9);
    EXPECT_TRUE(find<QRadioButton>("rdName2")->isChecked());
    EXPECT_TRUE(find<QCheckBox>("chkCount")->isChecked());
    EXPECT_TRUE(find<QLineEdit>("edtCount")->isEnabled());
    EXPECT_EQ(find<QLineEdit>("edtCount")->text(), QStringLiteral("120"));
    EXPECT_FALSE(find<QCheckBox>("chkArea")->isChecked());
    const QVector<bool> ticks = rowTicks();
    EXPECT_EQ(ticks.count(true), 2);
    EXPECT_TRUE(ticks.at(12) && ticks.at(26));
    // The highlight goes to the first ticked row, 12, and not to 26.
    EXPECT_EQ(find<QListWidget>("clstArea")->currentRow(), 12);
    EXPECT_TRUE(find<QCheckBox>("chkUpdate")->isChecked());
    EXPECT_TRUE(find<QWidget>("btnPrevious")->isEnabled());
    EXPECT_EQ(find<QLabel>("lblPrevious")->text(), PreviousPath);
    EXPECT_TRUE(find<QCheckBox>("chkFetchAll")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("chkGaiji")->isChecked());
    EXPECT_TRUE(find<QCheckBox>("chkExtraColumns")->isChecked());
    EXPECT_TRUE(find<QCheckBox>("chkWorkbook")->isChecked());

    ASSERT_TRUE(window->close());
    // Nothing was edited, so loading and saving must give back the same bytes, including the names
    // with a backslash byte.
    EXPECT_EQ(readSettings(), file + sections);
    EXPECT_EQ(browser1.stops, 1);
    EXPECT_EQ(browser2.stops, 1);
}

TEST_F(SettingsTest, ValuesApplyAsTheirRulesSay)
{
    // One [Config] fragment and the form it must lead to. license and sort are combo box
    // positions, with -1 for no selection.
    struct Case
    {
        const char *name;
        QByteArray lines;
        int license;
        int sort;
        bool kana;
        bool selectAll;
        int ticked;
        int highlighted;
        bool listFocused; // the select-all rule hands the focus to the list
    };
    // Keys a case leaves out fall back to position 0, the kanji name and no ticks. For Area, only
    // '1' ticks and digits past the 47th are ignored: "2x1 " ticks row 2 alone, and the thirteenth
    // digit of TokyoAlone is row 12. A position past the end of a list, such as Sort=10 when 9 is
    // the last, selects nothing, while text that is no number counts as 0.
    const Case cases[] = {
        {"EveryPrefecture", "Area=" + QByteArray(47, '1'), 0, 0, false, true, 47, 0, true},
        {"MoreDigitsThanPrefectures", "Area=" + QByteArray(60, '1'), 0, 0, false, true, 47, 0, true},
        {"TokyoAlone", "Area=0000000000001", 0, 0, false, false, 1, 12, false},
        {"OnlyOnesTick", "Area=2x1 ", 0, 0, false, false, 1, 2, false},
        {"NoPrefecture", "Area=", 0, 0, false, false, 0, 0, false},
        {"IndexesBeyondTheLists", "License=64\r\nSort=10", -1, -1, false, false, 0, 0, false},
        {"NoLicenseAndASortThatIsNotANumber", "License=-1\r\nSort=abc", -1, 0, false, false, 0, 0, false},
        {"KanjiName", "NameCheck=0", 0, 0, false, false, 0, 0, false},
        {"AnyOtherNameCheckIsKana", "NameCheck=-7", 0, 0, true, false, 0, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Plain line feeds here, where the program writes CRLF; both must be readable.
        writeSettings("[Config]\n" + c.lines + "\n");
        // A fresh window for each case, so no value from the previous case can pass for a loaded
        // one.
        window = std::make_unique<TFrmMain>(browser1, browser2, prompts, services, folder.path());
        showAndLoad();
        EXPECT_EQ(find<QComboBox>("cmbLic")->currentIndex(), c.license);
        EXPECT_EQ(find<QComboBox>("cmbSort")->currentIndex(), c.sort);
        EXPECT_EQ(find<QRadioButton>("rdName2")->isChecked(), c.kana);
        EXPECT_EQ(find<QCheckBox>("chkArea")->isChecked(), c.selectAll);
        EXPECT_EQ(rowTicks().count(true), c.ticked);
        EXPECT_EQ(find<QListWidget>("clstArea")->currentRow(), c.highlighted);
        // Compares two truths, so it also fails if the list takes the focus in a case where it
        // should not.
        EXPECT_EQ(window->focusWidget() == find<QWidget>("clstArea"), c.listFocused);
    }
}

TEST_F(SettingsTest, OutputChoicesApplyWithTheirDefaults)
{
    // Holds the whole file text instead of lines for [Config], since these cases differ in which
    // sections exist at all.
    struct Case
    {
        const char *name;
        QByteArray text;
        bool refresh;
        QString previousPath;
        bool fetchAll;
        bool gaiji;
        bool extraColumns;
    };
    // Missing keys mean off or empty, except Gaiji, which is on unless the file says 0. The last
    // case has no Enabled key, yet its path and FetchAll are still loaded.
    const Case cases[] = {
        // A file of the program before these choices.
        {"FileWithoutTheChoices", "[Config]\r\nName=x\r\n", false, QString(), false, true, false},
        {"RefreshFromThePreviousFile", "[Update]\nEnabled=1\nPrevious=" + PreviousPathCp932 + "\n", true, PreviousPath,
         false, true, false},
        {"ChoicesKeptWithoutRefresh", "[Update]\nFetchAll=1\nPrevious=/a.csv\n[Output]\nGaiji=0\nExtraColumns=1\n",
         false, QStringLiteral("/a.csv"), true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeSettings(c.text);
        window = std::make_unique<TFrmMain>(browser1, browser2, prompts, services, folder.path());
        showAndLoad();
        EXPECT_EQ(find<QCheckBox>("chkUpdate")->isChecked(), c.refresh);
        // The tooltip holds the full path even when the label's text is shortened.
        EXPECT_EQ(find<QLabel>("lblPrevious")->toolTip(), c.previousPath);
        EXPECT_EQ(find<QCheckBox>("chkFetchAll")->isChecked(), c.fetchAll);
        EXPECT_EQ(find<QCheckBox>("chkGaiji")->isChecked(), c.gaiji);
        EXPECT_EQ(find<QCheckBox>("chkExtraColumns")->isChecked(), c.extraColumns);
        // These follow the update box and not their own values: in the last case chkFetchAll is
        // ticked but greyed.
        for (const char *name : {"lblPrevious", "btnPrevious", "chkFetchAll"})
            EXPECT_EQ(find<QWidget>(name)->isEnabled(), c.refresh) << name;
        const OutputChoices choices = window->outputChoices();
        EXPECT_EQ(choices.previousPath, c.previousPath);
        EXPECT_EQ(choices.gaijiToCharacters, c.gaiji);
        EXPECT_EQ(choices.extraColumns, c.extraColumns);
    }
}

TEST_F(SettingsTest, WithoutAFileTheFormStaysAndCloseWritesANewFile)
{
    showAndLoad();
    // With no file, no value is applied and the licence box keeps its initial -1. A file that
    // merely lacks the License key gives 0 instead.
    EXPECT_EQ(find<QComboBox>("cmbLic")->currentIndex(), -1);
    EXPECT_EQ(find<QListWidget>("clstArea")->currentRow(), 0);

    // Spaces and tabs around the name are dropped when it is saved, hence Name=abc below.
    find<QLineEdit>("edtName")->setText(QStringLiteral("  abc\t"));
    ASSERT_TRUE(window->close());
    // The conditions as before, then the choices of the output.
    const QByteArray config = "[Config]\r\n"
                              "ChkCount=0\r\n"
                              "Count=\r\n"
                              "Name=abc\r\n"
                              "LicneseNo1=\r\n"
                              "LicneseNo2=\r\n"
                              "License=-1\r\n"
                              "Sort=0\r\n"
                              "NameCheck=0\r\n";
    // The output choices as they stand on an untouched form, with only Gaiji on.
    const QByteArray sections = "\r\n\r\n"
                                "[Update]\r\n"
                                "Enabled=0\r\n"
                                "Previous=\r\n"
                                "FetchAll=0\r\n"
                                "\r\n\r\n"
                                "[Output]\r\n"
                                "Gaiji=1\r\n"
                                "ExtraColumns=0\r\n"
                                "Workbook=0\r\n";
    EXPECT_EQ(readSettings(), config + "Area=" + QByteArray(47, '0') + "\r\n" + sections);
}

TEST_F(SettingsTest, WithoutTheDbFolderNothingIsWritten)
{
    // rmdir() removes only an empty folder, so this also confirms that no settings file was there
    // beforehand.
    ASSERT_TRUE(QDir(folder.path()).rmdir(QStringLiteral("db")));
    showAndLoad();
    ASSERT_TRUE(window->close());
    // Closing succeeds without the folder and does not create it again, so the fixture's directory
    // stays empty.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

} // namespace
