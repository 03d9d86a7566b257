/*
 * Checks how the settings file is written and read back, as raw bytes and as loaded values. The
 * fixture gives each test a temporary folder with a db folder in it; a test of the file then puts
 * bytes there itself or saves a SettingsValues, and looks at the file's bytes, the values loaded
 * from it, or both. The byte comparisons fix the key order, the CP932 text and the CR LF line
 * ends, so a change of format shows up here even when save and load still agree with each other.
 * The path and area tests work on strings alone.
 */
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// 表ソ不動産: two characters whose second CP932 byte is a backslash.
const QString kTradeName = QStringLiteral("表ソ不動産");
// Written as bytes so that the expected text does not come from the encoder under test. Code that
// took 0x5C for an escape character would break the first two characters apart.
const QByteArray kTradeNameCp932("\x95\x5c\x83\x5c\x95\x73\x93\xae\x8e\x59");

// /表ソ/前回.csv: a previous file whose CP932 form holds backslash bytes.
const QString kPreviousPath = QStringLiteral("/表ソ/前回.csv");
// A hex escape runs on for as long as hex digits follow; here the slash and the full stop end the
// ones before them. Text put in behind an escape must not begin with 0-9 or a-f, or the literal
// has to be split.
const QByteArray kPreviousPathCp932("/\x95\x5c\x83\x5c/\x91\x4f\x89\xf1.csv");

// The [Config] section of a file today's program writes from default values.
const QByteArray kDefaultConfig = "[Config]\r\n"
                                  "ChkCount=0\r\n"
                                  "Count=\r\n"
                                  "Name=\r\n"
                                  "LicneseNo1=\r\n"
                                  "LicneseNo2=\r\n"
                                  "License=0\r\n"
                                  "Sort=0\r\n"
                                  "NameCheck=0\r\n"
                                  "Area=\r\n";

// The sections a file gains after [Config] from default values.
const QByteArray kDefaultSections = "\r\n\r\n"
                                    "[Update]\r\n"
                                    "Enabled=0\r\n"
                                    "Previous=\r\n"
                                    "FetchAll=0\r\n"
                                    "\r\n\r\n"
                                    "[Output]\r\n"
                                    "Gaiji=1\r\n"
                                    "ExtraColumns=0\r\n"
                                    "Workbook=0\r\n";

// The test framework makes a new fixture object for each test, so no file is carried over from one
// test to the next; the cases looped over inside one test do share the file.
class SettingsFileTest : public ::testing::Test
{
protected:
    // The db folder has to exist first, because saving does not create it (see
    // MissingDbFolderWritesNothing). A failed ASSERT here also keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("db")));
        m_path = settingsPath(m_dir.path());
    }

    // Replaces the whole file, since WriteOnly alone truncates. Without the Text flag the line
    // ends reach the disk as given, and the QFile destructor flushes and closes before the caller
    // reads. The ASSERT leaves only this helper, not the calling test.
    void writeFile(const QByteArray &bytes)
    {
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A file that cannot be opened gives an empty array, the same as an empty file, so a
    // comparison with expected bytes fails instead of stopping the test. The bytes come back
    // undecoded, with their CR LF.
    QByteArray readFile() const
    {
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Takes only the lines below the section header, each with its own line end. EXPECT is used
    // because ASSERT needs a function returning void; after a failure the test goes on with
    // default values.
    SettingsValues loadWritten(const QByteArray &configLines)
    {
        writeFile("[Config]\r\n" + configLines);
        const auto values = loadSettingsFile(m_path);
        EXPECT_TRUE(values.has_value());
        return values.value_or(SettingsValues());
    }

    // Deletes the folder and the files in it when the fixture is destroyed.
    QTemporaryDir m_dir;
    QString m_path;
};

// Compared as strings, so the doubled slash before prm.ini is part of what is expected and
// cleaning the path would fail here. A slash at the end of the folder adds no further one: both
// inputs give the same path.
TEST_F(SettingsFileTest, PathIsDbPrmIniBesideTheExecutable)
{
    EXPECT_EQ(settingsPath(QStringLiteral("/opt/app")), QStringLiteral("/opt/app/db//prm.ini"));
    EXPECT_EQ(settingsPath(QStringLiteral("/opt/app/")), QStringLiteral("/opt/app/db//prm.ini"));
}

// Compares the whole file, so an added, missing or moved key fails. The spelling Licnese belongs
// to the format: it is the key as it stands in the file.
TEST_F(SettingsFileTest, NewFileHasEveryKeyInOrderInCp932WithCrLf)
{
    SettingsValues values;
    values.countTicked = true;
    values.count = QStringLiteral("120");
    values.name = kTradeName;
    values.licenseNo1 = QStringLiteral("100");
    values.licenseNo2 = QStringLiteral("200");
    values.license = 15;
    values.sort = 9;
    values.nameKana = true;
    values.area = QStringLiteral("0101");
    ASSERT_TRUE(saveSettingsFile(m_path, values));

    // The name is joined in as CP932 bytes between plain ASCII pieces, so no conversion takes part
    // in building the expected text.
    const QByteArray expected = "[Config]\r\n"
                                "ChkCount=1\r\n"
                                "Count=120\r\n"
                                "Name="
        + kTradeNameCp932
        + "\r\n"
          "LicneseNo1=100\r\n"
          "LicneseNo2=200\r\n"
          "License=15\r\n"
          "Sort=9\r\n"
          "NameCheck=1\r\n"
          "Area=0101\r\n";
    // The default sections begin with two line ends of their own, which makes two empty lines
    // between Area=0101 and [Update].
    EXPECT_EQ(readFile(), expected + kDefaultSections);
}

// Every case saves over the file of the case before. The third therefore also shows that an empty
// path clears the Previous= value the second one left, and that no section is appended twice.
TEST_F(SettingsFileTest, UpdateAndOutputSectionsAreWrittenFromTheirValues)
{
    struct Case
    {
        const char *name;
        bool refresh;
        QString previousPath;
        bool fetchAll;
        bool gaiji;
        bool extraColumns;
        bool workbook;
        // The expected bytes from [Update] to the end of the file.
        QByteArray sections;
    };
    // The values are independent of each other: a previous path is stored with Enabled=0 as well,
    // and FetchAll=1 needs no previous path.
    const Case cases[] = {
        {"RefreshingAndFetchingAllWithGaijiKept", true, kPreviousPath, true, false, false, false,
         "[Update]\r\nEnabled=1\r\nPrevious=" + kPreviousPathCp932
             + "\r\nFetchAll=1\r\n\r\n\r\n[Output]\r\nGaiji=0\r\nExtraColumns=0\r\nWorkbook=0\r\n"},
        {"PreviousFileWithoutRefreshing", false, kPreviousPath, false, true, true, true,
         "[Update]\r\nEnabled=0\r\nPrevious=" + kPreviousPathCp932
             + "\r\nFetchAll=0\r\n\r\n\r\n[Output]\r\nGaiji=1\r\nExtraColumns=1\r\nWorkbook=1\r\n"},
        {"FetchingAllWithoutAPreviousFile", false, QString(), true, true, false, false,
         "[Update]\r\nEnabled=0\r\nPrevious=\r\nFetchAll=1\r\n\r\n\r\n[Output]\r\nGaiji=1\r\nExtraColumns=0\r\n"
         "Workbook=0\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsValues values;
        values.refresh = c.refresh;
        values.previousPath = c.previousPath;
        values.fetchAll = c.fetchAll;
        values.gaijiToCharacters = c.gaiji;
        values.extraColumns = c.extraColumns;
        values.workbook = c.workbook;
        ASSERT_TRUE(saveSettingsFile(m_path, values));
        // The conditions stand first and exactly as without the new sections.
        EXPECT_EQ(readFile(), kDefaultConfig + "\r\n\r\n" + c.sections);

        // Loading what was just saved checks the reader against the same values, including the
        // path with backslash bytes.
        const auto loaded = loadSettingsFile(m_path);
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(loaded->refresh, c.refresh);
        EXPECT_EQ(loaded->previousPath, c.previousPath);
        EXPECT_EQ(loaded->fetchAll, c.fetchAll);
        EXPECT_EQ(loaded->gaijiToCharacters, c.gaiji);
        EXPECT_EQ(loaded->extraColumns, c.extraColumns);
        EXPECT_EQ(loaded->workbook, c.workbook);
    }
}

// Reads files written by hand, where sections or keys are missing, stand in another order or hold
// odd values. The defaults are false or empty, except for gaijiToCharacters, which is true.
TEST_F(SettingsFileTest, UpdateAndOutputSectionsAreReadWithTheirDefaults)
{
    struct Case
    {
        const char *name;
        QByteArray text;
        bool refresh;
        QString previousPath;
        bool fetchAll;
        bool gaiji;
        bool extraColumns;
        // The initializer lets the cases that expect false leave out the last value.
        bool workbook = false;
    };
    // A flag is true for any integer but zero, so FetchAll=-3 reads as true. Text that is no
    // integer gives the key's default and not false: Gaiji=off and an empty Gaiji= both leave the
    // conversion on, and only Gaiji=0 among these turns it off.
    const Case cases[] = {
        // A file of today's program, without the sections.
        {"FileWithoutTheSections", kDefaultConfig, false, QString(), false, true, false},
        {"EveryKeyWithLf",
         "[Update]\nEnabled=1\nPrevious=" + kPreviousPathCp932
             + "\nFetchAll=1\n[Output]\nGaiji=0\nExtraColumns=1\nWorkbook=1\n",
         true, kPreviousPath, true, false, true, true},
        {"SectionsTheOtherWayRound", "[Output]\r\nGaiji=0\r\n[Update]\r\nFetchAll=-3\r\n", false, QString(), true,
         false, false},
        // Not integers: the defaults, so the gaiji stay converted.
        {"ValuesThatAreNotIntegers",
         "[Update]\nEnabled=yes\nFetchAll=\n[Output]\nGaiji=off\nExtraColumns=on\nWorkbook=yes\n", false, QString(),
         false, true, false},
        {"EmptyGaiji", "[Output]\nGaiji=\n", false, QString(), false, true, false},
        // The keys count only in their own sections.
        {"KeysInTheWrongSection", "[Config]\nEnabled=1\nPrevious=/a.csv\nGaiji=0\nExtraColumns=1\nWorkbook=1\n", false,
         QString(), false, true, false},
    };
    // The file is replaced in each round, so a key missing from one case cannot be answered by the
    // case before.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.text);
        const auto values = loadSettingsFile(m_path);
        ASSERT_TRUE(values.has_value());
        EXPECT_EQ(values->refresh, c.refresh);
        EXPECT_EQ(values->previousPath, c.previousPath);
        EXPECT_EQ(values->fetchAll, c.fetchAll);
        EXPECT_EQ(values->gaijiToCharacters, c.gaiji);
        EXPECT_EQ(values->extraColumns, c.extraColumns);
        EXPECT_EQ(values->workbook, c.workbook);
    }
}

TEST_F(SettingsFileTest, ConfigOfAnEarlierFileIsKeptByteForByte)
{
    // A file of today's program with conditions in it: saving the same
    // conditions with the new sections changes nothing before them.
    QByteArray config = "[Config]\r\nChkCount=1\r\nCount=120\r\n";
    config += "Name=" + kTradeNameCp932 + "\r\n";
    config += "LicneseNo1=100\r\nLicneseNo2=200\r\nLicense=-1\r\nSort=9\r\nNameCheck=1\r\nArea=0101\r\n";
    writeFile(config);
    const auto values = loadSettingsFile(m_path);
    ASSERT_TRUE(values.has_value());
    // Starts from the loaded values and changes only what is stored outside [Config], so a
    // difference in that section can only come from the load or the save.
    SettingsValues changed = *values;
    changed.refresh = true;
    changed.previousPath = kPreviousPath;
    changed.gaijiToCharacters = false;
    ASSERT_TRUE(saveSettingsFile(m_path, changed));

    const QByteArray written = readFile();
    // The prefix reaches to the [Update] header, so neither a further [Config] key nor another
    // number of empty lines can slip in between. License=-1 has to come back with its sign.
    EXPECT_TRUE(written.startsWith(config + "\r\n\r\n[Update]\r\n")) << written.constData();
    EXPECT_TRUE(written.endsWith("[Output]\r\nGaiji=0\r\nExtraColumns=0\r\nWorkbook=0\r\n")) << written.constData();
}

TEST_F(SettingsFileTest, SavedValuesLoadBackUnchanged)
{
    // Fields left unset take part too: nameKana and countTicked must come back false.
    SettingsValues values;
    values.count = QStringLiteral("5");
    values.name = kTradeName;
    values.license = -1;
    values.sort = 3;
    // The area is text with one character a row; 47 digits would not fit an integer, so it must
    // not be read as a number.
    values.area = QString(47, QLatin1Char('1'));
    ASSERT_TRUE(saveSettingsFile(m_path, values));

    const auto loaded = loadSettingsFile(m_path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->name, kTradeName);
    EXPECT_EQ(loaded->count, values.count);
    EXPECT_EQ(loaded->license, -1);
    EXPECT_EQ(loaded->sort, 3);
    EXPECT_FALSE(loaded->nameKana);
    EXPECT_FALSE(loaded->countTicked);
    EXPECT_EQ(loaded->area, values.area);
}

// A previous file's path that CP932 cannot hold exactly reads back exactly;
// one it can hold is written as before, and a path changed by hand in the
// file wins over the exact one kept for what was written before.
TEST_F(SettingsFileTest, APreviousPathReadsBackExactly)
{
    struct Case
    {
        const char *name;
        QString path;
        bool exactKey; // "PreviousUtf8" stands in the file
    };
    // The last case must be one with the exact key: the edit after the loop works on the file it
    // leaves behind.
    const Case cases[] = {
        {"Cp932", QStringLiteral("/home/営業/宅建業者一覧_2026-11.csv"), false},
        {"WaveDash", QStringLiteral("/home/営業/4月〜6月/一覧.csv"), true},
        {"AccentedLetters", QStringLiteral("/home/José/Résumé/一覧.csv"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsValues values;
        values.previousPath = c.path;
        ASSERT_TRUE(saveSettingsFile(m_path, values));

        EXPECT_EQ(loadSettingsFile(m_path)->previousPath, c.path);
        EXPECT_EQ(readFile().contains("PreviousUtf8="), c.exactKey);
    }
    // Changes only the Previous= line and leaves the PreviousUtf8= line with the old path. The
    // search cannot hit the longer key, whose name goes on before the equals sign. The two lines
    // now disagree, and the hand-written one has to win.
    QByteArray edited = readFile();
    const qsizetype at = edited.indexOf("Previous=");
    edited.replace(at, edited.indexOf("\r\n", at) - at, "Previous=/home/other.csv");
    writeFile(edited);
    EXPECT_EQ(loadSettingsFile(m_path)->previousPath, QStringLiteral("/home/other.csv"));
}

// The window writes the monthly folder on its own: every other key stays as
// it was, and a folder CP932 cannot hold reads back exactly.
TEST_F(SettingsFileTest, TheMonthlyFolderIsWrittenAloneAndReadsBackExactly)
{
    // A file as the program writes it, two empty lines between sections.
    const QByteArray before = "[Config]\r\nName=" + kTradeNameCp932
        + "\r\n\r\n\r\n[Update]\r\nPrevious=" + kPreviousPathCp932 + "\r\n";
    // Only one key stands in each section, so a save that filled in the missing ones would break
    // the prefix compared below.
    writeFile(before);
    const QString folder = QStringLiteral("/home/営業/4月〜6月");
    ASSERT_TRUE(saveMonthlyFolder(m_path, folder));
    const QByteArray written = readFile();
    // The new section goes to the end of the file, set off by the same two empty lines as the
    // others.
    EXPECT_TRUE(written.startsWith(before + "\r\n\r\n[Monthly]\r\nFolder=")) << written.constData();
    const auto loaded = loadSettingsFile(m_path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->monthlyFolder, folder);
    EXPECT_EQ(loaded->name, kTradeName);
    EXPECT_EQ(loaded->previousPath, kPreviousPath);

    // The conditions written after it leave it be.
    ASSERT_TRUE(saveSettingsFile(m_path, *loaded));
    // The save adds the missing keys of the other sections around the folder, which still has to
    // read back exactly.
    EXPECT_EQ(loadSettingsFile(m_path)->monthlyFolder, folder);
}

TEST_F(SettingsFileTest, KeysAndSectionsWrittenByHandSurviveASave)
{
    // The file has LF line ends, a comment, an unknown section before [Config] and unknown keys in
    // known sections. The save turns the line ends into CR LF and keeps the rest.
    writeFile("; kept by hand\n"
              "\n"
              "[Other]\n"
              "Foo=bar\n"
              "[Config]\n"
              "Name=old\n"
              "Extra=keep me\n"
              "[Output]\n"
              "Font=kept\n"
              "Gaiji=1\n");
    SettingsValues values;
    values.name = QStringLiteral("new");
    ASSERT_TRUE(saveSettingsFile(m_path, values));

    const QByteArray written = readFile();
    EXPECT_TRUE(written.contains("; kept by hand\r\n")) << written.constData();
    EXPECT_TRUE(written.contains("[Other]\r\nFoo=bar\r\n")) << written.constData();
    // A key already in the file keeps its place; the others follow it.
    EXPECT_TRUE(written.contains("[Config]\r\nName=new\r\nExtra=keep me\r\nChkCount=0\r\n")) << written.constData();
    // Gaiji already stands behind Font, so it is written in place and not a second time.
    EXPECT_TRUE(written.contains("[Output]\r\nFont=kept\r\nGaiji=1\r\n")) << written.constData();
    // Would find the old name if Name=new had been added beside it. The search covers the whole
    // file and Folder= contains the same three letters, so the check also relies on this save
    // writing no such line.
    EXPECT_FALSE(written.contains("old"));
}

// Blanks at both ends go, those inside stay. A line end left in a value would split its line in
// the file.
TEST_F(SettingsFileTest, TextValuesAreTrimmedOnSave)
{
    struct Case
    {
        const char *name;
        QString typed;
        QByteArray stored;
    };
    // QString::trimmed() alone would not meet the last case, as it counts U+3000 as a space and
    // removes it.
    const Case cases[] = {
        {"BlanksAround", QStringLiteral(" \t abc \r\n"), "abc"},
        {"SpaceInside", QStringLiteral("a b"), "a b"},
        {"BlanksOnly", QStringLiteral("   "), ""},
        // The ideographic space is text, not a blank.
        {"IdeographicSpacesStay", QStringLiteral("\u3000x\u3000"), "\x81\x40x\x81\x40"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsValues values;
        values.name = c.typed;
        values.count = c.typed;
        values.licenseNo1 = c.typed;
        values.licenseNo2 = c.typed;
        ASSERT_TRUE(saveSettingsFile(m_path, values));
        const QByteArray written = readFile();
        // Each key is compared up to its line end, so a blank left on either side of the value
        // fails. Count= also occurs inside ChkCount=0, but no case stores 0, so that line cannot
        // match by mistake.
        for (const char *key : {"Name=", "Count=", "LicneseNo1=", "LicneseNo2="})
            EXPECT_TRUE(written.contains(key + c.stored + "\r\n")) << key;
    }
}

// The character at a row's position decides its tick, and only an ASCII 1 sets it. For three rows
// "x1 " gives false, true, false. Rows beyond the end of the text stay unticked, and characters
// beyond the last row are ignored.
TEST_F(SettingsFileTest, AreaTicksRowsByCharacter)
{
    struct Case
    {
        const char *name;
        QString area;
        QVector<bool> ticked;
    };
    const Case cases[] = {
        {"Empty", QString(), {false, false, false}},
        {"FirstRow", QStringLiteral("1"), {true, false, false}},
        {"FirstAndThirdRows", QStringLiteral("101"), {true, false, true}},
        {"MoreCharactersThanRows", QStringLiteral("1111"), {true, true, true}},
        {"OtherCharactersLeaveTheirRowsUnticked", QStringLiteral("x1 "), {false, true, false}},
        {"FullWidthOneIsNoTick", QStringLiteral("\uFF11\u0031"), {false, true, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(areaTicks(c.area, 3), c.ticked);
    }

    // The way back writes one character a row, 0 for the unticked ones, so each row keeps its
    // position.
    EXPECT_EQ(areaText({true, false, false, true}), QStringLiteral("1001"));
}

TEST_F(SettingsFileTest, MissingFileGivesNothingAndMissingKeysTheirDefaults)
{
    // Must come before loadWritten, which creates the file.
    EXPECT_FALSE(loadSettingsFile(m_path).has_value());

    // A file without any known key still loads: only a missing file gives no values at all.
    const SettingsValues values = loadWritten("Unknown=1\r\n");
    EXPECT_FALSE(values.countTicked);
    EXPECT_TRUE(values.count.isEmpty());
    EXPECT_TRUE(values.name.isEmpty());
    EXPECT_TRUE(values.licenseNo1.isEmpty());
    EXPECT_TRUE(values.licenseNo2.isEmpty());
    EXPECT_EQ(values.license, 0);
    EXPECT_EQ(values.sort, 0);
    EXPECT_FALSE(values.nameKana);
    EXPECT_TRUE(values.area.isEmpty());
}

// The whole text has to be an integer; 12x gives 0 and not the 12 a parser stopping at the first
// letter would give. The flags go by non-zero, so -1 sets nameKana and countTicked, while abc
// leaves them false.
TEST_F(SettingsFileTest, IntegersThatAreNotIntegersReadAsZero)
{
    struct Case
    {
        const char *name;
        QByteArray text;
        int value;
    };
    const Case cases[] = {
        {"Positive", "15", 15},
        {"Negative", "-1", -1},
        {"Letters", "abc", 0},
        {"Empty", "", 0},
        {"Fraction", "1.5", 0},
        {"LetterAfterDigits", "12x", 0},
        {"FullWidthDigit", "\x82\x50", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SettingsValues values = loadWritten("License=" + c.text + "\r\nSort=" + c.text + "\r\nNameCheck=" + c.text
                                                  + "\r\nChkCount=" + c.text + "\r\n");
        EXPECT_EQ(values.license, c.value);
        EXPECT_EQ(values.sort, c.value);
        EXPECT_EQ(values.nameKana, c.value != 0);
        EXPECT_EQ(values.countTicked, c.value != 0);
    }
}

// The header written by loadWritten ends in CR LF, so the Lf case mixes both line ends in one
// file. A CR left on a value would show as a difference in the comparisons, and Area=01 keeps its
// leading zero as text.
TEST_F(SettingsFileTest, ReadsLfAndCrLfAlike)
{
    struct Case
    {
        const char *name;
        QByteArray lines;
    };
    const Case cases[] = {
        {"Lf", "Name=" + kTradeNameCp932 + "\nCount=7\nArea=01\n"},
        {"CrLf", "Name=" + kTradeNameCp932 + "\r\nCount=7\r\nArea=01\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SettingsValues values = loadWritten(c.lines);
        EXPECT_EQ(values.name, kTradeName);
        EXPECT_EQ(values.count, QStringLiteral("7"));
        EXPECT_EQ(values.area, QStringLiteral("01"));
    }
}

// Uses a folder of its own, because the fixture's already has db. The save has to report failure
// and leave the folder empty, without creating db on the way.
TEST_F(SettingsFileTest, MissingDbFolderWritesNothing)
{
    QTemporaryDir bare;
    const QString path = settingsPath(bare.path());
    EXPECT_FALSE(loadSettingsFile(path).has_value());
    EXPECT_FALSE(saveSettingsFile(path, SettingsValues()));
    EXPECT_TRUE(QDir(bare.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

} // namespace
