#pragma once

#include "crawl/DetailPageDriver.h"
#include "crawl/HarvestRun.h"
#include "extract/PageKind.h"
#include "extract/ResultListReader.h"

#include <QString>
#include <QStringList>

#include <optional>

class RunContext;

// The steps of the road (CrawlRoad.h) that one of its files takes and another
// calls; private to the crawl. Each file keeps its other steps to itself.
namespace road {

// CrawlRoad.cpp: the requests. The state is set before the browser is asked.
void awaitSearchPage(RunContext &ctx);
void awaitOfficePage(RunContext &ctx);
void awaitOverviewPage(RunContext &ctx);
void awaitResultPage(RunContext &ctx, int page);
void searchFromTheForm(RunContext &ctx);

// RoadMoves.cpp: hits that end, and the moves between prefectures and hits.
// Where a row came from: the site (its pages loaded now or kept from the
// broker read just before), or the previous file of a refresh.
enum class RowSource { Site, PreviousFile };

void siteAnswersAgain(HarvestRun &run);
bool rowDone(RunContext &ctx, RowSource source);
void advanceArea(RunContext &ctx);
void countHit(RunContext &ctx);
void nextHit(RunContext &ctx);
bool hitEndsWithoutRow(RunContext &ctx, const LostHit &hit);
void hitsArrived(RunContext &ctx);
void seekAgain(RunContext &ctx, int hitsDone, const std::optional<DoneHit> &after);

// RoadListPages.cpp: the pages of the result list, checked.
bool acceptListPage(RunContext &ctx, const ResultListPage &page);
void listPageFailed(RunContext &ctx, bool unknownPage);
void listEnded(RunContext &ctx);

// RoadKeptPages.cpp: rows that cost no request.
// NotServed when the hit is to be fetched.
enum class PreviousRow { NotServed, Written, RunEnded };

void keepOfficePage(HarvestRun &run, const CapturedPage &page);
void keepOverviewPage(HarvestRun &run, const CapturedPage &page);
void dropKeptPages(HarvestRun &run);
bool rowFromKeptPages(RunContext &ctx);
PreviousRow rowFromPreviousFile(RunContext &ctx);
bool keptPagesServe(const HarvestRun &run);

// RoadWaits.cpp: waiting out a busy site.
void tickWait(RunContext &ctx);
void waitForSite(RunContext &ctx, Retry retry);
void waitOnceForOfficePage(RunContext &ctx);

// RoadFailures.cpp: the ends of a run the crawl decides, and pages that
// failed or could not be used.
void siteUnreachable(RunContext &ctx);
void siteChanged(RunContext &ctx);
void outputFailed(RunContext &ctx);
void noteSearchFailure(HarvestRun &run, bool unknownPage);
void searchLost(RunContext &ctx);
void afterOfficePage(RunContext &ctx, PageOutcome outcome);
void afterOverviewPage(RunContext &ctx, PageOutcome outcome);
void detailLost(RunContext &ctx);

// RoadSessions.cpp: the site's sessions that end.
bool sessionEndedFor(const RunContext &ctx, PageKind kind);
void sessionEnded(RunContext &ctx, std::optional<CrawlState> brokersPage);
void sessionHeld(HarvestRun &run);
void askAgainInNewSession(RunContext &ctx);

// RoadCapturedPages.cpp: what a captured page, or a failed search, leads to.
void searchFailed(RunContext &ctx);
void searchPageCaptured(RunContext &ctx, const QString &page);
void resultListCaptured(RunContext &ctx, const QString &page);
void officePageCaptured(RunContext &ctx, const QString &page);
void overviewPageCaptured(RunContext &ctx, const QString &page);

} // namespace road
