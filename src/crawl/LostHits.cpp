/*
 * Appends lines to the list of lost hits. Both record functions build a line of five cells and
 * hand it to writeLostLine, which opens the file if needed and reports a failure through the run's
 * output.
 */
#include "crawl/LostHits.h"

#include "crawl/HarvestRun.h"

namespace {

// The lines built below fill their cells in this order, so a column moved here must move there
// too.
const QStringList Header = {
    QStringLiteral("都道府県"), QStringLiteral("件目"), QStringLiteral("業者ID"),
    QStringLiteral("事業所名"), QStringLiteral("理由"),
};

bool openLostHits(HarvestRun &run, const QString &path)
{
    CsvFile &file = run.output.lostHitsFile;
    // The header is written only by the call that opens the file; one already open gets no second
    // header.
    return file.isOpen() || (file.open(path) && file.writeLine(Header));
}

} // namespace

QString lostHitsPath(const QString &outputPath)
{
    return siblingPath(outputPath, QStringLiteral("_未取得.csv"));
}

namespace {

bool writeLostLine(HarvestRun &run, const QStringList &line, int hits)
{
    const QString path = lostHitsPath(run.output.outputPath);
    if (!openLostHits(run, path) || !run.output.lostHitsFile.writeLine(line))
        return run.output.fail(path, run.output.lostHitsFile.errorString());
    // Counted only once the line is written, so a failed write leaves the total as it was.
    run.output.lostHits += hits;
    return true;
}

} // namespace

bool recordLostHit(HarvestRun &run, const LostHit &hit)
{
    return writeLostLine(run, {hit.areaName, QString::number(hit.number), hit.hit.key, hit.hit.officeName, hit.reason},
                         1);
}

bool recordMissingHits(HarvestRun &run, const QString &areaName, int count, int hitCount)
{
    const QString reason =
        QStringLiteral("一覧に表示されませんでした（%1件：一覧を2回読んでも、検索結果の%2件より少なかったため）")
            .arg(count)
            .arg(hitCount);
    // Three missing hits give one line but add 3 to the total; the empty cells keep the reason in
    // the fifth column.
    return writeLostLine(run, {areaName, QString(), QString(), QString(), reason}, count);
}
