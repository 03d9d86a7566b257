#include "crawl/Refresh.h"

#include "crawl/HarvestRun.h"
#include "extract/ReportKinds.h"
#include "extract/RowChanges.h"
#include "extract/SiteAddresses.h"

#include <QMultiHash>
#include <QSet>

namespace {

bool writeReportLine(HarvestRun &run, const QStringList &line)
{
    RunRefresh &refresh = run.refresh;
    return refresh.reportFile.writeLine(line) || run.output.fail(refresh.reportPath, refresh.reportFile.errorString());
}

// The previous row that a row of the hit's id takes: of those no hit has had
// yet, one it equals, else the one it differs from in the fewest columns,
// the first of them. It goes by the rows alone, so that a resumed run takes
// the same rows again from what it wrote. None when every row of the id has
// been had: the hit is a new office of a known name.
std::optional<int> previousRowTaken(const RunRefresh &refresh, const BrokerRow &row)
{
    std::optional<int> nearest;
    int fewest = ColumnCount + 1;
    for (const int k : refresh.rowsFor(DoneHit{row[Column::LicenseKey], row[Column::OfficeName]})) {
        if (refresh.served.at(k))
            continue;
        const int differing = int(changedColumns(refresh.previous.rows.at(k), row).count());
        if (differing < fewest) {
            nearest = k;
            fewest = differing;
        }
    }
    return nearest;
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
    // Each row goes to one hit: two offices of one name each get their own,
    // and a new office of a known name is read from the site.
    for (const int row : refresh.rowsFor(run.place.currentDoneHit())) {
        if (!refresh.served.at(row) && listAgreesWithRow(summary, refresh.previous.rows.at(row)))
            return row;
    }
    return std::nullopt;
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
    const std::optional<int> previous = previousRowTaken(refresh, row);
    // A new row is told at the end, once a gone row can show it to be a
    // licence that moved.
    if (!previous) {
        refresh.addedRows << row;
        return true;
    }
    refresh.served[*previous] = true;
    const BrokerRow &before = refresh.previous.rows.at(*previous);
    // An office page the run could not read changed nothing of the office.
    const ColumnSet unread = run.place.officeUnread
        ? officePageColumns(run.place.currentHit().summary.details.has_value())
        : ColumnSet();
    const bool counts = refresh.previous.extraColumns && run.output.extraColumns;
    const ColumnSet changed = changedColumns(before, row, unread);
    const QString changes = rowChanges(before, row, changed, run.output.gaijiToCharacters, counts);
    if (changes.isEmpty())
        return true;
    const bool renewal = isRenewal(before, row, changed, counts && staffCountsDiffer(before, row));
    ++(renewal ? refresh.renewed : refresh.changed);
    return writeReportLine(run, changeReportLine(renewal ? ChangeKind::Renewed : ChangeKind::Changed, row, changes));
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

bool reportAddedAndGoneRows(HarvestRun &run, const QStringList &prefecturesNotSearched)
{
    RunRefresh &refresh = run.refresh;
    if (!refresh.active)
        return true;
    // Only a run that read the whole list can tell what is gone; rows of a
    // prefecture it did not search are not.
    QList<int> gone;
    QMultiHash<QString, int> goneOf;
    for (int k = 0; refresh.listReadWhole && k < refresh.previous.rows.size(); ++k) {
        const BrokerRow &row = refresh.previous.rows.at(k);
        if (refresh.listed.at(k)
            || startsWithAny(run.output.asWritten(row)[Column::OfficeAddress], prefecturesNotSearched))
            continue;
        gone << k;
        goneOf.insert(brokerIdentity(row), k);
    }
    QSet<int> movedFrom;
    for (const BrokerRow &row : std::as_const(refresh.addedRows)) {
        // The first gone row of the same broker under another licence, not
        // yet paired; under the same licence it is an office renamed.
        std::optional<int> from;
        const QList<int> candidates = goneOf.values(brokerIdentity(row));
        for (auto k = candidates.crbegin(); k != candidates.crend(); ++k) {
            if (!movedFrom.contains(*k)
                && refresh.previous.rows.at(*k)[Column::LicenseKey] != row[Column::LicenseKey]) {
                from = *k;
                break;
            }
        }
        if (from) {
            movedFrom.insert(*from);
            ++refresh.moved;
        }
        const QStringList line = from ? licenceMoveLine(run.output.asWritten(refresh.previous.rows.at(*from)), row)
                                      : changeReportLine(ChangeKind::Added, row);
        if (!writeReportLine(run, line))
            return false;
    }
    for (const int k : std::as_const(gone)) {
        if (movedFrom.contains(k))
            continue;
        ++refresh.gone;
        if (!writeReportLine(run,
                             changeReportLine(ChangeKind::Gone, run.output.asWritten(refresh.previous.rows.at(k)))))
            return false;
    }
    return true;
}

void takeUpEarlierPart(RunRefresh &refresh, const QList<DoneHit> &hitsDone, const QList<BrokerRow> &rows)
{
    for (const DoneHit &hit : hitsDone)
        refresh.markListed(hit);
    // A row written from the previous file equals the row it came from, so
    // every written row takes its previous row as it did when written.
    for (const BrokerRow &row : rows) {
        if (const std::optional<int> previous = previousRowTaken(refresh, row))
            refresh.served[*previous] = true;
        else
            refresh.addedRows << row;
    }
}
