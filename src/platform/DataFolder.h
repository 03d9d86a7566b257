#pragma once

#include <QString>

// The folder that holds "db" (the settings file, the page copies and the
// resume file). A program run from its build folder finds the "db" that the
// build made beside it and keeps using it. An installed program has none
// there, and the folder beside it belongs to the system, so its db is the
// user's: QStandardPaths::AppDataLocation/db, made on first start.
//
// Only an existing, writable "db" beside the executable counts: the program
// never makes one there, and root may write to /usr/bin as well, so
// writability alone would send an installed program run by root there.
QString dataFolder(const QString &executableFolder);
