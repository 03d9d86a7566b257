#include "batch/BatchExit.h"
#include "batch/BatchPlan.h"
#include "batch/MonthlyFolder.h"
#include "platform/Prompts.h"
#include "run/ResumeFile.h"
#include "support/EnvironmentGuard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QDate December = QDate(2026, 12, 17);

// A data folder with a "db", and a monthly folder beside it.
class Plan : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("db")));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("monthly")));
        lists.prefectures = {QStringLiteral("北海道"), QStringLiteral("青森県")};
        lists.licenseAuthorities = {QStringLiteral("（指定なし）")};
        lists.sortOrders = {QStringLiteral("a"), QStringLiteral("b")};
    }

    QString path(const QString &name) const { return root.path() + QLatin1Char('/') + name; }
    QString monthly(const QString &month) const
    {
        return path(QStringLiteral("monthly/宅建業者一覧_%1.csv").arg(month));
    }

    // A list the program wrote, with rows.
    void writeList(const QString &to) const
    {
        QFile::remove(to);
        ASSERT_TRUE(QFile::copy(QStringLiteral(PERMORE_SAMPLE_LIST), to));
    }
    void writeBytes(const QString &to, const QByteArray &bytes) const
    {
        QFile file(to);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void keepPlace(const QString &outputPath) const
    {
        ResumePlace place;
        place.outputPath = outputPath;
        place.conditions.areaTicked = {false, true};
        ASSERT_TRUE(ResumeFile(path(QStringLiteral("db/resume.json"))).save(place));
    }
    BatchPlanning monthlyPlan(bool startNew = false) const
    {
        BatchOptions options;
        options.monthly = true;
        options.startNew = startNew;
        options.monthlyFolder = path(QStringLiteral("monthly"));
        options.prefectures = {QStringLiteral("2")};
        return planBatch(options, root.path(), lists, December);
    }

    QTemporaryDir root;
    ControlLists lists;
};

TEST_F(Plan, MonthlyRefreshesFromTheNewestEarlierListOfOurs)
{
    writeList(monthly(QStringLiteral("2026-09")));
    writeList(monthly(QStringLiteral("2026-10")));
    // Newer, but not a list to refresh from: a header only, a stranger's
    // file, a name of another pattern, a later month.
    writeBytes(monthly(QStringLiteral("2026-11")), QByteArray());
    writeList(path(QStringLiteral("monthly/宅建業者一覧_2026-11 (2).csv")));
    writeList(monthly(QStringLiteral("2027-01")));

    const BatchPlanning planning = monthlyPlan();
    ASSERT_TRUE(planning.plan) << planning.message.toStdString();
    EXPECT_EQ(planning.plan->outputPath, monthly(QStringLiteral("2026-12")));
    EXPECT_TRUE(planning.plan->choices.refresh);
    EXPECT_EQ(planning.plan->choices.previousPath, monthly(QStringLiteral("2026-10")));
    EXPECT_EQ(planning.plan->conditions.areaTicked, (QVector<bool>{false, true}));

    // The output of a run that stopped is no list to refresh from.
    QFile::remove(monthly(QStringLiteral("2026-09")));
    keepPlace(monthly(QStringLiteral("2026-10")));
    const BatchPlanning afterStop = monthlyPlan(true);
    ASSERT_TRUE(afterStop.plan);
    EXPECT_FALSE(afterStop.plan->choices.refresh) << "the first list of the folder: a full run";
}

TEST_F(Plan, ThisMonthsListDoneStoppedOrLeftHalfway)
{
    const QString december = monthly(QStringLiteral("2026-12"));
    writeList(december);
    BatchPlanning planning = monthlyPlan();
    EXPECT_FALSE(planning.plan);
    EXPECT_EQ(planning.exitCode, BatchExit::Completed);
    EXPECT_TRUE(planning.message.contains(QStringLiteral("今月の一覧は作成済みです")));

    // Stopped: it goes on, whatever the settings say.
    keepPlace(december);
    planning = monthlyPlan();
    ASSERT_TRUE(planning.plan);
    EXPECT_EQ(planning.plan->resumeAnswer, MessageAnswer::Yes);
    EXPECT_TRUE(planning.plan->outputPath.isEmpty());
    planning = monthlyPlan(true);
    EXPECT_EQ(planning.exitCode, BatchExit::Files) << "--new never overwrites the month's list";

    // Cut off without a place: left for a person to look at.
    QFile::remove(path(QStringLiteral("db/resume.json")));
    writeBytes(december, QByteArray("\"業者ID\",\"免"));
    planning = monthlyPlan();
    EXPECT_FALSE(planning.plan);
    EXPECT_EQ(planning.exitCode, BatchExit::Files);
    EXPECT_TRUE(planning.message.contains(december));
}

TEST_F(Plan, SettingsAreTheWindowsAndOptionsOverrideThem)
{
    writeBytes(path(QStringLiteral("db/prm.ini")),
               "[Config]\r\nArea=10\r\nLicense=5\r\nSort=1\r\nName=ABC\r\n[Update]\r\nEnabled=1\r\nPrevious="
                   + path(QStringLiteral("april.csv")).toUtf8()
                   + "\r\n[Monthly]\r\nFolder=" + path(QStringLiteral("lists")).toUtf8() + "\r\n");
    writeList(path(QStringLiteral("april.csv")));
    BatchOptions options;
    options.outputPath = path(QStringLiteral("may"));
    BatchPlanning planning = planBatch(options, root.path(), lists, December);
    ASSERT_TRUE(planning.plan) << planning.message.toStdString();
    EXPECT_EQ(planning.plan->outputPath, path(QStringLiteral("may.csv")));
    EXPECT_EQ(planning.plan->conditions.areaTicked, (QVector<bool>{true, false}));
    EXPECT_EQ(planning.plan->conditions.licenseIndex, -1) << "an index outside the list chooses nothing";
    EXPECT_EQ(planning.plan->conditions.sortIndex, 1);
    EXPECT_EQ(planning.plan->conditions.name, QStringLiteral("ABC"));
    EXPECT_TRUE(planning.plan->choices.refresh);
    EXPECT_FALSE(planning.plan->choices.extraColumns);

    // The previous file as the output: a refresh in place.
    options.outputPath = path(QStringLiteral("april.csv"));
    options.prefectures = {QStringLiteral("青森県")};
    options.extraColumns = true;
    planning = planBatch(options, root.path(), lists, December);
    ASSERT_TRUE(planning.plan) << planning.message.toStdString();
    EXPECT_EQ(planning.plan->conditions.areaTicked, (QVector<bool>{false, true}));
    EXPECT_TRUE(planning.plan->choices.extraColumns);

    // The monthly folder of the settings, made when missing; the saved
    // refresh does not count there.
    BatchOptions month;
    month.monthly = true;
    planning = planBatch(month, root.path(), lists, December);
    ASSERT_TRUE(planning.plan) << planning.message.toStdString();
    EXPECT_EQ(planning.plan->outputPath, path(QStringLiteral("lists/宅建業者一覧_2026-12.csv")));
    EXPECT_FALSE(planning.plan->choices.refresh);
}

TEST_F(Plan, AnUnreadablePlaceIsSetAsideAndSaid)
{
    writeBytes(path(QStringLiteral("db/resume.json")), "{not json");
    BatchOptions options;
    options.outputPath = path(QStringLiteral("out.csv"));
    options.prefectures = {QStringLiteral("1")};
    const BatchPlanning planning = planBatch(options, root.path(), lists, December);
    EXPECT_TRUE(planning.plan) << "no place to go on from: a new run";
    EXPECT_TRUE(planning.note.contains(path(QStringLiteral("db/resume.json")))) << planning.note.toStdString();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("db/resume.json"))));
}

TEST(MonthlyFolderName, SettingsThenDocumentsThenHome)
{
    QTemporaryDir home;
    const EnvironmentGuard homeGuard("HOME", home.path().toUtf8());
    const EnvironmentGuard configGuard("XDG_CONFIG_HOME");
    EXPECT_EQ(monthlyFolder(QStringLiteral("/srv/lists/")), QStringLiteral("/srv/lists"));
    EXPECT_EQ(monthlyFolder(QString()), home.path() + QStringLiteral("/ペルモア"));
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents")));
    EXPECT_EQ(monthlyFolder(QString()), home.path() + QStringLiteral("/Documents/ペルモア"));
    EXPECT_EQ(monthFileName(QDate(2027, 1, 31)), QStringLiteral("宅建業者一覧_2027-01.csv"));
}

} // namespace
