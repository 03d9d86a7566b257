#include "E2eFixture.h"

#include "SiteChanges.h"
#include "crawl/LostHits.h"
#include "platform/AnsiCodePage.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QSet>
#include <QTest>

#include <memory>

namespace {

// A run that stopped goes on where it stopped, and the finished file is the
// file of a run that never stopped.
class ResumedRun : public ShortWaitsFixture
{
protected:
    // 愛知県: 120 hits over three result pages. The file is made once.
    QByteArray uninterruptedRun()
    {
        static QByteArray whole;
        if (whole.isEmpty()) {
            tickPrefectures({QStringLiteral("愛知県")});
            QtPrompts::queueAnswer(MessageAnswer::No);
            EXPECT_TRUE(runToEnd(QStringLiteral("whole.csv")));
            whole = fileBytes(outputPath(QStringLiteral("whole.csv")));
            untickAll();
        }
        return whole;
    }

    // A run of 愛知県 into fileName, cancelled once it holds `rows` rows.
    void cancelAfterRows(const QString &fileName, int rows)
    {
        tickPrefectures({QStringLiteral("愛知県")});
        ASSERT_TRUE(startUntilRows(fileName, rows));
        QtPrompts::queueAnswer(MessageAnswer::Yes);
        QtPrompts::queueAnswer(MessageAnswer::Yes);
        QTest::mouseClick(control<QAbstractButton>("btnCancel"), Qt::LeftButton);
        QTest::mouseClick(control<QAbstractButton>("btnCancel"), Qt::LeftButton);
        ASSERT_TRUE(waitForEnd());
        untickAll();
    }

    QString placeFile() const { return folder.path() + QStringLiteral("/db/resume.json"); }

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
};

TEST_F(ResumedRun, AfterACancel)
{
    const QByteArray whole = uninterruptedRun();
    ASSERT_EQ(rowKeys(whole).size(), 120);

    tickPrefectures({QStringLiteral("愛知県")});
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

    tickPrefectures({QStringLiteral("愛知県")});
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

// The file of a stopped run, opened in a spreadsheet and saved again as UTF-8:
// the run cannot go on into it, and not a byte of it is changed.
TEST_F(ResumedRun, AFileSavedAgainAfterTheStopIsLeftAsItIs)
{
    cancelAfterRows(QStringLiteral("saved.csv"), 30);
    const QString path = outputPath(QStringLiteral("saved.csv"));
    const QByteArray utf8 = fromAnsi(fileBytes(path)).toUtf8();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(utf8);
    }
    const QByteArray place = fileBytes(placeFile());

    QtPrompts::resetScript();
    QtPrompts::queueAnswer(MessageAnswer::Yes);
    QtPrompts::queueSaveFileName(QString()); // no new run for now
    QTest::mouseClick(control<QAbstractButton>("btnAction"), Qt::LeftButton);

    ASSERT_EQ(QtPrompts::shownMessages().size(), 2);
    EXPECT_EQ(QtPrompts::shownMessages()[1].title, QStringLiteral("再開確認"));
    EXPECT_TRUE(QtPrompts::shownMessages()[1].text.contains(QDir::toNativeSeparators(path)));
    EXPECT_TRUE(fileBytes(path) == utf8);
    EXPECT_TRUE(fileBytes(placeFile()) == place) << "kept until a new run makes its file";
    EXPECT_TRUE(control<QAbstractButton>("btnAction")->isEnabled());
}

// The register gained a licence before the place while the run stood: the
// run goes on after the hit it had done, and the file is the file of a run
// that never stopped (the new licence is for a refresh to read).
TEST_F(ResumedRun, TheRegisterGainedALicenceBeforeThePlace)
{
    const QByteArray whole = uninterruptedRun();
    cancelAfterRows(QStringLiteral("gained.csv"), 70);
    site->setData(SiteData(SiteChanges::withLicenceGained(generateBrokers())));
    // The next test finds the register as it was.
    const std::unique_ptr<void, void (*)(void *)> restore(
        site, [](void *server) { static_cast<SiteServer *>(server)->setData(SiteData()); });

    ASSERT_TRUE(resumeToEnd());
    const QByteArray after = fileBytes(outputPath(QStringLiteral("gained.csv")));
    EXPECT_FALSE(rowKeys(after).contains(SiteChanges::gainedLicence));
    EXPECT_TRUE(after == whole);
}

// The register lost licences listed before the place while the run stood,
// a few or more than a page's worth: every hit after the place is written
// once, and the file is the file of a run that never stopped (the lost
// licences' rows were written before the stop).
TEST_F(ResumedRun, TheRegisterLostLicencesBeforeThePlace)
{
    const QByteArray whole = uninterruptedRun();
    struct Case
    {
        const char *name;
        int stopAfterRows;
        int lostFrom; // hits of 愛知県's list, from 1, that the register loses
        int lostTo;
    };
    const Case cases[] = {
        // The last hit done moves to the page before.
        {"AFewOnTheNextPageBack", 60, 5, 20},
        // It moves two pages back: the list is read from its start, the hits
        // done passing.
        {"MoreThanAPage", 110, 10, 69},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QtPrompts::resetScript();
        const QString fileName = QString::fromLatin1(c.name) + QStringLiteral(".csv");
        cancelAfterRows(fileName, c.stopAfterRows);
        QList<SiteBroker> brokers = generateBrokers();
        const QList<SiteHit> hits = SiteData(brokers).hitsIn(QStringLiteral("23"));
        QSet<QString> lost;
        for (int n = c.lostFrom; n <= c.lostTo; ++n)
            lost << hits.at(n - 1).key;
        brokers.removeIf([&](const SiteBroker &broker) { return lost.contains(broker.key); });
        site->setData(SiteData(brokers));
        const std::unique_ptr<void, void (*)(void *)> restore(
            site, [](void *server) { static_cast<SiteServer *>(server)->setData(SiteData()); });

        ASSERT_TRUE(resumeToEnd());
        EXPECT_TRUE(fileBytes(outputPath(fileName)) == whole);
        EXPECT_FALSE(QFileInfo::exists(placeFile()));
    }
}

// A stop asked for while a broker's overview page loads for the last time
// costs no row: the broker is read when the run goes on.
TEST_F(ResumedRun, AStopDuringTheLastAttemptCostsNoRow)
{
    const QByteArray whole = uninterruptedRun();
    const QString key = site->data().hitsIn(QStringLiteral("23")).at(40).key;
    FaultMatch match;
    match.page = SitePage::Overview;
    match.licenseKey = key;
    site->setFault(match, Fault::Incomplete, 2);
    site->setFault(match, Fault::Delay, 1);
    site->setFaultDelayMs(3000);

    tickPrefectures({QStringLiteral("愛知県")});
    QtPrompts::queueSaveFileName(outputPath(QStringLiteral("stopped.csv")));
    QTest::mouseClick(control<QAbstractButton>("btnAction"), Qt::LeftButton);
    QElapsedTimer clock;
    clock.start();
    const auto attempts = [&] {
        int n = 0;
        for (const SiteRequest &request : site->requests())
            n += request.licenseKey == key && request.page == SitePage::Overview;
        return n;
    };
    while (attempts() < 3 && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(attempts(), 3);
    QtPrompts::queueAnswer(MessageAnswer::Yes);
    QTest::mouseClick(control<QAbstractButton>("btnCancel"), Qt::LeftButton);
    ASSERT_TRUE(waitForEnd());
    site->setFaultDelayMs(10000);
    const QString lost = lostHitsPath(outputPath(QStringLiteral("stopped.csv")));
    EXPECT_FALSE(fileBytes(lost).contains(key.toLatin1()));
    untickAll();

    ASSERT_TRUE(resumeToEnd());
    EXPECT_TRUE(fileBytes(outputPath(QStringLiteral("stopped.csv"))) == whole);
    EXPECT_FALSE(fileBytes(lost).contains(key.toLatin1()));
}

// A page of the list after the first that the site keeps failing (a 504 for
// a large answer): the run ends after the last wait with the rows before it
// and its place, and goes on later.
TEST_F(ResumedRun, APageOfTheListThatKeepsFailing)
{
    const QByteArray whole = uninterruptedRun();
    FaultMatch secondPage;
    secondPage.page = SitePage::Result;
    secondPage.prefectureCode = QStringLiteral("23");
    secondPage.resultPage = 2;
    site->setFault(secondPage, Fault::GatewayTimeout);

    tickPrefectures({QStringLiteral("愛知県")});
    QtPrompts::queueAnswer(MessageAnswer::No);
    ASSERT_TRUE(runToEnd(QStringLiteral("page2.csv"), 120000));
    EXPECT_EQ(QtPrompts::shownMessages().last().text,
              QStringLiteral("サイトへのアクセスができませんでした。\nしばらく時間を置いてから再度実行してください。"));
    EXPECT_EQ(rowKeys(fileBytes(outputPath(QStringLiteral("page2.csv")))).size(), 50);
    EXPECT_TRUE(QFileInfo::exists(placeFile()));
    site->clearFaults();
    untickAll();

    ASSERT_TRUE(resumeToEnd());
    EXPECT_TRUE(fileBytes(outputPath(QStringLiteral("page2.csv"))) == whole);
}

// "No data" for the second page after the first listed hits is the site
// failing: the page is asked for again, and the prefecture read whole.
TEST_F(ResumedRun, NoDataForTheSecondPageIsAFailure)
{
    const QByteArray whole = uninterruptedRun();
    FaultMatch secondPage;
    secondPage.page = SitePage::Result;
    secondPage.prefectureCode = QStringLiteral("23");
    secondPage.resultPage = 2;
    site->setFault(secondPage, Fault::NoData, 1);

    tickPrefectures({QStringLiteral("愛知県")});
    QtPrompts::queueAnswer(MessageAnswer::No);
    ASSERT_TRUE(runToEnd(QStringLiteral("nodata.csv")));
    EXPECT_EQ(QtPrompts::shownMessages().last().title, QStringLiteral("処理確認"));
    EXPECT_TRUE(fileBytes(outputPath(QStringLiteral("nodata.csv"))) == whole);
}

} // namespace
