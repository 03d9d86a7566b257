#pragma once

#include "extract/CsvFile.h"

#include <QString>
#include <QStringList>

// The page a browser is expected to deliver next.
enum class CrawlState {
    SearchPage = 0,
    ResultPage = 1,
    OverviewPage = 11,
    OfficePage = 12,
    Stopped = 99,
};

// Why a run is to end; 0 while nothing asks for an end.
namespace StopCode {
constexpr int None = 0;
constexpr int Cancel = 2;
constexpr int WindowClosing = 5;
constexpr int SiteUnreachable = 9;
} // namespace StopCode

// What the run awaits from one browser. A request that was given up (a
// time-out) can still send its events late; these flags keep them from being
// taken for the page asked for next.
struct BrowserWait
{
    bool loading = false;      // a page was asked for and its navigation has not ended
    bool capturing = false;    // the capture script runs and its result has not come
    bool stopEchoOwed = false; // a load was stopped mid-way; its failed end is still to come
};

// The state of one harvest run, shared by the run controller, both browser
// drivers and the extractors. It lives as long as the main window.
struct HarvestRun
{
    CrawlState crawlState = CrawlState::SearchPage;
    int stopCode = StopCode::None;

    QStringList areaQueue;   // item indexes of the ticked prefectures, as decimal text
    int areaIndex = 0;
    QString areaName;        // the prefecture being searched, for the status line

    QStringList licenseQueue; // licence keys of the current result page
    QStringList hitSummaries; // one summary per key: "<authority>,<office name>"
    int queueIndex = 0;
    int retryCount = 0;
    bool pageIncomplete = false;

    int detailCount = 0;     // hit number of the broker being read, across result pages
    int hitCount = 0;        // hits the current prefecture's first result page reports
    int startPosition = 0;   // 0 when the start-position box is not ticked

    // The current prefecture's result list, 50 hits a page.
    int resultPage = 0;          // the page whose hits are read; 0 until the first list arrives
    int requestedResultPage = 0; // the page browser 1 was last asked for (1 after the search)
    int resultPageCount = 0;     // pages of the list
    int searchRetryCount = 0;    // reloads of the search made for the page now wanted

    // Pace of the current prefecture, for the time left.
    qint64 brokerClockStartMs = 0; // clockMs() when its first broker started
    int brokerClockFrom = 0;       // detailCount of that broker; 0 until it has started

    BrowserWait browser1Wait;
    BrowserWait browser2Wait;

    QString officeRows;      // the current hit's office: "D,P,A,T" or "D,T"

    QString outputPath;
    CsvFile outputFile;
    int rowsWritten = 0;

    bool taskbarProgress = false;

    // The pause that paces requests to the site; tests set it to 0.
    int pauseMs = 500;
};
