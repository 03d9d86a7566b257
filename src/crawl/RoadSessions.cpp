// Sessions of the site that end: the site keeps one from its search page,
// and once it has ended answers any request with its bare search form.

#include "crawl/RoadSteps.h"
#include "crawl/RunContext.h"

namespace road {

namespace {

// So many sessions in a row that end again at once: the site no longer
// keeps them as it did, and the run ends with its place kept.
constexpr int SessionEndLimit = 3;

} // namespace

bool sessionEndedFor(const RunContext &ctx, PageKind kind)
{
    return kind == PageKind::SearchForm && ctx.site().sessions;
}

// The page asked for came as the bare search form. The search page starts a
// new session; then the request is made again: a broker's page as it was
// asked for, the result list by its search. Neither a reload nor a wait,
// and the place stays.
void sessionEnded(RunContext &ctx, std::optional<CrawlState> brokersPage)
{
    HarvestRun &run = ctx.run();
    if (++run.health.sessionEndsInARow >= SessionEndLimit) {
        run.health.afterNewSession.reset();
        run.output.sessionsKeptEnding = true;
        siteChanged(ctx);
        return;
    }
    run.health.afterNewSession = brokersPage;
    awaitSearchPage(ctx);
}

// A page other than the bare form came where the session's pages are read:
// the session holds.
void sessionHeld(HarvestRun &run)
{
    run.health.sessionEndsInARow = 0;
}

// The search page has begun a new session for a broker's page: that page is
// asked for again.
void askAgainInNewSession(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    const std::optional<CrawlState> page = run.health.afterNewSession;
    run.health.afterNewSession.reset();
    if (page == CrawlState::OfficePage)
        awaitOfficePage(ctx);
    else
        awaitOverviewPage(ctx);
}

} // namespace road
