#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

struct ResumePlace;

// The output of a stopped run whose place was dropped without the run going
// on (a new run made its file, or the place was set aside). Nothing else
// tells such a file from a complete list, so it is recorded in
// "unfinished.json" in the db folder, replaced whole at every change; an
// entry counts while its file starts as the run left it.
struct UnfinishedFile
{
    QString outputPath;
    qint64 length = 0; // bytes of the output up to the place's last whole row
    quint32 crc = 0;   // CRC-32 of those bytes
    // The file a refresh read last month from (for a refresh into its
    // previous file itself, the copy kept beside it); empty for a run that
    // was no refresh.
    QString lastMonthPath;
};

// Records the output of the stopped run of `place` as unfinished, in the db
// folder of dataFolder (the folder that holds "db"). Whoever drops a place
// without going on calls it. False when the record could not be written.
bool recordUnfinishedFile(const QString &dataFolder, const ResumePlace &place);

// The record of the file at path, while the file starts as its stopped run
// left it.
std::optional<UnfinishedFile> unfinishedFile(const QString &dataFolder, const QString &path);

// A new run writes the file at path: whatever was recorded of it is gone.
void forgetUnfinishedFile(const QString &dataFolder, const QString &path);
