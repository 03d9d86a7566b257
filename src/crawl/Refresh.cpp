#include "crawl/Refresh.h"

#include "crawl/HarvestRun.h"
#include "extract/RowChanges.h"

namespace {

bool writeReportLine(HarvestRun &run, const QStringList &line)
{
    RunRefresh &refresh = run.refresh;
    return refresh.reportFile.writeLine(line) || run.output.fail(refresh.reportPath, refresh.reportFile.errorString());
}

bool startsWithAny(const QString &text, const QStringList &prefixes)
{
    for (const QString &prefix : prefixes) {
        if (!prefix.isEmpty() && text.startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace

void noteHitListed(HarvestRun &run)
{
    if (run.refresh.active)
        run.refresh.markListed(run.place.currentDoneHit());
}

std::optional<int> previousRowServing(const HarvestRun &run)
{
    const RunRefresh &refresh = run.refresh;
    if (!refresh.active || refresh.fetchAll)
        return std::nullopt;
    const std::optional<int> row = refresh.rowFor(run.place.currentDoneHit());
    if (!row || !listAgreesWithRow(run.place.currentHit().summary, refresh.previous.rows.at(*row)))
        return std::nullopt;
    return row;
}

bool writePreviousRow(HarvestRun &run, int row)
{
    const BrokerRow &previous = run.refresh.previous.rows.at(row);
    const BrokerRow asChosen = run.output.asWritten(previous);
    CsvFile &output = run.output.outputFile;
    // Byte for byte, unless the gaiji choice writes the row otherwise.
    const bool done = asChosen == previous ? output.writeBytes(run.refresh.previous.lines.at(row))
                                           : output.writeRow(asChosen);
    return done || run.output.fail(run.output.outputPath, output.errorString());
}

bool reportRow(HarvestRun &run, const BrokerRow &row)
{
    RunRefresh &refresh = run.refresh;
    if (!refresh.active)
        return true;
    const std::optional<int> previous = refresh.rowFor(run.place.currentDoneHit());
    if (!previous) {
        ++refresh.added;
        return writeReportLine(run, changeReportLine(ChangeKind::Added, row));
    }
    const QString changes = rowChanges(refresh.previous.rows.at(*previous), row, run.output.gaijiToCharacters);
    if (changes.isEmpty())
        return true;
    ++refresh.changed;
    return writeReportLine(run, changeReportLine(ChangeKind::Changed, row, changes));
}

bool reportGoneRows(HarvestRun &run, const QStringList &prefecturesNotSearched)
{
    RunRefresh &refresh = run.refresh;
    if (!refresh.active || !refresh.listReadWhole)
        return true;
    for (int k = 0; k < refresh.previous.rows.size(); ++k) {
        const BrokerRow row = run.output.asWritten(refresh.previous.rows.at(k));
        if (refresh.listed.at(k) || startsWithAny(row[Column::OfficeAddress], prefecturesNotSearched))
            continue;
        ++refresh.gone;
        if (!writeReportLine(run, changeReportLine(ChangeKind::Gone, row)))
            return false;
    }
    return true;
}
