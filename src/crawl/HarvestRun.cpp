/*
 * Resets the run's state for a new prefecture, output or refresh, writes rows, and indexes a
 * previous file's rows by hit. Both row writers pass their fields through noteExpiry before
 * writing, and a failed write ends in fail, which keeps the path and reason for the caller.
 */
#include "crawl/HarvestRun.h"

#include "crawl/ResultPages.h"
#include "extract/OrdinaryGaiji.h"

namespace {

// Counts a row whose 免許有効期限 stays empty though it has a validity;
// fields: the row as it is written.
void noteExpiry(RunOutput &output, const QStringList &fields)
{
    // Without the extra columns the row has no expiry field, and the index used below would lie
    // past its end.
    if (!output.extraColumns)
        return;
    const QString &validity = fields.at(int(Column::Validity));
    if (validity.isEmpty() || !fields.at(ColumnCount + int(ExtraColumn::Expiry)).isEmpty())
        return;
    // The old count is tested, so only the first unread validity becomes the example.
    if (output.expiriesUnread++ == 0)
        output.expiryUnreadExample = validity;
}

} // namespace

void RunPlace::resetArea()
{
    hitCount = 0;
    list.reset();
    note.clear();
    brokerClockStartMs = 0;
    brokerClockFrom = 0;
    pageLoadsSinceClock = 0;
    hitsFetchedSinceClock = 0;
}

std::optional<QString> RunPlace::identityAt(int index) const
{
    // value() gives an empty summary for an index outside the list, so the identity is then asked
    // for without an address.
    const std::optional<ListedDetails> &details = hitSummaries.value(index).details;
    return listedIdentity({licenseQueue.value(index), hitSummaries.value(index).officeName},
                          details ? std::optional<QString>(details->address) : std::nullopt);
}

int RunPlace::firstHitOfArea() const
{
    return areaIndex == 0 ? firstHitOfStartPage(startPosition) : 1;
}

void RunOutput::begin(const QString &path)
{
    // Both files are closed before the path changes. The column and gaiji choices are not reset
    // here.
    outputFile.close();
    lostHitsFile.close();
    outputPath = path;
    rowsWritten = false;
    lostHits = 0;
    lastRow.reset();
    doneHits.clear();
    doneIdentities.clear();
    overviewLabels.reset();
    overviewPagesRead = 0;
    rowsWithoutOffice = 0;
    expiriesUnread = 0;
    expiryUnreadExample.clear();
    unknownPagePath.clear();
    sessionsKeptEnding = false;
    unknownPageName.clear();
    failedPath.clear();
    failedReason.clear();
    pageCopyFailureShown = false;
    placeWarning.clear();
}

BrokerRow RunOutput::asWritten(const BrokerRow &row) const
{
    return gaijiToCharacters ? withOrdinaryGaiji(row) : row;
}

bool RunOutput::writeRow(const BrokerRow &row)
{
    const QStringList fields = row.toList(extraColumns);
    noteExpiry(*this, fields);
    // fail runs only when the write did not succeed, and its false becomes the result.
    return outputFile.writeLine(fields) || fail(outputPath, outputFile.errorString());
}

bool RunOutput::writePreviousLine(const QByteArray &line, const BrokerRow &row)
{
    const QStringList fields = row.toList(extraColumns);
    noteExpiry(*this, fields);
    return outputFile.writeBytes(lineRewritten(line, fields)) || fail(outputPath, outputFile.errorString());
}

bool RunOutput::fail(const QString &path, const QString &reason)
{
    failedPath = path;
    failedReason = reason;
    return false;
}

void RunRefresh::begin(BrokerFile file)
{
    previous = std::move(file);
    rowsOf.clear();
    for (int k = 0; k < previous.rows.size(); ++k) {
        const BrokerRow &row = previous.rows.at(k);
        // Rows are appended in file order: if rows 0 and 2 are the same hit, its entry is [0, 2].
        rowsOf[DoneHit{row[Column::LicenseKey], row[Column::OfficeName]}.id()] << k;
    }
    // Both flag lists run parallel to previous.rows, so the row numbers in rowsOf index them too.
    listed = QVector<bool>(previous.rows.size(), false);
    served = QVector<bool>(previous.rows.size(), false);
    listReadWhole = true;
    listShort = false;
    addedRows.clear();
    changed = renewed = moved = gone = 0;
}

void RunRefresh::markListed(const DoneHit &hit)
{
    // A hit the previous file lacks yields an empty list and marks nothing; a hit held twice has
    // both rows marked.
    for (const int row : rowsFor(hit))
        listed[row] = true;
}
