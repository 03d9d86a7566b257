#include "E2eFixture.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

// Cancel and closing the window while each kind of page is on its way.
class StopDuringRun : public E2eFixture
{
protected:
    static void SetUpTestSuite()
    {
        E2eFixture::SetUpTestSuite();
        site->setFaultDelayMs(3000);
    }

    // Waits until the site holds back a request for the page.
    bool waitForHeldRequest(SitePage page)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30000) {
            for (const SiteRequest &request : site->requests()) {
                if (request.page == page && request.fault == Fault::Delay)
                    return true;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return false;
    }

    bool waitUntil(const std::function<bool()> &done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    int rowsIn(const QString &path) const { return fileBytes(path).count('\n') - 1; }
};

TEST_F(StopDuringRun, CancelOrCloseInEveryStateEndsTheRunAndKeepsTheRows)
{
    const QList<SiteHit> hits = site->data().hitsIn(QStringLiteral("47"));
    const QString second = hits.at(1).key;
    struct Case
    {
        const char *name;
        SitePage page;
        int rowsBefore; // rows finished before the held page
        bool closing;   // the window is closed, rather than the run cancelled
    };
    const Case cases[] = {
        {"CancelOnSearchPage", SitePage::Search, 0, false},     {"CloseOnSearchPage", SitePage::Search, 0, true},
        {"CancelOnResultPage", SitePage::Result, 0, false},     {"CloseOnResultPage", SitePage::Result, 0, true},
        {"CancelOnOfficePage", SitePage::Office, 1, false},     {"CloseOnOfficePage", SitePage::Office, 1, true},
        {"CancelOnOverviewPage", SitePage::Overview, 1, false}, {"CloseOnOverviewPage", SitePage::Overview, 1, true},
    };
    QAbstractButton *start = nullptr;
    QAbstractButton *cancel = nullptr;

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window each time: closing ends the last one.
        TearDown();
        SetUp();
        tickPrefectures({QStringLiteral("沖縄県")});
        start = control<QAbstractButton>("btnAction");
        cancel = control<QAbstractButton>("btnCancel");
        QFile::remove(folder.path() + QStringLiteral("/db/prm.ini"));
        // Each case is a run of its own, not the one before going on.
        QFile::remove(folder.path() + QStringLiteral("/db/resume.json"));
        QtPrompts::resetScript();
        site->clearRequests();
        site->clearFaults();
        FaultMatch match;
        match.page = c.page;
        if (c.page == SitePage::Office || c.page == SitePage::Overview)
            match.licenseKey = second;
        site->setFault(match, Fault::Delay, 1);

        const QString path = outputPath(QStringLiteral("stopped.csv"));
        QtPrompts::queueSaveFileName(path);
        QTest::mouseClick(start, Qt::LeftButton);
        ASSERT_TRUE(waitForHeldRequest(c.page));

        QtPrompts::queueAnswer(MessageAnswer::Yes);
        if (c.closing) {
            window->close();
            EXPECT_FALSE(window->isVisible());
            // The run ends as the held page arrives; settings are kept.
            ASSERT_TRUE(waitUntil([&] { return !cancel->isEnabled(); }));
            EXPECT_TRUE(QFileInfo::exists(folder.path() + QStringLiteral("/db/prm.ini")));
        } else {
            QTest::mouseClick(cancel, Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] { return start->isEnabled(); }));
            EXPECT_FALSE(cancel->isEnabled());
        }
        EXPECT_EQ(QtPrompts::shownMessages().size(), 1) << "only the question was shown";
        EXPECT_EQ(rowsIn(path), c.rowsBefore);
        EXPECT_TRUE(fileBytes(path).startsWith("\"\x8B\xC6\x8E\xD2ID\"")) << "the header stays";
    }
}

} // namespace
