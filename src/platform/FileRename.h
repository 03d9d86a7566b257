#pragma once

#include <QString>

// Gives the file `from` the name `to` in one step, never replacing a file
// that already has that name. False, with the system's reason, when it
// cannot (`to` exists, or the rename fails).
bool renameWithoutReplacing(const QString &from, const QString &to, QString *reason = nullptr);

// Puts the folder's entries on the disk: a rename in it survives a power cut
// once this returns true.
bool syncFolder(const QString &folder, QString *reason = nullptr);

// Takes the name `path` away from the file it names: a file only, never a
// folder. False, with the system's reason, when it cannot.
bool removeFileName(const QString &path, QString *reason = nullptr);
