/*
 * Rebuilds what a stopped run had finished from its output and its list of lost hits. Both are cut
 * at the byte lengths stored in the place, so anything written beyond them is ignored.
 */
#include "run/WrittenLists.h"

#include "crawl/LostHits.h"
#include "extract/BrokerFile.h"
#include "extract/PageText.h"
#include "platform/AnsiCodePage.h"
#include "run/ResumeFile.h"

#include <QFile>

QByteArray writtenPart(const QString &path, qint64 length)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(length) : QByteArray();
}

QList<QStringList> csvLines(const QByteArray &bytes)
{
    QList<QStringList> lines;
    for (const QByteArray &line : csvRecords(bytes)) {
        // Trimming the bytes before decoding is harmless in CP932, whose trail bytes start at
        // 0x40, above all ASCII whitespace.
        if (std::optional<QStringList> fields = parseCsvLine(fromAnsi(line.trimmed())))
            lines << std::move(*fields);
    }
    return lines;
}

QList<BrokerRow> rowsWrittenBefore(const ResumePlace &place)
{
    const std::optional<BrokerFile> written = readBrokerList(writtenPart(place.outputPath, place.outputLength)).file;
    return written ? written->rows : QList<BrokerRow>();
}

QList<DoneHit> hitsDoneBefore(const ResumePlace &place, const QList<BrokerRow> &rows)
{
    QList<DoneHit> hits;
    for (const BrokerRow &row : rows)
        hits << DoneHit{row[Column::LicenseKey], row[Column::OfficeName]};
    // Zero means no lost hits were counted, so the file is not opened. Otherwise four fields
    // suffice, because the reason is not used.
    if (place.lostHitsLength == 0)
        return hits;
    // Its lines: prefecture, number, key, office, reason.
    for (const QStringList &fields : csvLines(writtenPart(lostHitsPath(place.outputPath), place.lostHitsLength))) {
        // A line of hits the list never showed names none.
        if (fields.size() >= 4 && !fields.at(2).isEmpty())
            hits << DoneHit{fields.at(2), fields.at(3)};
    }
    return hits;
}
