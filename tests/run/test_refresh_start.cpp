// Start, resume and end of a refresh from the previous file.

#include "RunFixture.h"

#include "crawl/TodaysRegister.h"
#include "extract/BrokerFile.h"
#include "extract/RowChanges.h"

#include <QDir>
#include <QFileInfo>

namespace {

using CrawlPages::hitKey;

// The register of 120 hits a month later: hits 6, 61, 71 and 111 have a new
// representative, hit 31 is gone.
TodaysRegister fourChangedOneGone()
{
    TodaysRegister after = TodaysRegister::numbered(120);
    for (int k : {5, 60, 70, 110})
        after.brokers[k].representative = QStringLiteral("見本　次郎");
    after.brokers.removeAt(30);
    return after;
}

class RefreshTest : public RunFixture
{
protected:
    // A full run of the register into name.
    void fullRun(const TodaysRegister &site, const QString &name, bool extraColumns = false)
    {
        tick({12});
        view.choices = OutputChoices();
        view.choices.extraColumns = extraColumns;
        startRun(name);
        site.serve(harvest);
        ASSERT_EQ(prompts.shown.last().title, QStringLiteral("処理確認"));
        prompts.shown.clear();
    }

    // Start of a refresh from previous into name; the site serves it.
    QStringList refresh(const TodaysRegister &site, const QString &previous, const QString &name, bool fetchAll = false)
    {
        view.choices.refresh = true;
        view.choices.previousPath = path(previous);
        view.choices.fetchAll = fetchAll;
        startRun(name);
        return site.serve(harvest);
    }

    // The run stops as a user stops it: キャンセル, confirmed, twice.
    void cancelTwice()
    {
        for (int press = 0; press < 2; ++press) {
            prompts.answers.enqueue(MessageAnswer::Yes);
            harvest.btnCancelClick();
        }
        ASSERT_FALSE(view.locked);
    }

    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
};

TodaysRegister monthLater()
{
    TodaysRegister r = TodaysRegister::numbered(60);
    r.brokers[6].tradeName = QStringLiteral("新見本不動産");
    r.brokers.removeAt(4);
    return r;
}

TEST_F(RefreshTest, APreviousFileThatCannotBeReadStartsNothing)
{
    fullRun(TodaysRegister::numbered(3), QStringLiteral("april.csv"));
    QByteArray badLine = fileBytes(QStringLiteral("april.csv"));
    badLine.replace(badLine.lastIndexOf("\",\""), 3, "\",");
    writeFile(QStringLiteral("bad.csv"), badLine);
    struct Case
    {
        const char *name;
        QString previous;
        QString says;
    };
    const Case cases[] = {
        {"Missing", QStringLiteral("gone.csv"), QStringLiteral("ファイルを開けません")},
        {"NotOneOfOurs", QStringLiteral("db/prm.ini"), QStringLiteral("見出し")},
        {"ALineThatDoesNotParse", QStringLiteral("bad.csv"), QStringLiteral("4行目")},
    };
    if (!QFileInfo::exists(path(QStringLiteral("db/prm.ini"))))
        writeFile(QStringLiteral("db/prm.ini"), "[Config]\r\n");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prompts.shown.clear();
        const int dialogs = prompts.proposedNames.size();
        view.choices.refresh = true;
        view.choices.previousPath = path(c.previous);
        prompts.saveNames.enqueue(path(QStringLiteral("may.csv")));
        harvest.btnActionClick();
        prompts.saveNames.clear();

        ASSERT_EQ(prompts.shown.size(), 1);
        EXPECT_EQ(prompts.shown[0].title, QStringLiteral("Error"));
        EXPECT_TRUE(prompts.shown[0].text.contains(path(c.previous)));
        EXPECT_TRUE(prompts.shown[0].text.contains(c.says)) << prompts.shown[0].text.toStdString();
        EXPECT_EQ(prompts.proposedNames.size(), dialogs) << "no file is asked for";
        EXPECT_FALSE(view.locked);
    }
}

TEST_F(RefreshTest, TheEndSaysWhatChanged)
{
    fullRun(TodaysRegister::numbered(60), QStringLiteral("april.csv"));
    refresh(monthLater(), QStringLiteral("april.csv"), QStringLiteral("may.csv"));

    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].title, QStringLiteral("処理確認"));
    // The register's overview pages show three labels: the others are named
    // after what changed.
    EXPECT_TRUE(prompts.shown[0].text.startsWith(
        QStringLiteral(
            "業者情報の取得処理が完了しました。\n前回から 新規 0件、変更 1件、更新 0件、免許換え 0件、消滅 1件。一覧: ")
        + path(QStringLiteral("may_変更.csv"))
        + QStringLiteral("\n次の項目はどの業者の概要ページにもありませんでした")))
        << prompts.shown[0].text.toStdString();
    EXPECT_TRUE(prompts.shown[0].text.endsWith(QStringLiteral("\n保存したファイルを開きますか？")));
    EXPECT_EQ(fileBytes(QStringLiteral("may_変更.csv")).count('\n'), 1 + 2);
}

// A start position on the first page of the list has the list read whole,
// and what is gone is told; one on a later page leaves hits unread.
TEST_F(RefreshTest, WhatIsGoneIsToldWhereTheStartPositionReadsTheWholeList)
{
    fullRun(TodaysRegister::numbered(60), QStringLiteral("april.csv"));
    struct Case
    {
        const char *name;
        const char *startPosition;
        const char *says;
    };
    const Case cases[] = {
        {"OnTheFirstPage", "7", "前回から 新規 0件、変更 1件、更新 0件、免許換え 0件、消滅 1件。"},
        {"OnTheSecondPage", "51",
         "前回から 新規 0件、変更 0件、更新 0件。開始位置を指定したため、消滅と免許換えは判定していません。"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        view.conditionsValue.countTicked = true;
        view.conditionsValue.countText = QString::fromLatin1(c.startPosition);
        refresh(monthLater(), QStringLiteral("april.csv"), QString::fromLatin1(c.name) + QStringLiteral(".csv"));

        EXPECT_TRUE(prompts.shown.last().text.contains(QString::fromUtf8(c.says)))
            << prompts.shown.last().text.toStdString();
    }
}

TEST_F(RefreshTest, ThePreviousFileItselfAsTheOutputIsKeptBesideIt)
{
    fullRun(TodaysRegister::numbered(60), QStringLiteral("list.csv"));
    const QByteArray april = fileBytes(QStringLiteral("list.csv"));
    writeFile(QStringLiteral("list_前回.csv"), "an older copy");

    const QStringList asked = refresh(monthLater(), QStringLiteral("list.csv"), QStringLiteral("list.csv"));

    EXPECT_EQ(fileBytes(QStringLiteral("list_前回.csv")), april);
    EXPECT_EQ(asked, QStringList{hitKey(7)});
    EXPECT_EQ(readBrokerFile(path(QStringLiteral("list.csv"))).file->rows.size(), 59);
    EXPECT_EQ(prompts.shown.last().title, QStringLiteral("処理確認"));
}

TEST_F(RefreshTest, AFreshRunRemovesTheReportOfTheRunBefore)
{
    fullRun(TodaysRegister::numbered(60), QStringLiteral("april.csv"));
    refresh(monthLater(), QStringLiteral("april.csv"), QStringLiteral("may.csv"));
    ASSERT_TRUE(QFileInfo::exists(path(QStringLiteral("may_変更.csv"))));

    fullRun(monthLater(), QStringLiteral("may.csv"));

    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("may_変更.csv"))));
}

TEST_F(RefreshTest, AResumedRefreshEqualsAnUninterruptedOne)
{
    fullRun(TodaysRegister::numbered(120), QStringLiteral("april.csv"));
    const TodaysRegister after = fourChangedOneGone();
    refresh(after, QStringLiteral("april.csv"), QStringLiteral("whole.csv"));
    const QByteArray whole = fileBytes(QStringLiteral("whole.csv"));
    const QByteArray wholeReport = fileBytes(QStringLiteral("whole_変更.csv"));
    ASSERT_EQ(wholeReport.count('\n'), 1 + 5);
    prompts.shown.clear();

    // Stopped after the second change, on the second page of the list.
    view.choices.refresh = true;
    startRun(QStringLiteral("stopped.csv"));
    after.serve(harvest, {}, [&] { return harvest.run().refresh.changed == 2; });
    prompts.answers.enqueue(MessageAnswer::Yes);
    harvest.btnCancelClick();
    prompts.answers.enqueue(MessageAnswer::Yes);
    harvest.btnCancelClick();
    ASSERT_FALSE(view.locked);
    view.choices = OutputChoices();

    prompts.answers.enqueue(MessageAnswer::Yes);
    harvest.btnActionClick();
    after.serve(harvest);

    EXPECT_EQ(fileBytes(QStringLiteral("stopped.csv")), whole);
    EXPECT_EQ(fileBytes(QStringLiteral("stopped_変更.csv")), wholeReport);
    EXPECT_TRUE(prompts.shown.last().text.contains(
        QStringLiteral("前回から 新規 0件、変更 4件、更新 0件、免許換え 0件、消滅 1件。")));
}

// An in-place refresh of last month's file stopped after a few rows; the
// user goes on with it, or starts anew into the same file. Last month stays
// as it was beside the file, is read from there, and the file and the report
// end as those of a refresh that never stopped.
TEST_F(RefreshTest, AStoppedRefreshIntoItsPreviousFileNeverLosesLastMonth)
{
    const TodaysRegister after = fourChangedOneGone();
    fullRun(TodaysRegister::numbered(120), QStringLiteral("april.csv"));
    const QByteArray april = fileBytes(QStringLiteral("april.csv"));
    refresh(after, QStringLiteral("april.csv"), QStringLiteral("whole.csv"));
    const QByteArray whole = fileBytes(QStringLiteral("whole.csv"));
    const QByteArray wholeReport = fileBytes(QStringLiteral("whole_変更.csv"));

    for (const int answer : {MessageAnswer::Yes, MessageAnswer::No}) {
        SCOPED_TRACE(answer == MessageAnswer::Yes ? "GoneOnWith" : "StartedAnew");
        writeFile(QStringLiteral("list.csv"), april);
        QFile::remove(path(QStringLiteral("list_前回.csv")));
        prompts.shown.clear();
        view.choices.refresh = true;
        view.choices.previousPath = path(QStringLiteral("list.csv"));
        startRun(QStringLiteral("list.csv"));
        after.serve(harvest, {}, [&] { return harvest.run().refresh.changed == 2; });
        cancelTwice();
        ASSERT_EQ(fileBytes(QStringLiteral("list_前回.csv")), april);

        prompts.answers.enqueue(answer);
        if (answer == MessageAnswer::No)
            prompts.saveNames.enqueue(path(QStringLiteral("list.csv")));
        harvest.btnActionClick();
        const QStringList asked = after.serve(harvest);

        EXPECT_EQ(fileBytes(QStringLiteral("list_前回.csv")), april);
        EXPECT_EQ(fileBytes(QStringLiteral("list.csv")), whole);
        EXPECT_EQ(fileBytes(QStringLiteral("list_変更.csv")), wholeReport);
        EXPECT_EQ(view.choices.previousPath, path(QStringLiteral("list.csv")));
        if (answer == MessageAnswer::No) {
            EXPECT_EQ(asked, (QStringList{hitKey(6), hitKey(61), hitKey(71), hitKey(111)}));
        }
        EXPECT_TRUE(prompts.shown.last().text.contains(
            QStringLiteral("前回から 新規 0件、変更 4件、更新 0件、免許換え 0件、消滅 1件。")));
    }
}

// An in-place refresh stopped; the user started anew into another file, so
// its place is gone. A later in-place refresh of the same file reads last
// month from the copy beside it, which the unfinished file never replaces.
TEST_F(RefreshTest, AnUnfinishedFileWhosePlaceIsGoneNeverReplacesLastMonth)
{
    const TodaysRegister after = fourChangedOneGone();
    fullRun(TodaysRegister::numbered(120), QStringLiteral("list.csv"));
    const QByteArray april = fileBytes(QStringLiteral("list.csv"));
    refresh(after, QStringLiteral("list.csv"), QStringLiteral("whole.csv"));
    const QByteArray whole = fileBytes(QStringLiteral("whole.csv"));
    const QByteArray wholeReport = fileBytes(QStringLiteral("whole_変更.csv"));

    startRun(QStringLiteral("list.csv"));
    after.serve(harvest, {}, [&] { return harvest.run().refresh.changed == 2; });
    cancelTwice();
    ASSERT_EQ(fileBytes(QStringLiteral("list_前回.csv")), april);
    view.choices = OutputChoices();
    prompts.answers.enqueue(MessageAnswer::No);
    startRun(QStringLiteral("other.csv"));
    after.serve(harvest);
    ASSERT_EQ(prompts.shown.last().title, QStringLiteral("処理確認"));
    ASSERT_FALSE(QFileInfo::exists(path(QStringLiteral("db/resume.json"))));

    prompts.shown.clear();
    const QStringList asked = refresh(after, QStringLiteral("list.csv"), QStringLiteral("list.csv"));

    EXPECT_TRUE(fileBytes(QStringLiteral("list_前回.csv")) == april);
    EXPECT_TRUE(fileBytes(QStringLiteral("list.csv")) == whole);
    EXPECT_TRUE(fileBytes(QStringLiteral("list_変更.csv")) == wholeReport) << "last month read from the copy";
    EXPECT_EQ(asked, (QStringList{hitKey(6), hitKey(61), hitKey(71), hitKey(111)}));
}

// The extra columns chosen for a refresh from a file without them: every
// broker is read this once, as the user is told at Start, and the file is
// that of a full run with the columns. The next refresh is short again.
TEST_F(RefreshTest, APreviousFileWithoutTheExtraColumnsIsReadWholeOnce)
{
    TodaysRegister site = TodaysRegister::withStaff(60);
    site.brokers[3].validity = QStringLiteral("（確認中）");
    fullRun(site, QStringLiteral("april.csv"));
    tick({12});
    view.choices = OutputChoices();
    view.choices.extraColumns = true;
    startRun(QStringLiteral("full.csv"));
    site.serve(harvest);
    const QByteArray full = fileBytes(QStringLiteral("full.csv"));
    ASSERT_TRUE(readBrokerList(full).file->extraColumns);
    EXPECT_TRUE(
        prompts.shown.last().text.contains(QStringLiteral("1件は免許有効期限を空にしました（例: 「（確認中）」）。")))
        << prompts.shown.last().text.toStdString();
    prompts.shown.clear();

    EXPECT_EQ(refresh(site, QStringLiteral("april.csv"), QStringLiteral("may.csv")).size(), 60);
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(prompts.shown[0].flags, MessageFlags::Information);
    EXPECT_TRUE(prompts.shown[0].text.contains(QStringLiteral("すべての業者のページを読み直します")));
    EXPECT_TRUE(prompts.shown[0].text.contains(path(QStringLiteral("april.csv"))));
    EXPECT_TRUE(fileBytes(QStringLiteral("may.csv")) == full);
    EXPECT_TRUE(prompts.shown[1].text.contains(
        QStringLiteral("前回から 新規 0件、変更 0件、更新 0件、免許換え 0件、消滅 0件。")));

    prompts.shown.clear();
    EXPECT_TRUE(refresh(site, QStringLiteral("may.csv"), QStringLiteral("june.csv")).isEmpty());
    EXPECT_TRUE(fileBytes(QStringLiteral("june.csv")) == full);
    EXPECT_EQ(prompts.shown.size(), 1) << "nothing said at Start";
}

// The unfinished file of a stopped run that was no refresh into it, its
// place kept or gone since, or a file that holds no broker, is no last
// month: nothing starts.
TEST_F(RefreshTest, NoUnfinishedOrEmptyFileIsTakenForLastMonth)
{
    fullRun(TodaysRegister::numbered(3), QStringLiteral("april.csv"));
    const QByteArray april = fileBytes(QStringLiteral("april.csv"));
    const QByteArray header = april.left(april.indexOf('\n') + 1);
    writeFile(QStringLiteral("empty.csv"), header);
    tick({12});
    startRun(QStringLiteral("stopped.csv"));
    TodaysRegister::numbered(120).serve(harvest, {}, [&] { return harvest.run().place.list.hitsDone == 3; });
    cancelTwice();
    struct Case
    {
        const char *name;
        QString previous;
        QString says;
        bool placeGone; // いいえ, and another run completed, before
    };
    const Case cases[] = {
        {"NoBroker", QStringLiteral("empty.csv"), QStringLiteral("業者が1件もない"), false},
        {"TheFileOfAStoppedRun", QStringLiteral("stopped.csv"), QStringLiteral("取得を中断したままのファイル"), false},
        {"TheFileOfAStoppedRunWhosePlaceIsGone", QStringLiteral("stopped.csv"),
         QStringLiteral("取得を中断したままのファイル"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.placeGone) {
            view.choices = OutputChoices();
            prompts.answers.enqueue(MessageAnswer::No);
            startRun(QStringLiteral("other.csv"));
            TodaysRegister::numbered(3).serve(harvest);
            ASSERT_FALSE(QFileInfo::exists(path(QStringLiteral("db/resume.json"))));
        }
        prompts.shown.clear();
        view.choices.refresh = true;
        view.choices.previousPath = path(c.previous);
        if (!c.placeGone)
            prompts.answers.enqueue(MessageAnswer::No);
        prompts.saveNames.enqueue(path(QStringLiteral("may.csv")));
        harvest.btnActionClick();
        prompts.saveNames.clear();

        ASSERT_EQ(prompts.shown.size(), c.placeGone ? 1 : 2) << "再開確認 while the place is kept";
        EXPECT_EQ(prompts.shown.last().title, QStringLiteral("Error"));
        EXPECT_TRUE(prompts.shown.last().text.contains(path(c.previous)));
        EXPECT_TRUE(prompts.shown.last().text.contains(c.says)) << prompts.shown.last().text.toStdString();
        EXPECT_FALSE(view.locked);
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("may.csv"))));
    }
}

} // namespace
