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

    int detailCount = 0;     // brokers of the current prefecture started so far
    int hitCount = 0;        // hits the current prefecture's result page reports
    int startPosition = 0;   // 0 when the start-position box is not ticked

    QString officeRows;      // the current hit's office: "D,P,A,T" or "D,T"

    QString outputPath;
    CsvFile outputFile;
    int rowsWritten = 0;

    bool taskbarProgress = false;

    // The pause that paces requests to the site; tests set it to 0.
    int pauseMs = 500;
};
