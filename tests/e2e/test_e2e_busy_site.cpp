/*
 * Makes the whole site fail in the middle of a run and checks the rows, the messages and the
 * status line. Both tests start a run, wait until 60 rows are in the file, set the outage and then
 * process events until Start is enabled again. In the first the site recovers while the run waits;
 * in the second the run gives up, and another click continues it. The expected keys come from the
 * server's own data.
 */
#include "E2eFixture.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

namespace {

// The whole site fails for a stretch: the run waits it out, or gives up
// after its last wait and can go on later.
class BusySite : public E2eFixture
{
protected:
    // Presses Start and waits until the file holds `rows` rows.
    bool startUntilRows(const QString &fileName, int rows)
    {
        QtPrompts::queueSaveFileName(outputPath(fileName));
        QTest::mouseClick(control<QAbstractButton>("btnAction"), Qt::LeftButton);
        QElapsedTimer clock;
        clock.start();
        // Polls the file itself and returns while the run is still going, so that the caller can
        // set an outage in the middle of it. The file may already hold more rows than asked for.
        while (rowKeys(fileBytes(outputPath(fileName))).size() < rows && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return rowKeys(fileBytes(outputPath(fileName))).size() >= rows;
    }

    // Unlike runToEnd() this presses nothing, so it suits a run already under way. Status texts
    // are collected only from this call on.
    bool waitForEnd()
    {
        QElapsedTimer clock;
        clock.start();
        auto *start = control<QAbstractButton>("btnAction");
        while (!start->isEnabled() && clock.elapsed() < 120000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (statusSeen.isEmpty() || statusSeen.last() != statusText())
                statusSeen << statusText();
        }
        return start->isEnabled();
    }

    QString statusText() const { return control<QLabel>("lblStatus")->text(); }

    // The keys come in the order of the site's hits, so comparing them with the file shows lost,
    // repeated and misplaced rows alike.
    QStringList keysOf(const QString &prefectureCode) const
    {
        QStringList keys;
        for (const SiteHit &hit : site->data().hitsIn(prefectureCode))
            keys << hit.key;
        return keys;
    }
};

TEST_F(BusySite, AStretchShorterThanTheWaitsLosesNothing)
{
    // SetUp() has already built the window, so this takes effect only as long as the program reads
    // the waits after that.
    const EnvironmentGuard busyWaits("PERMORE_BUSY_WAITS", "2,2,2");
    tickPrefectures({QStringLiteral("愛知県")});
    QtPrompts::queueAnswer(MessageAnswer::No);
    ASSERT_TRUE(startUntilRows(QStringLiteral("stretch.csv"), 60));
    site->setOutage(Fault::Http503, 3000);
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(QtPrompts::shownMessages().last().title, QStringLiteral("処理確認"));
    EXPECT_EQ(rowKeys(fileBytes(outputPath(QStringLiteral("stretch.csv")))), keysOf(QStringLiteral("23")));
    bool countedDown = false;
    // Proves that the outage really made the run wait; otherwise the test could pass without
    // meeting it. The ending /3) matches the three waits set above.
    for (const QString &text : std::as_const(statusSeen))
        countedDown |= text.startsWith(QStringLiteral("サイトが混み合っています。"))
            && text.endsWith(QStringLiteral("/3)"));
    EXPECT_TRUE(countedDown) << statusSeen.join(QLatin1Char('|')).toStdString();
}

TEST_F(BusySite, AStretchLongerThanTheWaitsEndsTheRunWhichGoesOnLater)
{
    const EnvironmentGuard busyWaits("PERMORE_BUSY_WAITS", "1,1");
    tickPrefectures({QStringLiteral("愛知県")});
    ASSERT_TRUE(startUntilRows(QStringLiteral("down.csv"), 60));
    site->setOutage(Fault::Http503, 600000);
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(QtPrompts::shownMessages().last().text,
              QStringLiteral("サイトへのアクセスができませんでした。\nしばらく時間を置いてから再度実行してください。"));
    const QStringList kept = rowKeys(fileBytes(outputPath(QStringLiteral("down.csv"))));
    // How many rows were written before the outage took hold varies, so the file is compared with
    // as many keys from the start: 63 rows with the first 63.
    EXPECT_EQ(kept, keysOf(QStringLiteral("23")).mid(0, kept.size())) << "the rows before stay, in order";
    EXPECT_TRUE(QFileInfo::exists(folder.path() + QStringLiteral("/db/resume.json")));

    // The site answers again: the run goes on from its place.
    site->clearFaults();
    QtPrompts::resetScript();
    // Answers are queued in the order of the questions: Yes to going on with the earlier run, then
    // No to the one at its end.
    QtPrompts::queueAnswer(MessageAnswer::Yes);
    QtPrompts::queueAnswer(MessageAnswer::No);
    // No file name is queued this time: the resumed run has to continue down.csv, and the last
    // check finds each key there once and in order.
    QTest::mouseClick(control<QAbstractButton>("btnAction"), Qt::LeftButton);
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(QtPrompts::shownMessages().first().title, QStringLiteral("再開確認"));
    EXPECT_EQ(rowKeys(fileBytes(outputPath(QStringLiteral("down.csv")))), keysOf(QStringLiteral("23")));
}

} // namespace
