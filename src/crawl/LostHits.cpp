#include "crawl/LostHits.h"

#include "crawl/HarvestRun.h"

namespace {

const QStringList Header = {
    QStringLiteral("都道府県"), QStringLiteral("件目"), QStringLiteral("業者ID"),
    QStringLiteral("事業所名"), QStringLiteral("理由"),
};

bool openLostHits(HarvestRun &run, const QString &path)
{
    CsvFile &file = run.output.lostHitsFile;
    return file.isOpen() || (file.open(path) && file.writeLine(Header));
}

} // namespace

QString lostHitsPath(const QString &outputPath)
{
    return siblingPath(outputPath, QStringLiteral("_未取得.csv"));
}

bool recordLostHit(HarvestRun &run, const LostHit &hit)
{
    const QString path = lostHitsPath(run.output.outputPath);
    const QStringList line = {hit.areaName, QString::number(hit.number), hit.hit.key, hit.hit.officeName, hit.reason};
    if (!openLostHits(run, path) || !run.output.lostHitsFile.writeLine(line))
        return run.output.fail(path, run.output.lostHitsFile.errorString());
    ++run.output.lostHits;
    return true;
}
