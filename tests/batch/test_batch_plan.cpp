#include "batch/BatchExit.h"
#include "batch/BatchPlan.h"
#include "batch/MonthlyFolder.h"
#include "extract/Workbook.h"
#include "platform/Prompts.h"
#include "run/ResumeFile.h"
#include "run/UnfinishedFiles.h"
#include "support/EnvironmentGuard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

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
    void keepPlace(const QString &outputPath, const QString &finalPath = QString()) const
    {
        ResumePlace place;
        place.outputPath = outputPath;
        place.finalPath = finalPath;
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

TEST_F(Plan, MonthlyRefreshesFromTheNewestFinishedListOfOurs)
{
    writeList(monthly(QStringLiteral("2026-09")));
    writeList(monthly(QStringLiteral("2026-10")));
    // Newer, but not a list to refresh from: a header only, a stranger's
    // file, a name of another pattern, an unfinished month, a later month.
    writeBytes(monthly(QStringLiteral("2026-11")), QByteArray());
    writeList(path(QStringLiteral("monthly/宅建業者一覧_2026-11 (2).csv")));
    writeList(monthly(QStringLiteral("2026-11_作成中")));
    writeList(monthly(QStringLiteral("2027-01")));

    const BatchPlanning planning = monthlyPlan();
    ASSERT_TRUE(planning.plan) << planning.message.toStdString();
    EXPECT_EQ(planning.plan->outputPath, monthly(QStringLiteral("2026-12_作成中")));
    EXPECT_EQ(planning.plan->finalPath, monthly(QStringLiteral("2026-12")));
    EXPECT_TRUE(planning.plan->choices.refresh);
    EXPECT_EQ(planning.plan->choices.previousPath, monthly(QStringLiteral("2026-10")));
    EXPECT_EQ(planning.plan->conditions.areaTicked, (QVector<bool>{false, true}));
    EXPECT_TRUE(planning.plan->notes.isEmpty());
}

// A month's list has its final name only when it is whole; whatever a run
// of this month left, the monthly run finds the month done, goes on with it
// or makes it anew, and never writes a finished list.
TEST_F(Plan, ThisMonthsListDoneStoppedOrLeftHalfway)
{
    const QString finished = monthly(QStringLiteral("2026-12"));
    const QString working = monthly(QStringLiteral("2026-12_作成中"));
    const QString resumePath = path(QStringLiteral("db/resume.json"));
    enum class Then { Done, GoesOn, Anew, Refused };
    struct Case
    {
        const char *name;
        std::function<void()> leave; // what the month's runs left
        bool startNew;
        Then then;
    } cases[] = {
        {"Finished", [&] { writeList(finished); }, false, Then::Done},
        {"Stopped", [&] { writeList(working), keepPlace(working, finished); }, false, Then::GoesOn},
        {"StoppedAndNew", [&] { writeList(working), keepPlace(working, finished); }, true, Then::Anew},
        // A power cut after the run took its final names, before its place
        // went; or halfway through them.
        {"PlaceLeftAfterTheEnd", [&] { writeList(finished), keepPlace(working, finished); }, false, Then::Done},
        {"NamesTakenHalfway",
         [&] {
             writeList(working), keepPlace(working, finished);
             writeBytes(monthly(QStringLiteral("2026-12_変更")), "\"区分\"\r\n");
         },
         false, Then::Done},
        // Its place went (the window started anew): the month is made anew.
        {"PlaceLost", [&] { writeList(working); }, false, Then::Anew},
        // An earlier release wrote the month under its final name.
        {"StoppedByAnEarlierRelease", [&] { writeList(finished), keepPlace(finished); }, false, Then::GoesOn},
        {"FinalNameNotOurs", [&] { writeBytes(finished, "\"業者ID\",\"免"); }, false, Then::Refused},
        // A folder where the month's workbook will go is no file the run
        // moved: the run did not complete.
        {"FolderAtTheWorkbooksFinalName",
         [&] {
             writeList(working), keepPlace(working, finished);
             QDir().mkpath(workbookPath(finished));
         },
         false, Then::GoesOn},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(path(QStringLiteral("monthly"))).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("monthly"))));
        QFile::remove(resumePath);
        c.leave();

        const BatchPlanning planning = monthlyPlan(c.startNew);
        switch (c.then) {
        case Then::Done:
            EXPECT_FALSE(planning.plan);
            EXPECT_EQ(planning.exitCode, BatchExit::Completed);
            EXPECT_TRUE(planning.message.contains(QStringLiteral("今月の一覧は作成済みです")));
            EXPECT_TRUE(QFile::exists(finished) && !QFile::exists(working));
            EXPECT_FALSE(QFile::exists(resumePath)) << "the place of a completed month goes";
            break;
        case Then::GoesOn:
        case Then::Anew: {
            ASSERT_TRUE(planning.plan) << planning.message.toStdString();
            EXPECT_EQ(planning.plan->resumeAnswer, c.then == Then::GoesOn ? MessageAnswer::Yes : MessageAnswer::No);
            EXPECT_EQ(planning.plan->outputPath, working) << "a file changed since the stop is made anew";
            EXPECT_EQ(planning.plan->finalPath, finished);
            EXPECT_FALSE(QFile::exists(finished)) << "nothing unfinished under the final name";
            const std::optional<ResumePlace> place = ResumeFile(resumePath).load().place;
            if (c.then == Then::GoesOn) {
                ASSERT_TRUE(place);
                EXPECT_EQ(place->outputPath, working);
                EXPECT_EQ(place->finalPath, finished);
            }
            break;
        }
        case Then::Refused:
            EXPECT_FALSE(planning.plan);
            EXPECT_EQ(planning.exitCode, BatchExit::Files);
            EXPECT_TRUE(planning.message.contains(finished));
            break;
        }
    }
}

// A month finished without the workbook the run asks for owes it: the plan
// is to make it from the list, and a run that finds the lock held says the
// month is not done.
TEST_F(Plan, AMonthFinishedWithoutTheWorkbookAskedForOwesIt)
{
    const QString finished = monthly(QStringLiteral("2026-12"));
    enum class AtItsName { Nothing, Workbook, Folder };
    const struct Case
    {
        const char *name;
        QByteArray settings;
        bool option; // --xlsx
        AtItsName there;
        bool owed;
    } cases[] = {
        {"ChosenInTheWindow", "[Output]\r\nWorkbook=1\r\nGaiji=0\r\n", false, AtItsName::Nothing, true},
        {"ChosenOnTheCommandLine", "", true, AtItsName::Nothing, true},
        {"NotChosen", "[Output]\r\nWorkbook=0\r\n", false, AtItsName::Nothing, false},
        {"MadeAlready", "[Output]\r\nWorkbook=1\r\n", false, AtItsName::Workbook, false},
        // Left by an earlier release that moved it there: no workbook.
        {"AFolderInItsPlace", "[Output]\r\nWorkbook=1\r\n", false, AtItsName::Folder, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(path(QStringLiteral("monthly"))).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("monthly"))));
        writeBytes(path(QStringLiteral("db/prm.ini")), c.settings);
        writeList(finished);
        if (c.there == AtItsName::Workbook)
            writeBytes(workbookPath(finished), "PK");
        if (c.there == AtItsName::Folder) {
            ASSERT_TRUE(QDir().mkpath(workbookPath(finished)));
        }

        BatchOptions options;
        options.monthly = true;
        options.monthlyFolder = path(QStringLiteral("monthly"));
        options.workbook = c.option;
        const BatchPlanning planning = planBatch(options, root.path(), lists, December);
        EXPECT_FALSE(planning.plan) << "the list is never written again";
        ASSERT_EQ(planning.workbook.has_value(), c.owed) << planning.message.toStdString();
        if (c.owed) {
            EXPECT_EQ(planning.workbook->listPath, finished);
            EXPECT_EQ(planning.workbook->ordinaryGaiji, !c.settings.contains("Gaiji=0"));
        } else {
            EXPECT_EQ(planning.exitCode, BatchExit::Completed);
            EXPECT_TRUE(planning.message.contains(QStringLiteral("今月の一覧は作成済みです")));
        }
        EXPECT_EQ(finishedMonthList(options, root.path(), December).has_value(), !c.owed);
    }
}

// A month that stopped and never went on blocks no later month: its place is
// set aside, its file keeps (or, from an earlier release, takes) its working
// name, and this month is refreshed from the newest finished list.
TEST_F(Plan, AnEarlierMonthLeftUnfinishedIsSetAsideOnce)
{
    struct Case
    {
        const char *name;
        QString output; // of the stopped November run
        QString finalPath;
    } cases[] = {
        {"WorkingName", monthly(QStringLiteral("2026-11_作成中")), monthly(QStringLiteral("2026-11"))},
        {"AnEarlierRelease", monthly(QStringLiteral("2026-11")), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &name : QDir(path(QStringLiteral("monthly"))).entryList(QDir::Files))
            QFile::remove(path(QStringLiteral("monthly/") + name));
        writeList(monthly(QStringLiteral("2026-10")));
        writeList(c.output);
        keepPlace(c.output, c.finalPath);

        const BatchPlanning planning = monthlyPlan();
        ASSERT_TRUE(planning.plan) << planning.message.toStdString();
        EXPECT_EQ(planning.plan->resumeAnswer, MessageAnswer::No);
        EXPECT_EQ(planning.plan->choices.previousPath, monthly(QStringLiteral("2026-10")));
        EXPECT_FALSE(QFile::exists(monthly(QStringLiteral("2026-11"))));
        EXPECT_TRUE(QFile::exists(monthly(QStringLiteral("2026-11_作成中"))));
        ASSERT_EQ(planning.plan->notes.size(), 1);
        EXPECT_TRUE(planning.plan->notes.first().contains(QStringLiteral("2026年11月")));
        EXPECT_TRUE(planning.plan->notes.first().contains(monthly(QStringLiteral("2026-11_作成中"))));
        EXPECT_FALSE(ResumeFile(path(QStringLiteral("db/resume.json"))).load().place);
        EXPECT_TRUE(unfinishedFile(root.path(), monthly(QStringLiteral("2026-11_作成中"))))
            << "recorded as the unfinished file it is";
        EXPECT_TRUE(monthlyPlan().plan->notes.isEmpty()) << "said once";
    }
}

// The place of a run the window or --output started is not the monthly
// run's to go on with or to drop: it says which run and how to go on.
TEST_F(Plan, AnotherRunsPlaceNeedsResumeOrNew)
{
    keepPlace(path(QStringLiteral("window.csv")));
    const BatchPlanning planning = monthlyPlan();
    EXPECT_FALSE(planning.plan);
    EXPECT_EQ(planning.exitCode, BatchExit::Usage);
    for (const QString &word :
         {path(QStringLiteral("window.csv")), QStringLiteral("--resume"), QStringLiteral("--new")})
        EXPECT_TRUE(planning.message.contains(word)) << planning.message.toStdString();
    const BatchPlanning anew = monthlyPlan(true);
    ASSERT_TRUE(anew.plan);
    EXPECT_EQ(anew.plan->resumeAnswer, MessageAnswer::No);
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
    EXPECT_FALSE(planning.plan->choices.workbook);

    // The previous file as the output: a refresh in place.
    options.outputPath = path(QStringLiteral("april.csv"));
    options.prefectures = {QStringLiteral("青森県")};
    options.extraColumns = true;
    options.workbook = true;
    planning = planBatch(options, root.path(), lists, December);
    ASSERT_TRUE(planning.plan) << planning.message.toStdString();
    EXPECT_EQ(planning.plan->conditions.areaTicked, (QVector<bool>{false, true}));
    EXPECT_TRUE(planning.plan->choices.extraColumns);
    EXPECT_TRUE(planning.plan->choices.workbook);

    // The monthly folder of the settings, made when missing; the saved
    // refresh does not count there.
    BatchOptions month;
    month.monthly = true;
    planning = planBatch(month, root.path(), lists, December);
    ASSERT_TRUE(planning.plan) << planning.message.toStdString();
    EXPECT_EQ(planning.plan->finalPath, path(QStringLiteral("lists/宅建業者一覧_2026-12.csv")));
    EXPECT_EQ(planning.plan->outputPath, path(QStringLiteral("lists/宅建業者一覧_2026-12_作成中.csv")));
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
