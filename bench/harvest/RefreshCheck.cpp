/*
 * Compares a refreshed file with the one before it, place by place, and sets the differences
 * against the keys the site changed and the brokers that were read. checkRefresh gathers counts
 * and lists of keys, sound makes one verdict of them, and summary puts them into words. If either
 * file cannot be read, the check ends early with error set and the counts at their defaults.
 */
#include "RefreshCheck.h"

#include "extract/BrokerFile.h"
#include "extract/RowChanges.h"
#include "platform/AnsiCodePage.h"

#include <QFile>
#include <QSet>

namespace {

// Keeps the order of keys and names each once, since a broker with several rows comes up several
// times: A, B, A, C against B gives A, C.
QStringList notIn(const QStringList &keys, const QStringList &others)
{
    const QSet<QString> set(others.begin(), others.end());
    QStringList missing;
    for (const QString &key : keys) {
        if (!set.contains(key) && !missing.contains(key))
            missing << key;
    }
    return missing;
}

void readReport(const QString &path, RefreshCheck &check)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Leaves -1 only once the file is open, so a missing report fails sound even when the site
    // changed no hits.
    check.reportChanged = 0;
    // The header line first.
    for (const QByteArray &line : file.readAll().split('\n').mid(1)) {
        const std::optional<QStringList> fields = parseCsvLine(fromAnsi(line.trimmed()));
        if (!fields)
            continue;
        if (fields->value(0) == ChangeKind::Changed)
            ++check.reportChanged;
        else
            ++check.reportOthers;
    }
}

QString someKeys(const QStringList &keys)
{
    return keys.mid(0, 5).join(QLatin1Char(' ')) + (keys.size() > 5 ? QStringLiteral(" …") : QString());
}

} // namespace

RefreshCheck checkRefresh(const QString &previousPath, const QString &refreshedPath, const MonthLaterChanges &changes,
                          const QStringList &brokersRead)
{
    RefreshCheck check;
    const BrokerFileReading previous = readBrokerFile(previousPath);
    const BrokerFileReading refreshed = readBrokerFile(refreshedPath);
    if (!previous.file || !refreshed.file) {
        check.error = previous.file ? refreshed.error : previous.error;
        return check;
    }
    check.previousRows = int(previous.file->rows.size());
    check.rows = int(refreshed.file->rows.size());
    QStringList changedKeys;
    // Goes only as far as the shorter file; a difference in length shows in rows and previousRows,
    // which sound holds against the hits. The lines decide whether a row changed, and the row at
    // the same index gives its key.
    for (int k = 0; k < qMin(check.rows, check.previousRows); ++k) {
        if (refreshed.file->lines.at(k) == previous.file->lines.at(k))
            continue;
        ++check.rowsChanged;
        changedKeys << refreshed.file->rows.at(k)[Column::LicenseKey];
    }
    // Each pair of lists is compared both ways. If the site changed A and B but the rows of B and
    // C differ, C is changedUnasked and A is in changesMissed.
    check.changedUnasked = notIn(changedKeys, changes.keys);
    check.changesMissed = notIn(changes.keys, changedKeys);
    check.readUnasked = notIn(brokersRead, changes.keys);
    check.changesUnread = notIn(changes.keys, brokersRead);
    readReport(changeReportPath(refreshedPath), check);
    return check;
}

bool RefreshCheck::sound(int hits, const MonthLaterChanges &changes) const
{
    // The counts are needed beside the lists, which hold a key only once: if 2 of a broker's 3
    // changed hits were rewritten, changesMissed is empty and only rowsChanged, 2 against 3,
    // tells.
    return error.isEmpty() && rows == hits && previousRows == hits && rowsChanged == changes.hits
        && changedUnasked.isEmpty() && changesMissed.isEmpty() && readUnasked.isEmpty() && changesUnread.isEmpty()
        && reportChanged == changes.hits && reportOthers == 0;
}

QString RefreshCheck::summary(int hits, const MonthLaterChanges &changes) const
{
    if (!error.isEmpty())
        return QStringLiteral("not sound: %1").arg(error);
    QString text = QStringLiteral("%1 rows (previous file %2, hits %3); %4 unlike the previous file's, the site "
                                  "changed %5 hits of %6 brokers; change report: %7 changed, %8 new or gone")
                       .arg(rows)
                       .arg(previousRows)
                       .arg(hits)
                       .arg(rowsChanged)
                       .arg(changes.hits)
                       .arg(changes.keys.size())
                       .arg(reportChanged)
                       .arg(reportOthers);
    if (sound(hits, changes))
        return text + QStringLiteral("; exactly the changed brokers read: sound");
    const QList<QPair<QString, QStringList>> faults{
        {QStringLiteral("rows changed the site did not change"), changedUnasked},
        {QStringLiteral("changes missed"), changesMissed},
        {QStringLiteral("brokers read the site did not change"), readUnasked},
        {QStringLiteral("changed brokers not read"), changesUnread},
    };
    // All four lists can be empty here, when only a count is off; the figures at the start of the
    // text then have to show it.
    for (const auto &fault : faults) {
        if (!fault.second.isEmpty())
            text += QStringLiteral("; %1: %2").arg(fault.first, someKeys(fault.second));
    }
    return text + QStringLiteral(": NOT SOUND");
}
