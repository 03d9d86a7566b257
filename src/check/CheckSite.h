#pragma once

#include <QDateTime>
#include <QString>
#include <QTextStream>

#include <optional>

class Browser;

// The prefecture a check searches for when none is named.
inline const QString DefaultCheckPrefecture = QStringLiteral("東京都");

// The index in the prefecture list of a prefecture named as the list names
// it ("東京都") or by its JIS code ("13", "1" or "01" for 北海道); none for
// anything else.
std::optional<int> prefectureIndexOf(const QString &argument);

// Makes the folder for the pages of a check begun at `now`:
// "<dataFolder>/db/サイト確認-<yyyyMMdd-HHmmss>", a new one for every
// check; when db cannot take it, a new folder in the system's temporary
// folder. Empty when neither can be made.
QString makeCheckFolder(const QString &dataFolder, const QDateTime &now);

// Checks the site for the prefecture (empty: 東京都) with the two browsers,
// reports every page on out and saves it in a new folder under dataFolder's
// db, and returns the exit code (CheckOutcome). It runs an event loop of its
// own until the check ends, so it is called with the application object
// made and before, or instead of, its exec().
int checkSite(const QString &prefecture, Browser &browser1, Browser &browser2, QTextStream &out,
              const QString &dataFolder);
