/*
 * Checks which folder dataFolder() picks for a program and what it creates on the way. A db folder
 * beside the program wins; without one the folder under HOME is used and made. The fixture builds
 * both places in a temporary folder and redirects Qt's messages into g_warnings, so that a test
 * can check the path, the folders on disk and the warnings together.
 */
#include "platform/DataFolder.h"
#include "support/EnvironmentGuard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Global because a Qt message handler is a plain function and can carry no object; SetUp() empties
// it for each test.
QStringList g_warnings;

void collectWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        g_warnings << message;
}

// A program folder and a home of the test's own; the per-user folder is
// looked up as the program does, under HOME.
class DataFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("app")));
        QCoreApplication::setApplicationName(QStringLiteral("permore"));
        g_warnings.clear();
        previousHandler = qInstallMessageHandler(collectWarning);
    }

    void TearDown() override { qInstallMessageHandler(previousHandler); }

    // The members below are built from this one in order of declaration, so root must stay first
    // and home before homeVariable.
    QTemporaryDir root;
    QString program = root.path() + QStringLiteral("/app");
    QString home = root.path() + QStringLiteral("/home");
    QString userFolder = home + QStringLiteral("/.local/share/permore");
    EnvironmentGuard homeVariable{"HOME", QFile::encodeName(home)};
    EnvironmentGuard dataHomeVariable{"XDG_DATA_HOME"};
    // Null stands for Qt's default handler, which TearDown() then restores if SetUp() stopped
    // before installing its own.
    QtMessageHandler previousHandler = nullptr;
};

TEST_F(DataFolderTest, BuildFolderKeepsItsDbAndAnInstalledProgramUsesTheUsersFolder)
{
    struct Case
    {
        const char *name;
        bool dbBesideProgram;
        bool userDbThere;
        bool expectBeside;
    };
    const Case cases[] = {
        {"RunFromTheBuildFolder", true, false, true},
        {"BuildFolderBesideAUserFolderOfAnInstalledCopy", true, true, true},
        {"InstalledFirstStart", false, false, false},
        {"InstalledLaterStart", false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture: without this, the db beside the program from the second
        // case would decide the third.
        QDir(program + QStringLiteral("/db")).removeRecursively();
        QDir(home).removeRecursively();
        if (c.dbBesideProgram) {
            ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/db")));
        }
        if (c.userDbThere) {
            ASSERT_TRUE(QDir().mkpath(userFolder + QStringLiteral("/db")));
        }

        const QString folder = dataFolder(program);

        EXPECT_EQ(folder, c.expectBeside ? program : userFolder);
        EXPECT_TRUE(QDir(folder + QStringLiteral("/db")).exists());
        EXPECT_EQ(QDir(program + QStringLiteral("/db")).exists(), c.dbBesideProgram)
            << "db is never made beside the program";
        EXPECT_EQ(QDir(userFolder).exists(), c.userDbThere || !c.expectBeside)
            << "the user's folder is made only when it is used";
        EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(u'\n').toStdString();
    }
}

TEST_F(DataFolderTest, UserFolderThatCannotBeMadeIsReported)
{
    // A file where the data folder's parent should be.
    ASSERT_TRUE(QDir().mkpath(home));
    // Making a folder below a plain file fails whatever the user's rights, even for root.
    QFile blocker(home + QStringLiteral("/.local"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // The path is returned even though the folder could not be made.
    EXPECT_EQ(dataFolder(program), userFolder);
    ASSERT_EQ(g_warnings.size(), 1);
    EXPECT_TRUE(g_warnings.first().contains(userFolder)) << g_warnings.first().toStdString();
}

} // namespace
