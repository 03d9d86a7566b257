/*
 * Tests the path from a press of the start button to the first page load. The conditions come from
 * the view, the file name from the save dialog, and the output file gets its header before the
 * search page is asked for. Answers for the dialog and the message boxes are queued before the
 * press, because the press itself uses them up. A start that is turned down shows in what did not
 * happen: the window stays unlocked, the browser has gone nowhere, and a file already there keeps
 * its bytes.
 */
#include "RunFixture.h"

#include "extract/CsvFile.h"
#include "platform/AnsiCodePage.h"

#include <QFileInfo>

#include <QDir>
#include <sys/file.h>

namespace {

const QString SearchPage = QStringLiteral("http://127.0.0.1:9/ZIZORO/zizoroKensaku.do");

using StartTest = RunFixture;

// Nothing is ticked, so the press must end before the save dialog: no name was proposed.
TEST_F(StartTest, NoPrefectureTickedStopsWithMessage)
{
    harvest.btnActionClick();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("都道府県は１つ以上を選択してください。"));
    EXPECT_EQ(prompts.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(prompts.shown[0].flags, 0x40040u);
    EXPECT_TRUE(prompts.proposedNames.isEmpty());
    EXPECT_FALSE(view.locked);
    EXPECT_TRUE(browser1.navigations.isEmpty());
}

// The position must be a whole number above 0. An accepted text is also written back in plain
// form: "007" gives 7 and the field then reads "7", " 12 " gives 12 and reads "12".
TEST_F(StartTest, StartPositionIsValidated)
{
    struct Case
    {
        const char *name;
        QString text;
        bool starts;
        int position;
    };
    const Case cases[] = {
        {"LeadingZeros", QStringLiteral("007"), true, 7},
        {"SpacesAround", QStringLiteral(" 12 "), true, 12},
        {"Empty", QString(), false, 0},
        {"Zero", QStringLiteral("0"), false, 0},
        {"Negative", QStringLiteral("-3"), false, 0},
        {"NotANumber", QStringLiteral("abc"), false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prompts.shown.clear();
        view.conditionsValue.countTicked = true;
        view.conditionsValue.countText = c.text;
        // Without a ticked prefecture the message about prefectures would come up instead of the
        // one under test.
        tick({0});
        prompts.saveNames.enqueue(QString()); // stop at the dialog
        harvest.btnActionClick();
        if (c.starts) {
            EXPECT_TRUE(prompts.shown.isEmpty());
            // The position is stored before the dialog opens, so it can be read here although the
            // empty name ended the start.
            EXPECT_EQ(harvest.run().place.startPosition, c.position);
            EXPECT_EQ(view.conditionsValue.countText, QString::number(c.position));
        } else {
            ASSERT_EQ(prompts.shown.size(), 1);
            EXPECT_EQ(prompts.shown[0].text, QStringLiteral("開始位置の指定は0より大きい数値を入力してください。"));
            EXPECT_EQ(prompts.shown[0].flags, 0x40040u);
            // A refused position never reaches the dialog. The name queued for it would otherwise
            // be left for the next case.
            prompts.saveNames.clear();
        }
    }
}

// An empty name stands for a cancelled dialog. The default name is still proposed once, and
// neither window nor browser is touched.
TEST_F(StartTest, CancelledDialogStartsNothing)
{
    tick({0});
    prompts.saveNames.enqueue(QString());
    harvest.btnActionClick();
    EXPECT_EQ(prompts.proposedNames, QStringList{QStringLiteral("宅建業者一覧.csv")});
    EXPECT_FALSE(view.locked);
    EXPECT_TRUE(browser1.navigations.isEmpty());
}

// Only a final .csv, in any mix of case, counts as the extension; after anything else .csv is
// appended, so list.txt becomes list.txt.csv.
TEST_F(StartTest, ExtensionRule)
{
    struct Case
    {
        const char *name;
        QString chosen;
        QString used;
    };
    // The order matters: NoExtension comes first, while no list.csv exists. After LowerCaseCsv its
    // appended name would meet that file and raise the question about replacing it.
    const Case cases[] = {
        {"NoExtension", QStringLiteral("list"), QStringLiteral("list.csv")},
        {"LowerCaseCsv", QStringLiteral("list.csv"), QStringLiteral("list.csv")},
        {"MixedCaseCsv", QStringLiteral("list.Csv"), QStringLiteral("list.Csv")},
        {"UpperCaseCsv", QStringLiteral("list.CSV"), QStringLiteral("list.CSV")},
        {"OtherExtension", QStringLiteral("list.txt"), QStringLiteral("list.txt.csv")},
        {"DotInTheFolderName", QStringLiteral("a.b/list"), QStringLiteral("a.b/list.csv")},
    };
    // The folder has to exist, or the last case would fail on making the file and not test the
    // dot.
    QDir(folder.path()).mkdir(QStringLiteral("a.b"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startRun(c.chosen);
        EXPECT_EQ(harvest.run().output.outputPath, path(c.used));
        EXPECT_TRUE(QFileInfo::exists(path(c.used)));
        harvest.finishRun(StopCode::Cancel);
        // Each case starts without a place to go on from.
        QFile::remove(path(QStringLiteral("db/resume.json")));
    }
}

// Three ticked prefectures make a queue of three indexes held as text, and a progress bar of 3
// that already stands at 1 for the first of them.
TEST_F(StartTest, StartLocksTheWindowWritesTheHeaderAndLoadsTheSearchPage)
{
    tick({0, 12, 46});
    startRun();
    EXPECT_EQ(harvest.run().place.areaQueue, (QStringList{"0", "12", "46"}));
    EXPECT_TRUE(view.locked);
    EXPECT_TRUE(view.busy);
    EXPECT_EQ(view.status, QStringLiteral("ページ情報を取得中です。しばらくお待ちください。"));
    EXPECT_EQ(view.progressMax(), 3);
    EXPECT_EQ(view.progressPosition(), 1);
    EXPECT_EQ(harvest.run().crawlState, CrawlState::SearchPage);
    EXPECT_EQ(harvest.run().stopCode, StopCode::None);
    // The header is in the file by now but does not count as a row.
    EXPECT_EQ(harvest.run().output.rowsWritten, 0);
    EXPECT_EQ(browser1.navigations, QStringList{SearchPage});
    EXPECT_TRUE(browser2.navigations.isEmpty());

    // The whole file is compared, so the header must be in the ANSI code page, quoted in each
    // field, ended by CR LF and followed by nothing.
    const QByteArray header = toAnsi(QStringLiteral(
        "\"業者ID\",\"免許番号\",\"免許有効期間\",\"区分\",\"初回免許年月日\",\"商号名\",\"商号名読み\",\"代表者名\","
        "\"代表者名読み\",\"事業所名\",\"事業所設置年月日\",\"事業所郵便番号\",\"事業所住所\",\"電話番号\","
        "\"加入宅建保証協会\",\"資本金\",\"兼業\",\"所属団体\",\"詳細ページURL\"\r\n"));
    // The header reaches the disk before the run goes on.
    EXPECT_EQ(fileBytes(QStringLiteral("out.csv")), header);
}

// The indexes start at zero: 47 prefectures run from "0" to "46". The taskbar shows the same
// maximum and position as the window's bar.
TEST_F(StartTest, AllPrefecturesQueued)
{
    view.conditionsValue.areaTicked.fill(true);
    startRun();
    ASSERT_EQ(harvest.run().place.areaQueue.size(), 47);
    EXPECT_EQ(harvest.run().place.areaQueue.first(), QStringLiteral("0"));
    EXPECT_EQ(harvest.run().place.areaQueue.last(), QStringLiteral("46"));
    EXPECT_EQ(view.progressMax(), 47);
    EXPECT_EQ(view.progressPosition(), 1);
    EXPECT_EQ(view.taskbarMax, 47);
    EXPECT_EQ(view.taskbarValue, 1);
}

// The default name already ends in .csv, so nothing is appended and, unlike in the next test, no
// answer is queued.
TEST_F(StartTest, ExistingFileIsReplaced)
{
    QFile old(path(QStringLiteral("out.csv")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old rows\r\n");
    old.close();
    startRun();
    EXPECT_FALSE(fileBytes(QStringLiteral("out.csv")).contains("old rows"));
    EXPECT_TRUE(view.locked);
}

// The dialog was given "list" and so could not ask about list.csv, the name really used. The run
// has to ask itself: No leaves the old bytes and starts nothing, Yes replaces them.
TEST_F(StartTest, AppendedExtensionAsksBeforeReplacingTheLongerName)
{
    QFile old(path(QStringLiteral("list.csv")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("keep me\r\n");
    old.close();

    prompts.answers.enqueue(MessageAnswer::No);
    startRun(QStringLiteral("list"));
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].flags, 0x40024u);
    EXPECT_EQ(fileBytes(QStringLiteral("list.csv")), QByteArray("keep me\r\n"));
    EXPECT_FALSE(view.locked);

    prompts.answers.enqueue(MessageAnswer::Yes);
    startRun(QStringLiteral("list"));
    EXPECT_TRUE(view.locked);
    EXPECT_FALSE(fileBytes(QStringLiteral("list.csv")).contains("keep me"));
}

TEST_F(StartTest, FileThatCannotBeReplacedOrMadeStopsWithTheReason)
{
    // A folder of the chosen name cannot be deleted as a file, even by root;
    // a file under a plain file cannot be made.
    QDir(folder.path()).mkpath(QStringLiteral("busy.csv/inside"));
    QFile plain(path(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    struct Case
    {
        const char *name;
        QString file;
    };
    const Case cases[] = {
        {"FolderOfTheChosenName", QStringLiteral("busy.csv")},
        {"FileUnderAPlainFile", QStringLiteral("plain/out.csv")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prompts.shown.clear();
        startRun(c.file);

        ASSERT_EQ(prompts.shown.size(), 1);
        EXPECT_TRUE(prompts.shown[0].text.startsWith(QStringLiteral("選択されたファイルを作成できませんでした。\n")
                                                     + path(c.file) + QStringLiteral("\n（")))
            << prompts.shown[0].text.toStdString();
        // The 3 stands for the line break and the two brackets, so the text is longer only if a
        // reason is between them.
        EXPECT_GT(prompts.shown[0].text.size(),
                  (QStringLiteral("選択されたファイルを作成できませんでした。\n") + path(c.file)).size() + 3)
            << "the system's reason";
        EXPECT_EQ(prompts.shown[0].title, QStringLiteral("Error"));
        EXPECT_EQ(prompts.shown[0].flags, MessageFlags::Information);
        EXPECT_FALSE(view.locked);
        EXPECT_TRUE(browser1.navigations.isEmpty());
    }
    // The failed attempt must not have removed what the folder holds.
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("busy.csv/inside"))).isDir());
}

// A flock lock belongs to one opening of the file, so another opening conflicts with it even
// within this process. That lets the test play the other program itself.
TEST_F(StartTest, FileHeldByAnotherProgramStopsWithInUseMessage)
{
    const QString busy = path(QStringLiteral("held.csv"));
    QFile held(busy);
    ASSERT_TRUE(held.open(QIODevice::WriteOnly));
    held.write("keep me");
    // The bytes must be on the disk before the run tries the file, as they are compared
    // afterwards.
    held.flush();
    // As a spreadsheet that has the file open locks it.
    ASSERT_EQ(::flock(held.handle(), LOCK_EX), 0);
    startRun(QStringLiteral("held.csv"));
    ::flock(held.handle(), LOCK_UN);

    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text,
              QStringLiteral("選択されたファイルが他のアプリケーションで使用中の為\n開くことができませんでした。"));
    EXPECT_EQ(prompts.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(fileBytes(QStringLiteral("held.csv")), QByteArray("keep me"));
    EXPECT_FALSE(view.locked);

    // An office suite's lock file beside the document says the same.
    held.close();
    // The file itself is closed and unlocked by now, so only this lock file, empty as it is, can
    // cause the second refusal.
    QFile officeLock(path(QStringLiteral(".~lock.held.csv#")));
    ASSERT_TRUE(officeLock.open(QIODevice::WriteOnly));
    officeLock.close();
    prompts.shown.clear();
    startRun(QStringLiteral("held.csv"));
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text,
              QStringLiteral("選択されたファイルが他のアプリケーションで使用中の為\n開くことができませんでした。"));
}

} // namespace
