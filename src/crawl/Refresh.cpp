#include "crawl/Refresh.h"

#include "crawl/HarvestRun.h"
#include "extract/RowChanges.h"
#include "extract/SiteAddresses.h"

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
    const HitSummary &summary = run.place.currentHit().summary;
    // Of the rows the list agrees with, one not written yet comes first: two
    // offices of one name each get their own.
    std::optional<int> agreeing;
    for (const int row : refresh.rowsFor(run.place.currentDoneHit())) {
        if (!listAgreesWithRow(summary, refresh.previous.rows.at(row)))
            continue;
        if (!refresh.served.at(row))
            return row;
        if (!agreeing)
            agreeing = row;
    }
    return agreeing;
}

bool writePreviousRow(HarvestRun &run, int row, const SiteAddresses &site)
{
    RunRefresh &refresh = run.refresh;
    refresh.served[row] = true;
    const BrokerRow &previous = refresh.previous.rows.at(row);
    const QString address = site.overviewPage(previous[Column::LicenseKey]);
    BrokerRow asChosen = run.output.asWritten(previous);
    // Byte for byte, the address of the overview page where the site keeps
    // it today, unless the gaiji choice writes the row otherwise.
    const bool asBefore = asChosen == previous;
    asChosen[Column::DetailAddress] = address;
    return asBefore ? run.output.writePreviousLine(refresh.previous.lines.at(row), asChosen)
                    : run.output.writeRow(asChosen);
}

bool reportRow(HarvestRun &run, const BrokerRow &row)
{
    RunRefresh &refresh = run.refresh;
    if (!refresh.active)
        return true;
    const QList<int> previous = refresh.rowsFor(run.place.currentDoneHit());
    if (previous.isEmpty()) {
        ++refresh.added;
        return writeReportLine(run, changeReportLine(ChangeKind::Added, row));
    }
    // A hit with a row that equals it has not changed; else it is compared
    // with the first of its rows that the list agrees with, or its first.
    std::optional<QString> changes;
    bool agreeing = false;
    for (const int k : previous) {
        const QString changed = rowChanges(refresh.previous.rows.at(k), row, run.output.gaijiToCharacters,
                                           refresh.previous.extraColumns && run.output.extraColumns);
        if (changed.isEmpty())
            return true;
        const bool agrees = !agreeing && listAgreesWithRow(run.place.currentHit().summary, refresh.previous.rows.at(k));
        if (!changes || agrees)
            changes = changed;
        agreeing = agreeing || agrees;
    }
    ++refresh.changed;
    return writeReportLine(run, changeReportLine(ChangeKind::Changed, row, *changes));
}

bool previousFileHoldsArea(const HarvestRun &run, const QString &prefecture)
{
    if (!run.refresh.active || prefecture.isEmpty())
        return false;
    for (const BrokerRow &row : run.refresh.previous.rows) {
        if (row[Column::OfficeAddress].startsWith(prefecture))
            return true;
    }
    return false;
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
