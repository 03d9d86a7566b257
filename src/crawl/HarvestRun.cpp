#include "crawl/HarvestRun.h"

#include "extract/OrdinaryGaiji.h"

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
    placeOwed = false;
    seek = Seek();
    note.clear();
    brokerClockStartMs = 0;
    brokerClockFrom = 0;
    pageLoadsSinceClock = 0;
    hitsFetchedSinceClock = 0;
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

BrokerRow RunOutput::asWritten(const BrokerRow &row) const
{
    return gaijiToCharacters ? withOrdinaryGaiji(row) : row;
}

bool RunOutput::fail(const QString &path, const QString &reason)
{
    failedPath = path;
    failedReason = reason;
    return false;
}

namespace {

// A row written with the site's gaiji and one with their characters are of
// the same hit.
QString hitId(const QString &key, const QString &officeName)
{
    return key + QLatin1Char('\n') + withOrdinaryGaiji(officeName);
}

} // namespace

void RunRefresh::begin(BrokerFile file)
{
    previous = std::move(file);
    rowOf.clear();
    for (int k = int(previous.rows.size()) - 1; k >= 0; --k)
        rowOf.insert(hitId(previous.rows[k][Column::LicenseKey], previous.rows[k][Column::OfficeName]), k);
    listed = QVector<bool>(previous.rows.size(), false);
    listReadWhole = true;
    added = changed = gone = 0;
}

std::optional<int> RunRefresh::rowFor(const DoneHit &hit) const
{
    const auto found = rowOf.constFind(hitId(hit.key, hit.officeName));
    if (found == rowOf.constEnd())
        return std::nullopt;
    return *found;
}

void RunRefresh::markListed(const DoneHit &hit)
{
    if (const std::optional<int> row = rowFor(hit))
        listed[*row] = true;
}
