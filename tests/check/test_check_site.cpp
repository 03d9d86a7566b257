/*
 * Checks the steps around a site check: turning the user's argument into a prefecture index,
 * refusing an unknown one, and making the folder for the saved pages. The folder goes under db in
 * the data path if that exists, and otherwise into the system's temporary directory.
 */
#include "ScriptedBrowser.h"

#include "check/CheckSite.h"
#include "check/SiteCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Codes count from 1 and indexes from 0, so "13" gives 12. Blanks around a name are ignored, but a
// sign or a missing suffix is refused.
TEST(CheckSite, PrefectureByNameOrCode)
{
    struct Case
    {
        const char *name;
        QString argument;
        std::optional<int> index;
    };
    const Case cases[] = {
        {"Name", u"東京都"_s, 12},
        {"NameWithBlanks", u" 沖縄県 "_s, 46},
        {"Code", u"13"_s, 12},
        {"CodeOfOneDigit", u"1"_s, 0},
        {"CodeWithZero", u"01"_s, 0},
        {"LastCode", u"47"_s, 46},
        {"CodeBeyondTheList", u"48"_s, std::nullopt},
        {"CodeZero", u"0"_s, std::nullopt},
        {"SignedCode", u"+13"_s, std::nullopt},
        {"NameWithoutItsSuffix", u"東京"_s, std::nullopt},
        {"Empty", QString(), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(prefectureIndexOf(c.argument), c.index);
    }
}

// The argument is refused before browser 1 is sent anywhere and before anything is put in the data
// path.
TEST(CheckSite, UnknownPrefectureAsksForNothing)
{
    QTemporaryDir data;
    ScriptedBrowser browser1;
    ScriptedBrowser browser2;
    QString printed;
    QTextStream out(&printed);

    EXPECT_EQ(checkSite(u"東京"_s, browser1, browser2, out, data.path()), int(CheckOutcome::UnknownPrefecture));
    EXPECT_TRUE(printed.contains(u"都道府県が分かりません / unknown prefecture: 東京"_s));
    EXPECT_TRUE(browser1.navigations.isEmpty());
    EXPECT_TRUE(QDir(data.path()).isEmpty());
}

TEST(CheckSite, EveryCheckHasAFolderOfItsOwn)
{
    QTemporaryDir data;
    // The presence of db is what makes makeCheckFolder choose the data path.
    ASSERT_TRUE(QDir(data.path()).mkdir(u"db"_s));
    const QDateTime now(QDate(2026, 12, 17), QTime(9, 5, 7));

    const QString first = makeCheckFolder(data.path(), now);
    // The same second again: the name is taken, so the second folder gets "-2" instead of sharing
    // the first.
    const QString second = makeCheckFolder(data.path(), now);

    EXPECT_EQ(first, data.filePath(u"db/サイト確認-20261217-090507"_s));
    EXPECT_EQ(second, data.filePath(u"db/サイト確認-20261217-090507-2"_s));
    EXPECT_TRUE(QFileInfo(first).isDir());
    EXPECT_TRUE(QFileInfo(second).isDir());
}

TEST(CheckSite, WithoutADbTheFolderIsTemporary)
{
    QTemporaryDir data;
    const QString folder = makeCheckFolder(data.path(), QDateTime(QDate(2026, 12, 17), QTime(9, 5, 7)));

    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(folder.startsWith(QDir::tempPath()));
    EXPECT_TRUE(QFileInfo(folder).fileName().startsWith(u"permore-サイト確認-20261217-090507-"_s));
    EXPECT_TRUE(QDir(data.path()).isEmpty());
    // The folder lies outside data, whose destructor would not remove it.
    QDir(folder).removeRecursively();
}

} // namespace
