/*
 * Takes a started harvest through the ways a run can end and checks what is left on screen, in the
 * browsers and on disk. The end comes from confirmed presses of Cancel, from a stop code that the
 * next completed navigation picks up, or from a direct call of finishRun. Answers are queued
 * before the call that opens the question, because that call acts on the reply before it returns.
 * view.locked tells whether the run still holds the window, and prompts.shown keeps the boxes in
 * order.
 */
#include "RunFixture.h"

#include <QFileInfo>

namespace {

using FinishTest = RunFixture;

const QString CancelQuestion = QStringLiteral("取得処理を終了します。\nよろしいですか？");

TEST_F(FinishTest, CancelAnsweredNoChangesNothing)
{
    startRun();
    prompts.answers.enqueue(MessageAnswer::No);
    harvest.btnCancelClick();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text, CancelQuestion);
    EXPECT_EQ(prompts.shown[0].title, QStringLiteral("終了確認"));
    EXPECT_EQ(prompts.shown[0].flags, 0x40024u);
    // A stop code set here would end the run at the next navigation, so None shows that the press
    // left no trace.
    EXPECT_EQ(harvest.run().stopCode, StopCode::None);
    EXPECT_TRUE(view.locked);
}

TEST_F(FinishTest, OneConfirmedCancelEndsSilentlyAtTheNextNavigation)
{
    startRun();
    prompts.answers.enqueue(MessageAnswer::Yes);
    harvest.btnCancelClick();
    EXPECT_EQ(harvest.run().stopCode, StopCode::Cancel);
    EXPECT_TRUE(view.locked) << "the first press stops nothing at once";
    EXPECT_EQ(browser1.stops, 0);

    // The confirmed press only stored the stop code; this completed page is where the run acts on
    // it.
    browser1.completeNavigation();
    EXPECT_FALSE(view.locked);
    EXPECT_EQ(harvest.run().crawlState, CrawlState::Stopped);
    EXPECT_TRUE(browser1.scripts.isEmpty()) << "no capture after a stop request";
    // The one box counted is the cancel question itself.
    EXPECT_EQ(prompts.shown.size(), 1) << "a cancelled run ends without a message";
    EXPECT_GE(browser1.stops, 1);
    EXPECT_GE(browser2.stops, 1);
    EXPECT_EQ(view.status, QString());
    EXPECT_EQ(view.progressPosition(), 0);
    EXPECT_EQ(view.taskbarValue, 0);
    EXPECT_FALSE(view.busy);
    EXPECT_FALSE(harvest.run().output.outputFile.isOpen());
}

TEST_F(FinishTest, SecondConfirmedCancelEndsAtOnce)
{
    startRun();
    prompts.answers.enqueue(MessageAnswer::Yes);
    harvest.btnCancelClick();
    prompts.answers.enqueue(MessageAnswer::Yes);
    harvest.btnCancelClick();
    EXPECT_FALSE(view.locked);
    EXPECT_EQ(harvest.run().crawlState, CrawlState::Stopped);
    EXPECT_FALSE(harvest.run().output.outputFile.isOpen());
    // Both boxes are cancel questions, so the end added none of its own.
    EXPECT_EQ(prompts.shown.size(), 2);

    // A late navigation of the ended run enters the end again, harmlessly.
    browser2.completeNavigation();
    EXPECT_EQ(prompts.shown.size(), 2);
    EXPECT_FALSE(view.locked);
}

TEST_F(FinishTest, CompletedRunWithoutRowsSaysNothingWasFound)
{
    startRun();
    // No page was served, so no row is written, and a run that ends with None and zero rows takes
    // the nothing-found path.
    harvest.finishRun(StopCode::None);
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_EQ(view.flashes, 0);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("該当する業者情報は見つかりませんでした。"));
    EXPECT_EQ(prompts.shown[0].title, QStringLiteral("検索終了"));
    EXPECT_EQ(prompts.shown[0].flags, 0x40040u);
    EXPECT_FALSE(view.locked);
}

TEST_F(FinishTest, CompletedRunWithRowsOffersToOpenTheFile)
{
    // answer replies to the offer to open the file, and followUp is the text of the second box,
    // empty where none may appear.
    struct Case
    {
        const char *name;
        int answer;
        bool fileRemoved;
        bool opened;
        QString followUp;
    };
    const Case cases[] = {
        {"AnsweredNo", MessageAnswer::No, false, false, QString()},
        {"AnsweredYes", MessageAnswer::Yes, false, true, QString()},
        {"AnsweredYesWithTheFileGone", MessageAnswer::Yes, true, false,
         QStringLiteral("該当するファイルが見つかりませんでした。")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture lives through all the cases: without clearing, shown[0] would still be the
        // box of the case before.
        prompts.shown.clear();
        prompts.opened.clear();
        startRun();
        // Set by hand because no page is served; a count above zero leads finishRun to the offer
        // to open the file.
        harvest.run().output.rowsWritten = 1;
        if (c.fileRemoved)
            QFile::remove(harvest.run().output.outputPath);
        // While the question is open the bar is full and the inputs locked.
        prompts.onMessage = [&] {
            EXPECT_TRUE(view.locked);
            EXPECT_EQ(view.progressPosition(), view.progressMax());
        };
        prompts.answers.enqueue(c.answer);
        harvest.finishRun(StopCode::None);
        // Removed so that these checks do not run on boxes of a later case.
        prompts.onMessage = nullptr;

        ASSERT_GE(prompts.shown.size(), 1);
        EXPECT_EQ(prompts.shown[0].text,
                  QStringLiteral("業者情報の取得処理が完了しました。\n保存したファイルを開きますか？"));
        EXPECT_EQ(prompts.shown[0].title, QStringLiteral("処理確認"));
        EXPECT_EQ(prompts.shown[0].flags, 0x40124u) << "No is the default answer";
        EXPECT_EQ(prompts.opened.size(), c.opened ? 1 : 0);
        if (c.followUp.isEmpty()) {
            EXPECT_EQ(prompts.shown.size(), 1);
        } else {
            ASSERT_EQ(prompts.shown.size(), 2);
            EXPECT_EQ(prompts.shown[1].text, c.followUp);
            EXPECT_EQ(prompts.shown[1].title, QStringLiteral("Error"));
        }
        EXPECT_GE(view.flashes, 1);
        EXPECT_FALSE(view.locked);
    }
}

TEST_F(FinishTest, UnreachableSiteMessage)
{
    startRun();
    // Stored in the run as well as passed in, since the late navigation below brings no stop code
    // of its own.
    harvest.run().stopCode = StopCode::SiteUnreachable;
    harvest.finishRun(StopCode::SiteUnreachable);
    // A navigation of the ended run that completes late does not repeat it.
    browser1.completeNavigation();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text,
              QStringLiteral("サイトへのアクセスができませんでした。\nしばらく時間を置いてから再度実行してください。"));
    EXPECT_EQ(prompts.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(prompts.beeps, 0);
    EXPECT_FALSE(view.locked);
}

TEST_F(FinishTest, ALateEventWhileTheOutcomeIsOnScreenChangesNothing)
{
    startRun();
    harvest.run().stopCode = StopCode::SiteUnreachable;
    // This puts the late navigation inside finishRun, before the window is released.
    prompts.onMessage = [&] {
        // The box runs its own event loop: the stopped load ends meanwhile.
        browser1.completeNavigation();
        EXPECT_TRUE(view.locked) << "the window stays locked behind the open box";
        EXPECT_EQ(view.releases, 0);
    };
    harvest.finishRun(StopCode::SiteUnreachable);
    prompts.onMessage = nullptr;

    // One box and one release together show that the nested navigation did not run the end a
    // second time.
    EXPECT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(view.releases, 1);
    EXPECT_FALSE(view.locked);
}

TEST_F(FinishTest, WindowClosingSavesSettingsAndEndsTheProgram)
{
    startRun();
    harvest.run().stopCode = StopCode::WindowClosing;
    // The second browser picks up the stop code here, so the end does not depend on which browser
    // finishes a page.
    browser2.completeNavigation();
    EXPECT_EQ(view.settingsSaves, 1);
    EXPECT_EQ(view.terminations, 1);
    EXPECT_FALSE(view.cancelEnabled);
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_EQ(view.releases, 0) << "the window is not given back when the program ends";
    // Ending the program closes the output but leaves it on disk.
    EXPECT_FALSE(harvest.run().output.outputFile.isOpen());
    EXPECT_TRUE(QFileInfo::exists(harvest.run().output.outputPath));
}

} // namespace
