#include "shell/Application.h"

#include <QApplication>
#include <qpa/qplatformwindow.h>

#include <gtest/gtest.h>

namespace {

// The formatting every platform window applies to its title.
struct PlatformTitle : QPlatformWindow
{
    using QPlatformWindow::formatWindowTitle;
};

// Desktops show a window's title as the platform formats it: with a display
// name set, "処理確認" would read "処理確認 — ペルモア".
TEST(WindowTitles, MessageBoxesCarryExactlyTheirTitles)
{
    Application::setIdentity();
    const QString separator = QStringLiteral(" \u2014 ");
    for (const QString &title : {QStringLiteral("Error"), QStringLiteral("処理確認"), QStringLiteral("終了確認"),
                                 QStringLiteral("変更確認"), QStringLiteral("検索終了")})
        EXPECT_EQ(PlatformTitle::formatWindowTitle(title, separator), title);
    EXPECT_EQ(PlatformTitle::formatWindowTitle(Application::title(), separator), QStringLiteral("ペルモア"));
    EXPECT_EQ(QApplication::applicationName(), QStringLiteral("permore"));
}

} // namespace
