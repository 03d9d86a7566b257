/*
 * Keeps a JSON list of outputs left incomplete, each identified by its path, a byte length and a
 * CRC-32 over that many leading bytes. Nothing is cached: each public function reads the list anew
 * through load, which filters out entries whose file has changed. Those stale entries leave the
 * disk only when a later change saves the filtered list.
 */
#include "run/UnfinishedFiles.h"

#include "extract/CsvFile.h"
#include "run/ResumeFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QSaveFile>

namespace {

QString recordPath(const QString &dataFolder)
{
    return dataFolder + QStringLiteral("/db/unfinished.json");
}

// Whether the file starts as its stopped run left it: a file written anew,
// or changed by hand, is no longer what was recorded.
bool asLeft(const UnfinishedFile &file)
{
    // A longer file still passes, since rows may follow the recorded part: with length 5000, a
    // file of 5200 bytes is judged by its first 5000, while one of 4999 fails before its CRC is
    // computed.
    return QFile(file.outputPath).size() >= file.length && fileStartsWith(file.outputPath, file.length, file.crc);
}

// The entries whose file is still as its run left it. A record that cannot
// be read holds none: it would only ever refuse a file.
QList<UnfinishedFile> load(const QString &dataFolder)
{
    QFile file(recordPath(dataFolder));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<UnfinishedFile> files;
    // Broken JSON or an absent "files" key turns into an empty array along this chain, so the loop
    // simply does not run.
    for (const QJsonValue &value :
         QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("files")).toArray()) {
        const QJsonObject entry = value.toObject();
        const UnfinishedFile unfinished{entry.value(QStringLiteral("output")).toString(),
                                        qint64(entry.value(QStringLiteral("length")).toDouble()),
                                        quint32(entry.value(QStringLiteral("crc")).toDouble()),
                                        entry.value(QStringLiteral("lastMonth")).toString()};
        if (!unfinished.outputPath.isEmpty() && asLeft(unfinished))
            files << unfinished;
    }
    return files;
}

bool save(const QString &dataFolder, const QList<UnfinishedFile> &files)
{
    QJsonArray entries;
    for (const UnfinishedFile &file : files)
        entries.append(QJsonObject{
            {QStringLiteral("output"), file.outputPath},
            {QStringLiteral("length"), double(file.length)},
            {QStringLiteral("crc"), double(file.crc)},
            {QStringLiteral("lastMonth"), file.lastMonthPath},
        });
    QSaveFile out(recordPath(dataFolder));
    const QByteArray bytes = QJsonDocument(QJsonObject{{QStringLiteral("files"), entries}}).toJson();
    // A short write skips commit, and QSaveFile then discards its temporary file, leaving the
    // previous record in place.
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

// The entries of other files than path.
QList<UnfinishedFile> without(QList<UnfinishedFile> files, const QString &path)
{
    files.removeIf([&](const UnfinishedFile &file) { return sameExistingFile(file.outputPath, path); });
    return files;
}

} // namespace

bool recordUnfinishedFile(const QString &dataFolder, const ResumePlace &place)
{
    const UnfinishedFile file{place.outputPath, place.outputLength, place.outputCrc,
                              place.choices.refresh ? place.lastMonthPath() : QString()};
    // Any older entry for this output goes first, so recording the same file twice leaves one
    // entry with the newer length and CRC.
    QList<UnfinishedFile> files = without(load(dataFolder), place.outputPath);
    if (asLeft(file))
        files << file;
    // Saved even when the file no longer matches and no entry was added; true therefore means the
    // record was written, not that it lists this file.
    return save(dataFolder, files);
}

std::optional<UnfinishedFile> unfinishedFile(const QString &dataFolder, const QString &path)
{
    for (const UnfinishedFile &file : load(dataFolder)) {
        if (sameExistingFile(file.outputPath, path))
            return file;
    }
    return std::nullopt;
}

void forgetUnfinishedFile(const QString &dataFolder, const QString &path)
{
    const QList<UnfinishedFile> files = load(dataFolder);
    const QList<UnfinishedFile> kept = without(files, path);
    // Writes only when an entry was removed, for example 3 loaded and 2 kept.
    if (kept.size() != files.size())
        save(dataFolder, kept);
}
