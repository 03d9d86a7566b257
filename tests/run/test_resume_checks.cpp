// A stopped run goes on only into the files it left, from a place it can
// read; anything else is said plainly and nothing of the user's is touched.

#include "ThreeHitRun.h"

#include "crawl/CrawlDriver.h"
#include "crawl/LostHits.h"
#include "platform/AnsiCodePage.h"
#include "platform/Crc32.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace {

using CrawlPages::hitKey;

// The resume question and what a resumed run finds.
class ResumeCheckTest : public ThreeHitRun
{
protected:
    // The same file that resumeFile() names, read by its path within the test folder.
    QByteArray resumeBytes() const { return fileBytes(QStringLiteral("db/resume.json")); }

    // A run of list.csv stopped after its first two hits.
    void stopAfterTwoHits()
    {
        // A failed ASSERT in this helper leaves the helper only, not the test that called it.
        tick({12});
        startRun(QStringLiteral("list.csv"));
        serveList();
        serveHit();
        serveHit();
        cancelTwice();
        ASSERT_TRUE(QFileInfo::exists(resumeFile()));
        // Emptied so that the tests count messages from the resume question on.
        prompts.shown.clear();
    }
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        // The file closes when the function returns, so the bytes are on the disk before a run
        // reads them.
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
};

// The refusal must cost the user nothing: neither the changed file nor the place may differ
// afterwards, and the place goes only when a new run has begun.
TEST_F(ResumeCheckTest, AFileChangedAfterTheStopIsLeftAsItIs)
{
    struct Case
    {
        const char *name;
        // Gets the bytes the stopped run left and returns those to put in their place; an empty
        // result means the file is deleted.
        std::function<QByteArray(const QByteArray &)> change;
    };
    // OneByteChanged keeps the length, so comparing lengths would not find it; the contents up to
    // the recorded length have to be checked too. Shorter loses one byte at the end.
    const Case cases[] = {
        {"SavedAgainAsUtf8", [](const QByteArray &bytes) { return fromAnsi(bytes).toUtf8(); }},
        {"OneByteChanged", [](const QByteArray &bytes) { return QByteArray(bytes).replace("13000001", "13000009"); }},
        {"Shorter", [](const QByteArray &bytes) { return bytes.chopped(1); }},
        {"Gone", [](const QByteArray &) { return QByteArray(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        stopAfterTwoHits();
        const QByteArray placeBefore = resumeBytes();
        const QByteArray changed = c.change(fileBytes(QStringLiteral("list.csv")));
        if (changed.isEmpty())
            QFile::remove(path(QStringLiteral("list.csv")));
        else
            writeFile(QStringLiteral("list.csv"), changed);

        // はい, then the save dialog of a new run, cancelled.
        prompts.answers.enqueue(MessageAnswer::Yes);
        // An empty name is a cancelled save dialog, so the start ends there and the window is not
        // locked.
        prompts.saveNames.enqueue(QString());
        harvest.btnActionClick();

        // The resume question comes first, then the warning that the file can't be continued.
        ASSERT_EQ(prompts.shown.size(), 2);
        EXPECT_EQ(prompts.shown[1].title, QStringLiteral("再開確認"));
        EXPECT_EQ(prompts.shown[1].flags, MessageFlags::Warning);
        EXPECT_TRUE(prompts.shown[1].text.contains(path(QStringLiteral("list.csv"))));
        EXPECT_TRUE(prompts.shown[1].text.contains(QStringLiteral("変更されている")));
        // In the Gone case both sides are empty: no file with contents has been made under the old
        // name.
        EXPECT_EQ(fileBytes(QStringLiteral("list.csv")), changed) << "not a byte is cut or written";
        EXPECT_FALSE(view.locked);
        EXPECT_EQ(resumeBytes(), placeBefore) << "the place stays until a new run has made its file";

        // A new run into another file forgets it.
        prompts.answers.enqueue(MessageAnswer::No);
        startRun(QStringLiteral("other.csv"));
        EXPECT_TRUE(resumeBytes().contains("other.csv"));
        // A cancelled run leaves its place, which would bring up the question at the next case's
        // start, hence the removal after it.
        harvest.finishRun(StopCode::Cancel);
        QFile::remove(resumeFile());
    }
}

// A power cut can lose the newest place while the rows it counted are on the
// disk: the rows behind the place that came back are cut and read again.
TEST_F(ResumeCheckTest, RowsBehindAnOlderPlaceAreReadAgain)
{
    // The file is longer here than the place says, and that must not be refused: the check covers
    // the recorded length and what follows is cut.
    tick({12});
    startRun(QStringLiteral("list.csv"));
    serveList();
    serveHit();
    // Taken after hit 1, so it records a file with the header and one row.
    const QByteArray olderPlace = resumeBytes();
    serveHit();
    cancelTwice();
    ASSERT_EQ(fileBytes(QStringLiteral("list.csv")).count('\n'), 1 + 2);
    {
        QFile place(resumeFile());
        ASSERT_TRUE(place.open(QIODevice::WriteOnly | QIODevice::Truncate));
        place.write(olderPlace);
    }

    prompts.answers.enqueue(MessageAnswer::Yes);
    harvest.btnActionClick();
    // By the older place hit 2 is still to do, so hits 2 and 3 are both served, although hit 2 had
    // its row before the stop.
    serveList();
    serveHit();
    serveHit();

    EXPECT_EQ(prompts.shown.last().title, QStringLiteral("処理確認"));
    QStringList keys;
    // Splitting gives the header, three rows and an empty last piece; mid(1, 3) keeps the rows.
    for (const QByteArray &line : fileBytes(QStringLiteral("list.csv")).split('\n').mid(1, 3))
        keys << QString::fromLatin1(line.mid(1, 8));
    EXPECT_EQ(keys, (QStringList{hitKey(1), hitKey(2), hitKey(3)}));
    // The keys above cover three rows only; the count of line breaks would show a fourth, such as
    // hit 2 written twice.
    EXPECT_EQ(fileBytes(QStringLiteral("list.csv")).count('\n'), 1 + 3);
}

// Cancel differs from No, which drops the place and asks for a new file.
TEST_F(ResumeCheckTest, EscOnTheQuestionKeepsThePlaceAndDoesNothing)
{
    stopAfterTwoHits();
    const QByteArray placeBefore = resumeBytes();
    const QByteArray fileBefore = fileBytes(QStringLiteral("list.csv"));

    prompts.answers.enqueue(MessageAnswer::Cancel);
    harvest.btnActionClick();

    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].flags, MessageFlags::QuestionOrCancel);
    EXPECT_FALSE(view.locked);
    // The one name is from the first start of the run.
    EXPECT_EQ(prompts.proposedNames.size(), 1) << "no file is asked for";
    EXPECT_EQ(resumeBytes(), placeBefore);
    EXPECT_EQ(fileBytes(QStringLiteral("list.csv")), fileBefore);
}

TEST_F(ResumeCheckTest, APlaceThatCannotBeReadIsSetAsideAndToldOnce)
{
    // The object comes in by value, so each case breaks a fresh copy and the sound one stays
    // whole.
    const auto withoutKey = [](QJsonObject json, const char *key) {
        json.remove(QLatin1String(key));
        return QJsonDocument(json).toJson();
    };
    const auto withValue = [](QJsonObject json, const char *key, const QJsonValue &value) {
        json.insert(QLatin1String(key), value);
        return QJsonDocument(json).toJson();
    };
    stopAfterTwoHits();
    // The cases start from a place a real run wrote, so the one thing changed in each is the only
    // reason to refuse it.
    const QJsonObject sound = QJsonDocument::fromJson(resumeBytes()).object();
    harvest.finishRun(StopCode::Cancel);
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"NotJson", QByteArrayLiteral("{\"version\": 2, \"output\": ")},
        {"AnotherVersion", withValue(sound, "version", 1)},
        {"NoVersion", withoutKey(sound, "version")},
        {"NoOutputLength", withoutKey(sound, "outputLength")},
        {"NoHitsDone", withoutKey(sound, "hitsDone")},
        {"NoConditions", withoutKey(sound, "conditions")},
        {"AnOutputLengthOfText", withValue(sound, "outputLength", QStringLiteral("1200"))},
        {"ANegativeHitCount", withValue(sound, "hitsDone", -3)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray fileBefore = fileBytes(QStringLiteral("list.csv"));
        writeFile(QStringLiteral("db/resume.json"), c.bytes);
        prompts.shown.clear();

        prompts.saveNames.enqueue(QString());
        harvest.btnActionClick();

        // A single message, so the resume question is not put for a place that can't be read.
        ASSERT_EQ(prompts.shown.size(), 1);
        EXPECT_EQ(prompts.shown[0].title, QStringLiteral("再開確認"));
        EXPECT_TRUE(prompts.shown[0].text.contains(QStringLiteral("読み取れない")));
        EXPECT_FALSE(QFileInfo::exists(resumeFile()));
        // The pattern needs a dash after resume and so doesn't match resume.json itself. One match
        // is expected, which is why each case deletes its file at the end.
        const QStringList aside = QDir(path(QStringLiteral("db"))).entryList({QStringLiteral("resume-*.json")});
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(prompts.shown[0].text.contains(aside.first()));
        // Set aside byte for byte, so nothing of the unreadable place is lost.
        EXPECT_EQ(fileBytes(QStringLiteral("db/") + aside.first()), c.bytes);
        EXPECT_EQ(fileBytes(QStringLiteral("list.csv")), fileBefore) << "never acted on";

        // Told once: the next Start is a plain one.
        prompts.shown.clear();
        prompts.saveNames.enqueue(QString());
        harvest.btnActionClick();
        EXPECT_TRUE(prompts.shown.isEmpty());
        QFile::remove(path(QStringLiteral("db/") + aside.first()));
    }
}

TEST_F(ResumeCheckTest, AResumedRunWithRowsEndsWithTheOfferToOpenTheFile)
{
    tick({12});
    startRun(QStringLiteral("list.csv"));
    serveList();
    serveHit();
    serveHit();
    // Hit 3 is served in its two steps by hand, to read the place between them. The overview page
    // completes the run, and a completed run removes its place.
    showPage(browser2, CrawlPages::officePage(QStringLiteral("本店")));
    QJsonObject place = QJsonDocument::fromJson(resumeBytes()).object();
    showPage(browser2, CrawlPages::overviewPage(true));
    // Killed after its last row and its place, before the end was shown.
    const QByteArray rows = fileBytes(QStringLiteral("list.csv"));
    // The older place is brought to the state after the third row: the count, the last hit, the
    // last row, and the length and checksum of the file as it now stands. If one of the last two
    // didn't fit, the file would be refused.
    place.insert(QStringLiteral("hitsDone"), 3);
    place.insert(QStringLiteral("lastHit"),
                 QJsonObject{{QStringLiteral("key"), hitKey(3)}, {QStringLiteral("office"), QStringLiteral("本店")}});
    place.insert(QStringLiteral("lastRow"), place.value(QStringLiteral("lastHit")));
    place.insert(QStringLiteral("outputLength"), double(rows.size()));
    // JSON numbers are doubles, which hold a 32-bit checksum exactly.
    place.insert(QStringLiteral("outputCrc"), double(crc32(rows)));
    writeFile(QStringLiteral("db/resume.json"), QJsonDocument(place).toJson());
    prompts.shown.clear();

    prompts.answers.enqueue(MessageAnswer::Yes);
    harvest.btnActionClick();
    // The list alone is enough: all three hits count as done, so the run ends without asking for a
    // broker.
    serveList();

    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(prompts.shown[1].title, QStringLiteral("処理確認"));
    // This start wrote no row itself, so the offer to open the file has to rest on the rows from
    // before the stop.
    EXPECT_EQ(prompts.shown[1].text,
              QStringLiteral("業者情報の取得処理が完了しました。\n保存したファイルを開きますか？"));
    // Three hits at two loads each, all made before the place was put back.
    EXPECT_EQ(browser2.navigations.size(), 6) << "no broker is read again";
}

// Hit 1 is lost and hit 2 gets a row, so the stopped run leaves two files, and a change to either
// must keep it from going on.
TEST_F(ResumeCheckTest, AListBesideTheFileChangedAfterTheStopIsSaidInResumeWords)
{
    const QString lost = lostHitsPath(path(QStringLiteral("list.csv")));
    struct Case
    {
        const char *name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"ABytechanged",
         [&] {
             QFile file(lost);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             QByteArray bytes = file.readAll();
             // One byte near the end is replaced and the length stays, so only a check of the
             // contents can notice it.
             bytes[bytes.size() - 3] = 'X';
             // After readAll the position is at the end; without the seek the bytes would be added
             // a second time.
             file.seek(0);
             file.write(bytes);
         }},
        {"AFolderNow",
         [&] {
             // A folder under the same name exists but can't be read as a file.
             ASSERT_TRUE(QFile::remove(lost));
             ASSERT_TRUE(QDir().mkpath(lost));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // removeRecursively does nothing where the path is not a folder. With the old place
        // removed as well, the start below asks no resume question.
        QDir(lost).removeRecursively();
        QFile::remove(resumeFile());
        tick({12});
        startRun(QStringLiteral("list.csv"));
        serveList();
        serveHit(false);
        serveHit();
        cancelTwice();
        c.change();
        const QByteArray before = fileBytes(QStringLiteral("list.csv"));
        prompts.shown.clear();

        prompts.answers.enqueue(MessageAnswer::Yes);
        harvest.btnActionClick();

        // Left as it stands, and nothing is written.
        ASSERT_EQ(prompts.shown.size(), 2);
        EXPECT_EQ(prompts.shown[1].title, QStringLiteral("再開確認"));
        EXPECT_TRUE(prompts.shown[1].text.contains(QStringLiteral("取得を中断したあとに変更されているか見つからない")));
        // The message shows the path with the platform's own separators, so the expected text is
        // converted likewise.
        EXPECT_TRUE(prompts.shown[1].text.contains(QDir::toNativeSeparators(lost)));
        // The CSV file would pass its own check; it must still not be cut or added to when the
        // list beside it fails.
        EXPECT_EQ(fileBytes(QStringLiteral("list.csv")), before);
        EXPECT_TRUE(QFileInfo::exists(resumeFile()));
        harvest.finishRun(StopCode::Cancel);
    }
}

TEST_F(ResumeCheckTest, TheListOfLostHitsGoesOnAtItsRecordedLength)
{
    tick({12});
    startRun(QStringLiteral("list.csv"));
    serveList();
    serveHit(false);
    serveHit();
    cancelTwice();
    // An entry written after the place was kept, then the run was killed.
    const QString lost = lostHitsPath(path(QStringLiteral("list.csv")));
    // fileBytes takes a name within the test folder, hence the file name without its path.
    const QByteArray listed = fileBytes(QFileInfo(lost).fileName());
    {
        QFile file(lost);
        ASSERT_TRUE(file.open(QIODevice::Append));
        // Everything behind the header is the single entry of hit 1, so the list now holds that
        // entry twice and is longer than the place recorded.
        file.write(listed.mid(listed.indexOf('\n') + 1));
    }

    // Yes goes on with the run; No answers the question at its end whether to open the file.
    prompts.answers.enqueue(MessageAnswer::Yes);
    prompts.answers.enqueue(MessageAnswer::No);
    harvest.btnActionClick();
    serveList();
    serveHit(false);

    const QByteArray after = fileBytes(QFileInfo(lost).fileName());
    // The second copy is cut at the recorded length, and the entry for hit 3 follows directly
    // behind the first one.
    EXPECT_TRUE(after.startsWith(listed));
    EXPECT_EQ(after.count('\n'), 1 + 2) << "the header, hit 1 and hit 3";
    // One lost hit comes from the kept place and one from this start.
    EXPECT_EQ(harvest.run().output.lostHits, 2);
}

TEST_F(ResumeCheckTest, APlaceThatCannotBeKeptIsToldAtStartAndInTheStatusLine)
{
    // A folder under that name can't be opened for writing, so keeping the place fails from the
    // start.
    ASSERT_TRUE(QDir().mkpath(resumeFile())); // a folder in its place
    tick({12});
    startRun(QStringLiteral("list.csv"));

    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].flags, MessageFlags::Warning);
    EXPECT_TRUE(prompts.shown[0].text.contains(resumeFile()));
    EXPECT_TRUE(view.locked) << "the run goes on";
    serveList();
    // The warning is given once as a message; later status lines carry it at their end.
    EXPECT_TRUE(view.status.endsWith(QStringLiteral("※中断位置を保存できません"))) << view.status.toStdString();
}

TEST_F(ResumeCheckTest, TheStatusLineTellsTheEndWhileTheOutcomeIsShown)
{
    tick({12});
    startRun(QStringLiteral("list.csv"));
    QString statusDuringMessage;
    // Called while a message is up, so it catches the status the user sees behind it. Each message
    // overwrites the last, and the value left is that of the closing one.
    prompts.onMessage = [&] { statusDuringMessage = view.status; };
    serveList();
    serveHit();
    serveHit();
    serveHit();

    EXPECT_EQ(prompts.shown.last().title, QStringLiteral("処理確認"));
    EXPECT_EQ(statusDuringMessage, QStringLiteral("取得が終了しました。"));
}

} // namespace
