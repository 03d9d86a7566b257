#include "extract/SiteAddresses.h"
#include "support/EnvironmentGuard.h"

#include <gtest/gtest.h>

namespace {

// The site's scheme, host and folder are settings of the build that the
// environment overrides, so the program follows the site if it moves.
TEST(SiteAddresses, TheBuildSettingsAndTheirOverrides)
{
    EnvironmentGuard baseAddress("PERMORE_SITE_BASE_ADDRESS");
    EnvironmentGuard folder("PERMORE_SITE_FOLDER");
    const SiteAddresses built = SiteAddresses::configured();
    EXPECT_EQ(built.searchPage(), QStringLiteral("https://etsuran2.mlit.go.jp/ZIZORO/zizoroKensaku.do"));
    EXPECT_EQ(built.overviewPage(QStringLiteral("13012345")),
              QStringLiteral("https://etsuran2.mlit.go.jp/ZIZORO/tkGaiyo.do?sv_licenseNo=13012345"));

    baseAddress.set("http://127.0.0.1:8080");
    folder.set("/TAKKEN");
    const SiteAddresses moved = SiteAddresses::configured();
    EXPECT_EQ(moved.searchPage(), QStringLiteral("http://127.0.0.1:8080/TAKKEN/zizoroKensaku.do"));
    EXPECT_EQ(moved.officePage(QStringLiteral("A B&1")),
              QStringLiteral("http://127.0.0.1:8080/TAKKEN/tkJimusyo.do?sv_licenseNo=A%20B%261"));
    // Field 18 of every row is the overview page's address.
    EXPECT_EQ(moved.overviewPage(QStringLiteral("13012345")),
              QStringLiteral("http://127.0.0.1:8080/TAKKEN/tkGaiyo.do?sv_licenseNo=13012345"));
}

} // namespace
