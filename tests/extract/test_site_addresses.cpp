/*
 * Checks how the site's addresses are put together from a base address, a layout, a folder and a
 * search page. Each case sets the environment through guards and then asks
 * SiteAddresses::configured() for the result. A second test checks how a key is written into a
 * query. Nothing is sent over the network; only the built strings and the request kind are
 * compared.
 */
#include "extract/SiteAddresses.h"
#include "support/EnvironmentGuard.h"

#include <gtest/gtest.h>

namespace {

// The site's scheme, host, layout, folder and search page are settings of
// the build that the environment overrides, so the program follows the site
// if it moves. With nothing set, the program speaks to the live site.
TEST(SiteAddresses, TheBuildSettingsAndTheirOverrides)
{
    struct Case
    {
        const char *name;
        const char *base;
        const char *layout;
        const char *folder;
        const char *searchPage;
        QString search;
        QString overview; // of key 13012345: the row's 詳細ページURL
        QString officeAction;
        DetailRequest details;
    };
    // The layout picks the folder, the search page and whether details are asked for by Post or
    // Get. A folder set by itself moves all three addresses, while a search page set by itself
    // changes only the first. An unknown layout gives the live values, not an error.
    const Case cases[] = {
        {"TheLiveSiteByDefault", nullptr, nullptr, nullptr, nullptr,
         QStringLiteral("https://etsuran2.mlit.go.jp/TAKKEN/takkenKensaku.do"),
         QStringLiteral("https://etsuran2.mlit.go.jp/TAKKEN/tkGaiyo.do?sv_licenseNo=13012345"),
         QStringLiteral("https://etsuran2.mlit.go.jp/TAKKEN/tkJimusyo.do"), DetailRequest::Post},
        {"TheDesignsLayout", "http://127.0.0.1:8080", "design", nullptr, nullptr,
         QStringLiteral("http://127.0.0.1:8080/ZIZORO/zizoroKensaku.do"),
         QStringLiteral("http://127.0.0.1:8080/ZIZORO/tkGaiyo.do?sv_licenseNo=13012345"),
         QStringLiteral("http://127.0.0.1:8080/ZIZORO/tkJimusyo.do"), DetailRequest::Get},
        {"AFolderAndSearchPageMoved", "http://127.0.0.1:8080", "live", "/TAKKEN2", "kensaku.do",
         QStringLiteral("http://127.0.0.1:8080/TAKKEN2/kensaku.do"),
         QStringLiteral("http://127.0.0.1:8080/TAKKEN2/tkGaiyo.do?sv_licenseNo=13012345"),
         QStringLiteral("http://127.0.0.1:8080/TAKKEN2/tkJimusyo.do"), DetailRequest::Post},
        {"AnUnknownLayoutIsTheLiveOne", nullptr, "zizoro", nullptr, nullptr,
         QStringLiteral("https://etsuran2.mlit.go.jp/TAKKEN/takkenKensaku.do"),
         QStringLiteral("https://etsuran2.mlit.go.jp/TAKKEN/tkGaiyo.do?sv_licenseNo=13012345"),
         QStringLiteral("https://etsuran2.mlit.go.jp/TAKKEN/tkJimusyo.do"), DetailRequest::Post},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The guards must be named variables: an unnamed one would be destroyed at the end of its
        // own statement. They live to the end of the loop body, so they cover the configured()
        // call and end before the next case begins.
        const EnvironmentGuard base("PERMORE_SITE_BASE_ADDRESS", c.base);
        const EnvironmentGuard layout("PERMORE_SITE_LAYOUT", c.layout);
        const EnvironmentGuard folder("PERMORE_SITE_FOLDER", c.folder);
        const EnvironmentGuard searchPage("PERMORE_SITE_SEARCH_PAGE", c.searchPage);
        const SiteAddresses site = SiteAddresses::configured();
        EXPECT_EQ(site.searchPage(), c.search);
        EXPECT_EQ(site.overviewPage(QStringLiteral("13012345")), c.overview);
        EXPECT_EQ(site.officeAction(), c.officeAction);
        EXPECT_EQ(site.details, c.details);
    }
}

TEST(SiteAddresses, AKeyInTheAddressIsPercentEncoded)
{
    // The base address is passed in directly here, so the test sets no environment variable.
    const SiteAddresses site = SiteAddresses::design(QStringLiteral("http://127.0.0.1:8080"));
    // An unescaped "&" would end the value and begin another query parameter. The space becomes
    // %20 and the "&" becomes %26, so "%261" is the escaped "&" followed by the key's own 1.
    EXPECT_EQ(site.officePage(QStringLiteral("A B&1")),
              QStringLiteral("http://127.0.0.1:8080/ZIZORO/tkJimusyo.do?sv_licenseNo=A%20B%261"));
}

} // namespace
