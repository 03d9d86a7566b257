#include "E2eFixture.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QTest>

namespace {

// A run that stopped goes on where it stopped, and the finished file is the
// file of a run that never stopped.
class ResumedRun : public E2eFixture
{
protected:
    static void SetUpTestSuite()
    {
        // Short waits: a site that keeps failing ends the run soon.
        busyWaits.emplace("PERMORE_BUSY_WAITS", "1,1");
        E2eFixture::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        E2eFixture::TearDownTestSuite();
        busyWaits.reset();
    }

    static inline std::optional<EnvironmentGuard> busyWaits;

    // 愛知県: 120 hits over three result pages.
    QByteArray uninterruptedRun()
    {
        tickPrefectures({QStringLiteral("愛知県")});
        QtPrompts::queueAnswer(MessageAnswer::No);
        EXPECT_TRUE(runToEnd(QStringLiteral("whole.csv")));
        return fileBytes(outputPath(QStringLiteral("whole.csv")));
    }

    // Presses Start and waits until the file holds `rows` rows.
    bool startUntilRows(const QString &fileName, int rows)
    {
        QtPrompts::queueSaveFileName(outputPath(fileName));
        QTest::mouseClick(control<QAbstractButton>("btnAction"), Qt::LeftButton);
        QElapsedTimer clock;
        clock.start();
        while (fileBytes(outputPath(fileName)).count('\n') < rows + 1 && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return fileBytes(outputPath(fileName)).count('\n') >= rows + 1;
    }

    bool waitForEnd()
    {
        QElapsedTimer clock;
        clock.start();
        auto *start = control<QAbstractButton>("btnAction");
        while (!start->isEnabled() && clock.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return start->isEnabled();
    }

    // Start with the question answered はい; the run goes to its end.
    bool resumeToEnd()
    {
        QtPrompts::resetScript();
        QtPrompts::queueAnswer(MessageAnswer::Yes);
        QtPrompts::queueAnswer(MessageAnswer::No);
        QTest::mouseClick(control<QAbstractButton>("btnAction"), Qt::LeftButton);
        EXPECT_FALSE(QtPrompts::shownMessages().isEmpty());
        if (!QtPrompts::shownMessages().isEmpty()) {
            EXPECT_EQ(QtPrompts::shownMessages().first().title, QStringLiteral("再開確認"));
        }
        return waitForEnd();
    }

    // The window as a new start of the program shows it: nothing ticked.
    void untickAll()
    {
        auto *list = control<QListWidget>("clstArea");
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setCheckState(Qt::Unchecked);
    }
};

TEST_F(ResumedRun, AfterACancel)
{
    const QByteArray whole = uninterruptedRun();
    ASSERT_EQ(rowKeys(whole).size(), 120);

    ASSERT_TRUE(startUntilRows(QStringLiteral("cancelled.csv"), 55));
    QtPrompts::queueAnswer(MessageAnswer::Yes);
    QtPrompts::queueAnswer(MessageAnswer::Yes);
    QTest::mouseClick(control<QAbstractButton>("btnCancel"), Qt::LeftButton);
    QTest::mouseClick(control<QAbstractButton>("btnCancel"), Qt::LeftButton);
    ASSERT_TRUE(waitForEnd());
    ASSERT_LT(rowKeys(fileBytes(outputPath(QStringLiteral("cancelled.csv")))).size(), 120);
    untickAll();

    ASSERT_TRUE(resumeToEnd());
    EXPECT_TRUE(fileBytes(outputPath(QStringLiteral("cancelled.csv"))) == whole);
    EXPECT_FALSE(QFileInfo::exists(folder.path() + QStringLiteral("/db/resume.json")));
}

TEST_F(ResumedRun, AfterTheSiteKeptFailing)
{
    const QByteArray whole = uninterruptedRun();

    ASSERT_TRUE(startUntilRows(QStringLiteral("failed.csv"), 70));
    FaultMatch everyOverview;
    everyOverview.page = SitePage::Overview;
    site->setFault(everyOverview, Fault::Http503);
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(QtPrompts::shownMessages().last().text,
              QStringLiteral("サイトへのアクセスができませんでした。\nしばらく時間を置いてから再度実行してください。"));
    const int rowsKept = rowKeys(fileBytes(outputPath(QStringLiteral("failed.csv")))).size();
    EXPECT_GE(rowsKept, 70) << "the rows before stay";
    site->clearFaults();
    untickAll();

    ASSERT_TRUE(resumeToEnd());
    EXPECT_TRUE(fileBytes(outputPath(QStringLiteral("failed.csv"))) == whole);
}

} // namespace
