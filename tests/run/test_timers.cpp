/*
 * Lets a run end by its timers alone: neither browser is ever told that a page has loaded, so each
 * load of the search page times out until the run gives up with a message and unlocks the window.
 */
#include "FakePrompts.h"
#include "FakeRunView.h"
#include "ScriptedBrowser.h"
#include "run/Harvest.h"
#include "support/EnvironmentGuard.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The run controller's own timers, the page time-out and the wait for a busy
// site, running for real and shortened through the environment.
TEST(HarvestTimers, EndARunWhoseSearchPageNeverComes)
{
    // The guards are declared before the controller and so outlive it.
    const EnvironmentGuard pageTimeout("PERMORE_PAGE_TIMEOUT_MS", "10");
    const EnvironmentGuard busyWaits("PERMORE_BUSY_WAITS", "1");
    const EnvironmentGuard siteAddress("PERMORE_SITE_BASE_ADDRESS", "http://127.0.0.1:9");
    const EnvironmentGuard siteLayout("PERMORE_SITE_LAYOUT", "design");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("db")));
    ScriptedBrowser browser1;
    ScriptedBrowser browser2;
    FakeRunView view;
    FakePrompts prompts;
    Harvest harvest(browser1, browser2, view, prompts, folder.path());
    harvest.run().pauseMs = 0;
    harvest.FormCreate();
    view.conditionsValue.areaTicked[12] = true;
    prompts.saveNames.enqueue(folder.path() + QStringLiteral("/out.csv"));

    harvest.btnActionClick();
    // Timers fire only while events are processed, hence the loop. Four time-outs of 10 ms and a
    // wait of one second take little over a second; the ten seconds only keep a stuck run from
    // hanging the test.
    const QDeadlineTimer deadline(10000);
    while (prompts.shown.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text,
              QStringLiteral("サイトへのアクセスができませんでした。\nしばらく時間を置いてから再度実行してください。"));
    const QString search = QStringLiteral("http://127.0.0.1:9/ZIZORO/zizoroKensaku.do");
    // Three loads, a wait of a second, one more load.
    EXPECT_EQ(browser1.navigations, (QStringList{search, search, search, search}));
    // No page came, so there was nothing to run a script on.
    EXPECT_TRUE(browser1.scripts.isEmpty());
    EXPECT_FALSE(view.locked);
}

} // namespace
