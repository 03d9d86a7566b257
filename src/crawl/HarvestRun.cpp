#include "crawl/HarvestRun.h"

void RunPlace::resetArea()
{
    hitCount = 0;
    detailCount = 0;
    resultPage = 0;
    requestedResultPage = 0;
    resultPageCount = 0;
    firstQueueIndex = 0;
    hitsSeen = false;
    hitsDone = 0;
    lastDone.reset();
    seek = Seek();
    note.clear();
    brokerClockStartMs = 0;
    brokerClockFrom = 0;
}

void RunOutput::begin(const QString &path)
{
    outputFile.close();
    lostHitsFile.close();
    outputPath = path;
    rowsWritten = false;
    lostHits = 0;
    lastRow.reset();
    failedPath.clear();
    failedReason.clear();
    pageCopyFailureShown = false;
    placeWarning.clear();
}
