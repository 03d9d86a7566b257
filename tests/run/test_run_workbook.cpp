// The workbook a run writes beside its list once the list is complete.

#include "ThreeHitRun.h"
#include "WorkbookReader.h"

#include "crawl/CrawlDriver.h"
#include "extract/BrokerFile.h"
#include "extract/Workbook.h"

#include <QDir>
#include <QFileInfo>

namespace {

using CrawlPages::hitKey;

class RunWorkbookTest : public ThreeHitRun
{
protected:
    void SetUp() override
    {
        ThreeHitRun::SetUp();
        view.choices.workbook = true;
    }

    // The keys of the workbook's 一覧, the header aside.
    QStringList workbookKeys(const QString &name) const
    {
        const WorkbookContent book = readWorkbook(path(name));
        EXPECT_TRUE(book.error.isEmpty()) << book.error.toStdString();
        QStringList keys;
        const WorkbookSheet *list = book.sheet(QStringLiteral("一覧"));
        for (int row = 1; list && row < list->rows.size(); ++row)
            keys << list->values(row).value(0);
        return keys;
    }

    // A monthly run of the three hits into `working`, whose final name is
    // month.csv in `dir`, with or without its workbook.
    void runMonth(const QDir &dir, const QString &working, bool workbook)
    {
        view.choices.workbook = workbook;
        harvest.setFinalPath(dir.filePath(QStringLiteral("month.csv")));
        tick({12});
        prompts.saveNames.enqueue(working);
        harvest.btnActionClick();
        serveList();
        for (int hit = 0; hit < 3; ++hit)
            serveHit();
    }

    QStringList entries() const
    {
        return QDir(folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
};

TEST_F(RunWorkbookTest, ACompletedRunWritesItAndOffersToOpenIt)
{
    startRun(QStringLiteral("list.csv"));
    prompts.answers.enqueue(MessageAnswer::Yes);
    serveList();
    for (int hit = 0; hit < 3; ++hit)
        serveHit();

    EXPECT_EQ(workbookKeys(QStringLiteral("list.xlsx")), (QStringList{hitKey(1), hitKey(2), hitKey(3)}));
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("db"), QStringLiteral("list.csv"), QStringLiteral("list.xlsx")}))
        << "no temporary file is left";
    EXPECT_EQ(prompts.opened, QStringList{path(QStringLiteral("list.xlsx"))}) << "the workbook is what is opened";
    EXPECT_FALSE(harvest.workbookFailure());
    EXPECT_EQ(harvest.workbookWritten(), path(QStringLiteral("list.xlsx")));
}

// A resumed run keeps the choice it began with and writes the workbook from
// the whole list, the rows before the stop included.
TEST_F(RunWorkbookTest, AResumedRunWritesItFromTheWholeList)
{
    startRun(QStringLiteral("list.csv"));
    serveList();
    serveHit();
    cancelTwice();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("list.xlsx")))) << "a stopped run writes none";
    view.choices.workbook = false;

    prompts.answers.enqueue(MessageAnswer::Yes);
    harvest.btnActionClick();
    serveList();
    serveHit();
    serveHit();

    EXPECT_TRUE(view.choices.workbook);
    EXPECT_EQ(workbookKeys(QStringLiteral("list.xlsx")), (QStringList{hitKey(1), hitKey(2), hitKey(3)}));
}

// A workbook that cannot be written costs nothing of the list: the run is
// complete, its place gone, and the end message names the file and why.
TEST_F(RunWorkbookTest, AWorkbookNotWrittenLeavesTheListComplete)
{
    // A folder holds the name: nothing can be renamed over it.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("list.xlsx")));
    startRun(QStringLiteral("list.csv"));
    serveList();
    for (int hit = 0; hit < 3; ++hit)
        serveHit();

    const BrokerFileReading list = readBrokerFile(path(QStringLiteral("list.csv")));
    ASSERT_TRUE(list.file);
    EXPECT_EQ(list.file->rows.size(), 3);
    EXPECT_FALSE(QFileInfo::exists(resumeFile())) << "the list is complete";
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("db"), QStringLiteral("list.csv"), QStringLiteral("list.xlsx")}));
    ASSERT_TRUE(harvest.workbookFailure());
    EXPECT_EQ(harvest.workbookFailure()->path, path(QStringLiteral("list.xlsx")));
    const QString text = prompts.shown.last().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("業者情報の取得処理が完了しました。\n"))) << text.toStdString();
    EXPECT_TRUE(
        text.contains(QStringLiteral("Excel ブックを保存できませんでした。一覧（CSV）はすべて保存してあります。\n")
                      + path(QStringLiteral("list.xlsx")) + QStringLiteral("\n（") + harvest.workbookFailure()->reason
                      + QStringLiteral("）")))
        << text.toStdString();
}

// A run under a working name: the workbook takes the final name with the
// list, and one an earlier attempt left under the working name never does.
TEST_F(RunWorkbookTest, TheWorkbookFollowsTheListsNames)
{
    for (const bool workbook : {true, false}) {
        SCOPED_TRACE(workbook ? "Chosen" : "NotChosen");
        const QDir dir(path(workbook ? QStringLiteral("chosen") : QStringLiteral("not")));
        ASSERT_TRUE(dir.mkpath(QStringLiteral(".")));
        const QString working = dir.filePath(QStringLiteral("month_作成中.csv"));
        {
            QFile stale(workbookPath(working));
            ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
            stale.write("an earlier attempt's");
        }
        runMonth(dir, working, workbook);

        const QStringList expected = workbook ? QStringList{QStringLiteral("month.csv"), QStringLiteral("month.xlsx")}
                                              : QStringList{QStringLiteral("month.csv")};
        EXPECT_EQ(dir.entryList(QDir::Files, QDir::Name), expected);
        if (workbook) {
            EXPECT_EQ(harvest.workbookWritten(), dir.filePath(QStringLiteral("month.xlsx")));
            const WorkbookContent book = readWorkbook(dir.filePath(QStringLiteral("month.xlsx")));
            ASSERT_EQ(book.sheets.size(), 1) << book.error.toStdString();
            EXPECT_EQ(book.sheets.at(0).rows.size(), 4);
        }
    }
}

// A folder at the workbook's working name cannot be cleared: it keeps that
// name, never the month's workbook's, whether the workbook was chosen or not,
// and the end says so. The list takes its final name all the same.
TEST_F(RunWorkbookTest, WhatTheRunCouldNotClearKeepsItsWorkingName)
{
    for (const bool workbook : {true, false}) {
        SCOPED_TRACE(workbook ? "Chosen" : "NotChosen");
        const QDir dir(path(workbook ? QStringLiteral("chosen") : QStringLiteral("not")));
        const QString working = dir.filePath(QStringLiteral("month_作成中.csv"));
        ASSERT_TRUE(dir.mkpath(QStringLiteral("month_作成中.xlsx")));
        runMonth(dir, working, workbook);

        EXPECT_EQ(dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
                  (QStringList{QStringLiteral("month.csv"), QStringLiteral("month_作成中.xlsx")}));
        EXPECT_TRUE(QFileInfo(workbookPath(working)).isDir());
        EXPECT_TRUE(harvest.workbookWritten().isEmpty());
        EXPECT_EQ(harvest.leftAtWorkingNames(), QStringList{workbookPath(working)});
        EXPECT_EQ(harvest.workbookFailure().has_value(), workbook);
        if (workbook) {
            EXPECT_EQ(harvest.workbookFailure()->path, workbookPath(working)) << "what stands in its way";
        }
        const QString text = prompts.shown.last().text;
        EXPECT_TRUE(text.contains(QStringLiteral("作成中の名前のまま残してあります: ") + workbookPath(working)))
            << text.toStdString();
    }
}

} // namespace
