/*
 * Checks the login window's life with a real web view: none exists before the window is shown, and
 * the third finished load hides the window. The first load is the window's own; the test causes
 * the other two with local HTML, one at a time, since each has to finish before the next begins.
 */
#include "shell/uniLogin.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(LoginWindowTest, StaysHiddenUntilShown)
{
    TFrmLogin login;
    EXPECT_FALSE(login.isVisible());
    EXPECT_EQ(login.windowTitle(), QStringLiteral("アクセス認証の設定"));
    EXPECT_EQ(login.size(), QSize(328, 506));
    EXPECT_EQ(login.findChild<QWebEngineView *>(), nullptr);
}

// Waits up to thirty seconds for a condition, handling events meanwhile.
bool waitFor(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(30000);
    while (!done() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

TEST(LoginWindowTest, ShownItLoadsThePortalAndClosesOnTheThirdCompletedNavigation)
{
    TFrmLogin login;
    login.show();
    QWebEngineView *browser = nullptr;
    ASSERT_TRUE(waitFor([&] {
        browser = login.findChild<QWebEngineView *>(QStringLiteral("webBrowser"));
        return browser != nullptr;
    }));
    EXPECT_EQ(browser->geometry(), QRect(8, 8, 332, 496));

    // The portal counts as loaded whether or not the network reaches it.
    QSignalSpy completions(browser, &QWebEngineView::loadFinished);
    // No events run between finding the view and attaching the spy, so the first completion is
    // still to come and is counted.
    ASSERT_TRUE(waitFor([&] { return completions.count() == 1; }));
    // The requested address, unlike the one finally loaded, is the same after a redirect or a
    // failed load.
    EXPECT_EQ(browser->page()->requestedUrl(), QUrl(QStringLiteral("https://www.e-gov.go.jp/")));

    browser->setHtml(QStringLiteral("<p>2</p>"));
    ASSERT_TRUE(waitFor([&] { return completions.count() == 2; }));
    EXPECT_TRUE(login.isVisible());

    browser->setHtml(QStringLiteral("<p>3</p>"));
    // The window hides during event handling, so its visibility is waited for; the count then
    // shows that it took exactly three loads.
    EXPECT_TRUE(waitFor([&] { return !login.isVisible(); }));
    EXPECT_EQ(completions.count(), 3);
}

} // namespace
