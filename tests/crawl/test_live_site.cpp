#include "LiveSite.h"

namespace {

using namespace LiveSite;

// A broker's pages are asked for as the list's link asks for them: its
// form posted, with the key and an empty command, to the page.
TEST(LiveSite, BrokerPagesArePostedWithTheListsForm)
{
    FakeRunContext ctx;
    const QBuffer *rows = attachRows(ctx);
    startLive(ctx, 50);
    Site site;
    site.list = [](int page, int size, int) { return registerPage(page, size, 2); };
    site.serve(ctx);

    EXPECT_EQ(ctx.finishCodes, QList<StopCode>{StopCode::None});
    EXPECT_TRUE(ctx.browser2.navigations.filter(QStringLiteral("sv_licenseNo")).isEmpty());
    ASSERT_EQ(ctx.browser2.posts.size(), 4);
    // The page selector stands in the form, and goes with it.
    const QString form = QStringLiteral("kenCode=13&comNameKanjiOnly=%8C%A9%96%7B&CMD=&sv_licenseNo=%1&pageListNo1=1");
    QStringList posts;
    for (const auto &[address, body] : ctx.browser2.posts)
        posts << address + QLatin1Char(' ') + QString::fromLatin1(body);
    EXPECT_EQ(posts,
              (QStringList{QStringLiteral("https://site.test/TAKKEN/tkJimusyo.do ") + form.arg(hitKey(1)),
                           QStringLiteral("https://site.test/TAKKEN/tkGaiyo.do ") + form.arg(hitKey(1)),
                           QStringLiteral("https://site.test/TAKKEN/tkJimusyo.do ") + form.arg(hitKey(2)),
                           QStringLiteral("https://site.test/TAKKEN/tkGaiyo.do ") + form.arg(hitKey(2))}));
    EXPECT_EQ(ctx.browser1.navigations, QStringList{QStringLiteral("https://site.test/TAKKEN/takkenKensaku.do")});
    // The address a user keeps is the overview page's, the key in it.
    EXPECT_EQ(rowKeys(rows), keysOf(1, 2));
}

// The bare search form in place of a page: the session ended. A new one
// begins with the search page, and the same request follows; no reload is
// counted, no wait made, and the place stays.
TEST(LiveSite, ASessionThatEndsCostsNothing)
{
    struct Case
    {
        const char *name;
        CrawlState endsAt;
        int page; // for ResultPage: the page whose answer is the form
        QList<int> pagesAsked;
    };
    const Case cases[] = {
        // The new session's form is searched from for the next page.
        {"AtAnOfficePage", CrawlState::OfficePage, 0, {1, 1, 2}},
        {"AtAnOverviewPage", CrawlState::OverviewPage, 0, {1, 1, 2}},
        // The search again, then the page.
        {"AtTheSecondResultPage", CrawlState::ResultPage, 2, {1, 2, 1, 2}},
        {"AtTheSearch", CrawlState::ResultPage, 1, {1, 1, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeRunContext ctx;
        const QBuffer *rows = attachRows(ctx);
        startLive(ctx, 2);
        Site site;
        site.list = [](int page, int size, int) { return registerPage(page, size, 3); };
        bool ended = false;
        site.fault = [&](CrawlState state, const QString &key) {
            const bool here = state == c.endsAt
                && (state != CrawlState::ResultPage || ctx.state.place.list.requestedResultPage == c.page)
                && (state == CrawlState::ResultPage || key == hitKey(2));
            if (ended || !here)
                return QString();
            ended = true;
            EXPECT_EQ(ctx.state.health.retryCount, 0);
            return BareForm;
        };
        site.serve(ctx);

        EXPECT_EQ(ctx.finishCodes, QList<StopCode>{StopCode::None});
        EXPECT_EQ(rowKeys(rows), keysOf(1, 3));
        EXPECT_EQ(site.searches, 2) << "one search page for the new session";
        EXPECT_EQ(site.pagesAsked, c.pagesAsked);
        EXPECT_EQ(ctx.state.health.siteWaits, 0);
        EXPECT_EQ(ctx.state.output.lostHits, 0);
    }
}

// A session that ends again at once, and again, ends the run as a changed
// site, its place kept before the hit.
TEST(LiveSite, SessionsThatKeepEndingEndTheRun)
{
    FakeRunContext ctx;
    const QBuffer *rows = attachRows(ctx);
    startLive(ctx, 50);
    Site site;
    site.list = [](int page, int size, int) { return registerPage(page, size, 3); };
    site.fault = [](CrawlState state, const QString &key) {
        return state == CrawlState::OverviewPage && key == hitKey(2) ? BareForm : QString();
    };
    site.serve(ctx);

    EXPECT_EQ(ctx.finishCodes, QList<StopCode>{StopCode::SiteChanged});
    EXPECT_TRUE(ctx.state.output.sessionsKeptEnding);
    EXPECT_EQ(site.searches, 3);
    EXPECT_EQ(rowKeys(rows), keysOf(1, 1));
    EXPECT_EQ(ctx.state.place.list.hitsDone, 1);
}

// The design's site keeps no session: its form in place of an office page
// is a page that cannot be used, reloaded as before.
TEST(LiveSite, TheDesignsSiteHasNoSessions)
{
    FakeRunContext ctx;
    ctx.state.place.areaQueue = QStringList{QStringLiteral("12")};
    startCrawl(ctx);
    Site site;
    site.list = [](int page, int, int) { return CrawlPages::resultList(page, 1, 1, 1, page); };
    int forms = 0;
    site.fault = [&](CrawlState state, const QString &) {
        return state == CrawlState::OfficePage && forms++ == 0 ? BareForm : QString();
    };
    site.serve(ctx);

    EXPECT_EQ(ctx.finishCodes, QList<StopCode>{StopCode::None});
    EXPECT_EQ(site.searches, 1);
    EXPECT_EQ(site.officesAsked, (QStringList{hitKey(1), hitKey(1)}));
}

} // namespace
