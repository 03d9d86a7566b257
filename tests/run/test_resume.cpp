/*
 * Stops a harvest part way, starts it again and checks what becomes of the place kept between the
 * two. The tests feed search and result pages to browser1 and broker pages to browser2, then read
 * the recorded messages, the bytes of the CSV file and the kept place. Answers are queued before
 * the button press that asks for them, and are used up in order. Tests that loop over cases share
 * one fixture, so a round has to end with no place left, or the next start would meet the resume
 * question.
 */
#include "ThreeHitRun.h"

#include "crawl/CrawlDriver.h"
#include "crawl/LiveSite.h"
#include "crawl/LostHits.h"
#include "extract/BrokerFile.h"
#include "platform/AnsiCodePage.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

namespace {

using CrawlPages::hitKey;

// Runs over 東京都 (row 12) whose list holds three hits.
class ResumeTest : public ThreeHitRun
{
protected:
    // The place of a stopped run is kept in the db folder, so the folder has to exist before a run
    // starts. mkpath also succeeds when it is there already.
    void SetUp() override
    {
        RunFixture::SetUp();
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("db")));
    }

    // Takes the eight characters behind the opening quote of each line after the header, so a line
    // beginning "13000003" in quotes gives 13000003. The empty piece behind the last line break is
    // skipped, but a half row counts, so a leftover tail shows up as an extra key.
    QStringList rowKeysOf(const QString &name) const
    {
        QStringList keys;
        const QList<QByteArray> lines = fileBytes(name).split('\n');
        for (int i = 1; i < lines.size(); ++i) {
            if (!lines[i].isEmpty())
                keys << QString::fromLatin1(lines[i].mid(1, 8));
        }
        return keys;
    }

    // Plays the site of today's register of hitCount hits, at pageSize a
    // page, until the run asks for a broker's office page; false when the run
    // ends or stops first.
    bool playRegisterUntilDetail(int pageSize, int hitCount)
    {
        // The bound of 20 loads ends the loop when a run keeps asking for pages and never reaches
        // a broker. A run that already waits for an office page returns true without a load.
        for (int load = 0; load < 20 && view.locked; ++load) {
            switch (harvest.run().crawlState) {
            case CrawlState::OfficePage:
                return true;
            case CrawlState::SearchPage:
                showPage(browser1, CrawlPages::searchPage());
                break;
            case CrawlState::ResultPage:
                // The page served is the one the run asked for, which is how a resumed run gets to
                // begin in the middle of the list; a request below 1 is served as page 1.
                showPage(
                    browser1,
                    LiveSite::registerPage(qMax(1, harvest.run().place.list.requestedResultPage), pageSize, hitCount));
                break;
            default:
                return false;
            }
        }
        return false;
    }

    // One wait of 60 seconds, which the status line of the busy test shows as 60秒後 and (1/1). As a
    // member it is set before SetUp runs.
    EnvironmentGuard busyWaits{"PERMORE_BUSY_WAITS", "60"};
};

// Two of three hits are read before the stop, so the resumed run has just hit 3 left to ask for.
TEST_F(ResumeTest, AStoppedRunGoesOnFromItsPlace)
{
    tick({12});
    view.conditionsValue.name = QStringLiteral("テスト");
    startRun(QStringLiteral("list.csv"));
    serveList();
    serveHit();
    serveHit();
    cancelTwice();
    ASSERT_TRUE(QFileInfo::exists(resumeFile())) << "a cancelled run can go on";
    // Half a row, as a write cut short would leave it.
    {
        // This tail lies behind the length recorded in the place, so it is cut off when the run
        // goes on. Bytes changed within that length would make the run refuse the file instead.
        QFile output(path(QStringLiteral("list.csv")));
        ASSERT_TRUE(output.open(QIODevice::Append));
        output.write("\"13000003\",\"half");
    }
    // With the name and all ticks cleared, the values expected after the resume can come from
    // nowhere but the kept place.
    view.conditionsValue = SearchConditions();
    view.conditionsValue.areaTicked = QVector<bool>(47, false);
    // Counted here and compared after the resume, to show that no save dialog came up in between.
    const int dialogs = prompts.proposedNames.size();
    prompts.shown.clear();

    prompts.answers.enqueue(MessageAnswer::Yes);
    harvest.btnActionClick();

    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].title, QStringLiteral("再開確認"));
    EXPECT_EQ(prompts.shown[0].flags, MessageFlags::QuestionOrCancel) << "Yes is the default answer";
    EXPECT_TRUE(prompts.shown[0].text.contains(path(QStringLiteral("list.csv"))));
    EXPECT_TRUE(prompts.shown[0].text.contains(QStringLiteral("東京都の2件目まで取得済み")));
    // The run's conditions are back in the window; no file is asked for.
    EXPECT_TRUE(view.conditionsValue.areaTicked.value(12));
    EXPECT_EQ(view.conditionsValue.name, QStringLiteral("テスト"));
    EXPECT_EQ(prompts.proposedNames.size(), dialogs);
    EXPECT_TRUE(view.locked);

    // The search is made again from its start; the place then leads past hits 1 and 2, so the next
    // broker asked for is hit 3.
    serveList();
    EXPECT_EQ(browser2.navigations.last(),
              QStringLiteral("http://127.0.0.1:9/ZIZORO/tkJimusyo.do?sv_licenseNo=") + hitKey(3));
    EXPECT_EQ(view.status, QStringLiteral("東京都 宅建業者情報 : 3/3件 取得中..."));
    serveHit();

    EXPECT_EQ(prompts.shown.last().title, QStringLiteral("処理確認"));
    // Three keys and no fourth: the half row is gone and hit 3 was written once in its stead.
    EXPECT_EQ(rowKeysOf(QStringLiteral("list.csv")), (QStringList{hitKey(1), hitKey(2), hitKey(3)}));
    EXPECT_FALSE(fileBytes(QStringLiteral("list.csv")).contains("half"));
    EXPECT_FALSE(QFileInfo::exists(resumeFile())) << "a completed run leaves no place";
}

// A resumed run writes the columns it began with, whatever the window
// shows now; a place kept before the choice existed goes on with the 19.
TEST_F(ResumeTest, AResumedRunWritesTheColumnsItBeganWith)
{
    // With keyKept false, the extraColumns key is taken out of the kept place before the run goes
    // on.
    struct Case
    {
        const char *name;
        bool extraColumns;
        bool keyKept;
    };
    const Case cases[] = {
        {"TheExtraColumns", true, true},
        {"APlaceOfAnEarlierRelease", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name) + QStringLiteral(".csv");
        tick({12});
        view.choices = OutputChoices();
        view.choices.extraColumns = c.extraColumns;
        startRun(name);
        serveList();
        serveHit();
        cancelTwice();
        if (!c.keyKept) {
            QFile place(resumeFile());
            ASSERT_TRUE(place.open(QIODevice::ReadWrite));
            // The object is edited and written back whole, so the other keys of the place stay as
            // the run left them.
            QJsonObject json = QJsonDocument::fromJson(place.readAll()).object();
            QJsonObject choices = json.value(QStringLiteral("choices")).toObject();
            // Without this check the case would prove nothing if the key were kept under another
            // name, since remove ignores a key it can't find.
            ASSERT_TRUE(choices.contains(QStringLiteral("extraColumns")));
            choices.remove(QStringLiteral("extraColumns"));
            // toObject gave a copy, so the shortened object has to be put back for the removal to
            // reach the file.
            json.insert(QStringLiteral("choices"), choices);
            // readAll left the position at the end; resize(0) empties the file and brings the
            // position back to 0, so the new text starts at the first byte. The file is closed at
            // the end of this block, before the run reads it.
            place.resize(0);
            place.write(QJsonDocument(json).toJson());
        }
        // The window now shows the opposite choice. In the second case it says true and the place
        // says nothing, and the run still has to go on with false.
        view.choices.extraColumns = !c.extraColumns;

        prompts.answers.enqueue(MessageAnswer::Yes);
        harvest.btnActionClick();
        // The list again, then hits 2 and 3, which completes the run. That removes the place, so
        // the next case starts without a question.
        serveList();
        serveHit();
        serveHit();

        EXPECT_EQ(view.choices.extraColumns, c.extraColumns);
        // Read back through the broker file reader, which tells the column set from the file
        // itself rather than from the run's state.
        const BrokerFileReading reading = readBrokerFile(path(name));
        ASSERT_TRUE(reading.file) << reading.error.toStdString();
        EXPECT_EQ(reading.file->extraColumns, c.extraColumns);
        EXPECT_EQ(reading.file->rows.size(), 3);
    }
}

// The stop comes before any hit is read, and even such a run leaves a place that the next start
// asks about.
TEST_F(ResumeTest, NoForgetsThePlaceAndStartsAnew)
{
    tick({12});
    startRun(QStringLiteral("list.csv"));
    cancelTwice();
    const int dialogs = prompts.proposedNames.size();

    prompts.answers.enqueue(MessageAnswer::No);
    startRun(QStringLiteral("other.csv"));

    EXPECT_EQ(prompts.proposedNames.size(), dialogs + 1) << "the file is asked for";
    EXPECT_EQ(harvest.run().output.outputPath, path(QStringLiteral("other.csv")));
    // An active seek would make the new run skip ahead to the hit where the old one stopped.
    EXPECT_FALSE(harvest.run().place.list.seek.active);
}

TEST_F(ResumeTest, AnOutputGoneOrShorterIsSaidPlainlyAndTheRunStartsAnew)
{
    // With removed false the file loses its last byte instead, which is enough to leave it shorter
    // than the recorded length.
    struct Case
    {
        const char *name;
        bool removed;
    };
    const Case cases[] = {
        {"Gone", true},
        {"Shorter", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tick({12});
        startRun(QStringLiteral("list.csv"));
        serveList();
        serveHit();
        cancelTwice();
        QFile output(path(QStringLiteral("list.csv")));
        if (c.removed)
            ASSERT_TRUE(output.remove());
        else
            ASSERT_TRUE(output.resize(output.size() - 1));
        prompts.shown.clear();

        prompts.answers.enqueue(MessageAnswer::Yes);
        startRun(QStringLiteral("again.csv"));

        // The first message is the resume question, the second the refusal. The same press then
        // goes on to a new run, whose file is again.csv.
        ASSERT_GE(prompts.shown.size(), 2);
        EXPECT_EQ(prompts.shown[1].title, QStringLiteral("再開確認"));
        EXPECT_TRUE(prompts.shown[1].text.contains(QStringLiteral("取得を中断したあとに変更されているか見つからない")));
        EXPECT_EQ(harvest.run().output.outputPath, path(QStringLiteral("again.csv")));
        EXPECT_FALSE(harvest.run().place.list.seek.active);
        // Ending with Cancel leaves the place on the disk, so it is deleted separately below.
        harvest.finishRun(StopCode::Cancel);
        // Each case starts without a place to go on from.
        QFile::remove(resumeFile());
    }
}

TEST_F(ResumeTest, AStopDuringAWaitForTheSiteEndsTheRunAtOnce)
{
    tick({12});
    startRun(QStringLiteral("list.csv"));
    // No page is handed over between these loads; after the third the run stops asking and waits
    // in SiteBusy.
    for (int load = 0; load < 3; ++load)
        browser1.completeNavigation(true);
    ASSERT_EQ(harvest.run().crawlState, CrawlState::SiteBusy);
    EXPECT_EQ(view.status, QStringLiteral("サイトが混み合っています。60秒後に再試行します (1/1)"));

    // Answers the question of the cancel button. Were it left in the queue, the next start would
    // take it as a Yes to resuming.
    prompts.answers.enqueue(MessageAnswer::Yes);
    harvest.btnCancelClick();
    EXPECT_FALSE(view.locked) << "one press ends it: no navigation would";

    prompts.answers.enqueue(MessageAnswer::No); // not the cancelled run: a new one
    startRun(QStringLiteral("list2.csv"));
    for (int load = 0; load < 3; ++load)
        browser1.completeNavigation(true);
    // Closing the window during the same kind of wait asks too; after Yes the program ends once,
    // with its settings saved.
    prompts.answers.enqueue(MessageAnswer::Yes);
    ASSERT_TRUE(harvest.windowClosing());
    EXPECT_EQ(view.terminations, 1);
    EXPECT_GE(view.settingsSaves, 1);
}

// A file on a disk that fills up once `budget` more bytes are written.
class FillingFile : public QFile
{
public:
    using QFile::QFile;
    // Counts from this call on; bytes written earlier don't use up the budget.
    void fillUpAfter(qint64 budget) { m_budget = budget; }

protected:
    // Writes what still fits and then reports failure, so part of a row does reach the disk. With
    // 10 bytes left and a row of 200, ten are written and -1 is returned; the budget is then 0 and
    // later writes fail at once.
    qint64 writeData(const char *data, qint64 size) override
    {
        const qint64 taken = qMin(size, m_budget);
        m_budget -= taken;
        QFile::writeData(data, taken);
        if (taken == size)
            return size;
        setErrorString(QStringLiteral("No space left on device"));
        return -1;
    }

private:
    // The largest value stands for a disk without a limit until fillUpAfter is called.
    qint64 m_budget = std::numeric_limits<qint64>::max();
};

TEST_F(ResumeTest, AFailedWriteEndsTheRunAndKeepsTheRowsBeforeIt)
{
    tick({12});
    startRun(QStringLiteral("list.csv"));
    const QString output = path(QStringLiteral("list.csv"));
    // Opened after startRun, which has made the file with its header. The bare pointer is kept
    // because attach takes over ownership; it is good only while the run holds the file.
    auto file = std::make_unique<FillingFile>(output);
    FillingFile *disk = file.get();
    // Unbuffered, so that a full disk shows in the write of the row itself and not at some later
    // flush.
    ASSERT_TRUE(disk->open(QIODevice::ReadWrite | QIODevice::Unbuffered));
    // ReadWrite opens at byte 0; without the seek the first row would overwrite the header.
    ASSERT_TRUE(disk->seek(disk->size()));
    harvest.run().output.outputFile.attach(std::move(file));
    serveList();
    serveHit();
    const QByteArray oneRow = fileBytes(QStringLiteral("list.csv"));
    ASSERT_EQ(rowKeysOf(QStringLiteral("list.csv")), QStringList{hitKey(1)});
    // Ten bytes hold the opening quote, the eight characters of the key and the closing quote, so
    // what is left behind would look like the start of a real row.
    disk->fillUpAfter(10);

    serveHit(); // its row needs more than the disk has left

    ASSERT_FALSE(prompts.shown.isEmpty());
    EXPECT_EQ(prompts.shown.last().title, QStringLiteral("Error"));
    EXPECT_TRUE(prompts.shown.last().text.contains(output));
    EXPECT_TRUE(prompts.shown.last().text.contains(QStringLiteral("No space left on device")));
    EXPECT_EQ(fileBytes(QStringLiteral("list.csv")), oneRow) << "no half row stays";
    EXPECT_FALSE(view.locked);
    // Two hits at two loads each, the office page and the overview page; the third hit would have
    // made it six.
    EXPECT_EQ(browser2.navigations.size(), 4) << "nothing is asked for after the failure";
    EXPECT_TRUE(QFileInfo::exists(resumeFile())) << "the run can go on once there is room";
}

// The counts are set on the run by hand, so the closing message is tested without a page being
// served.
TEST_F(ResumeTest, LostHitsAreToldAtTheEndWithTheWarningIcon)
{
    struct Case
    {
        const char *name;
        bool rows;
    };
    const Case cases[] = {
        {"WithRows", true},
        {"WithoutRows", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prompts.shown.clear();
        tick({12});
        startRun(QStringLiteral("list.csv"));
        harvest.run().output.lostHits = 2;
        harvest.run().output.rowsWritten = c.rows;
        harvest.finishRun(StopCode::None);

        ASSERT_EQ(prompts.shown.size(), 1);
        const auto &shown = prompts.shown[0];
        EXPECT_EQ(shown.title, QStringLiteral("処理確認"));
        // Both values contain 0x40030; with rows 0x104 is added, together with the question
        // whether to open the file.
        EXPECT_EQ(shown.flags, c.rows ? 0x40134u : 0x40030u);
        EXPECT_TRUE(shown.text.contains(QStringLiteral("2件")));
        EXPECT_TRUE(shown.text.contains(lostHitsPath(path(QStringLiteral("list.csv")))));
        EXPECT_EQ(shown.text.contains(QStringLiteral("開きますか")), c.rows);
    }
}

} // namespace

namespace {

// The hits of a prefecture are checked against its hit count across a stop:
// a list that came short is read a second time, and a stop during that
// reading goes on with it; what is still missing then is told at the end.
TEST_F(ResumeTest, AListReadASecondTimeGoesOnWithItAfterAStop)
{
    siteLayout.set("live");
    pageSize.set("2");
    // Four hits, two a page; the second page shows hit 2 again where hit 3 belongs.
    const QString firstPage = LiveSite::registerPage(1, 2, 4);
    // The two pages show hits 1, 2, 2 and 4: three different keys against a count of four, which
    // is what makes the run read the list again.
    const QString shortPage = LiveSite::livePage({hitKey(2), hitKey(4)}, 3, 4, 2, 2);
    tick({12});
    startRun(QStringLiteral("list.csv"));
    showPage(browser1, CrawlPages::searchPage());
    showPage(browser1, firstPage);
    serveHit();
    serveHit();
    showPage(browser1, shortPage);
    // The repeated hit 2 is passed over, so this serves hit 4.
    serveHit();
    // The list is searched for again; the run stops on its search page.
    EXPECT_EQ(harvest.run().crawlState, CrawlState::SearchPage);
    cancelTwice();
    QFile place(resumeFile());
    ASSERT_TRUE(place.open(QIODevice::ReadOnly));
    // Without this mark a resumed run could not know that the list had already been read once, and
    // might read it a third time.
    EXPECT_TRUE(QJsonDocument::fromJson(place.readAll()).object().value(QStringLiteral("readAgain")).toBool());
    place.close();

    prompts.shown.clear();
    prompts.answers.enqueue(MessageAnswer::Yes);
    harvest.btnActionClick();
    showPage(browser1, CrawlPages::searchPage());
    showPage(browser1, firstPage);
    // No hit is served after the resume: the hits shown all have their rows, so the run ends with
    // this page.
    showPage(browser1, shortPage);

    EXPECT_EQ(rowKeysOf(QStringLiteral("list.csv")), (QStringList{hitKey(1), hitKey(2), hitKey(4)}));
    // Three brokers at two posts each, all from before the stop.
    EXPECT_EQ(browser2.posts.size(), 6) << "no broker read twice";
    ASSERT_FALSE(prompts.shown.isEmpty());
    EXPECT_TRUE(prompts.shown.last().text.contains(QStringLiteral("1件の業者情報を取得できませんでした")))
        << prompts.shown.last().text.toStdString();
    QFile lost(lostHitsPath(path(QStringLiteral("list.csv"))));
    ASSERT_TRUE(lost.open(QIODevice::ReadOnly));
    // The hit was never listed, so its entry has the prefecture and empty fields where its own
    // data would be.
    EXPECT_TRUE(fromAnsi(lost.readAll())
                    .contains(QStringLiteral("\"東京都\",\"\",\"\",\"\",\"一覧に表示されませんでした（1件")));
}

// The place of a run is a hit, not a page of one size: a run stopped at one
// page size and gone on with at another, the setting changed between,
// starts at the page that holds its last row and reads every hit once.
TEST_F(ResumeTest, AChangedPageSizeGoesOnAtTheRightHit)
{
    // Page sizes don't divide seven evenly, so the last page is a short one in most cases.
    constexpr int Hits = 7;
    struct Case
    {
        const char *name;
        int stoppedAt;
        int rowsBeforeStop;
        int resumedAt;
    };
    // The page to start at follows from the last row and the new size. SmallerPages has 4 rows,
    // and at 2 a page hit 4 is on page 2; OnePageForAll has 5 rows, and at 1000 a page hit 5 is on
    // page 1.
    const Case cases[] = {
        {"LargerPages", 2, 3, 3},
        {"SmallerPages", 3, 4, 2},
        {"OnePageForAll", 2, 5, 1000},
        {"LastRowAtAPageEnd", 3, 3, 2},
    };
    siteLayout.set("live");
    tick({12});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name) + QStringLiteral(".csv");
        pageSize.set(QByteArray::number(c.stoppedAt));
        startRun(name);
        for (int rows = 0; rows < c.rowsBeforeStop; ++rows) {
            playRegisterUntilDetail(c.stoppedAt, Hits);
            serveHit();
        }
        cancelTwice();
        ASSERT_EQ(rowKeysOf(name), LiveSite::keysOf(1, c.rowsBeforeStop));

        pageSize.set(QByteArray::number(c.resumedAt));
        // Cleared so that the count at the end covers the resumed part alone.
        browser2.posts.clear();
        prompts.answers.enqueue(MessageAnswer::Yes);
        harvest.btnActionClick();
        while (view.locked) {
            // False means either that the run has ended or that it is stuck; the check of
            // view.locked after the loop tells the two apart.
            if (!playRegisterUntilDetail(c.resumedAt, Hits))
                break;
            serveHit();
        }
        EXPECT_FALSE(view.locked) << "the run did not end";
        EXPECT_EQ(rowKeysOf(name), LiveSite::keysOf(1, Hits));
        // SmallerPages has 7 - 4 = 3 hits left, so six posts; a broker read again would add two.
        EXPECT_EQ(browser2.posts.size(), 2 * (Hits - c.rowsBeforeStop)) << "no broker read twice";
    }
}

} // namespace
