#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The folder of monthly lists: one file "宅建業者一覧_YYYY-MM.csv" a month,
// each refreshed from the newest one before it.

// The folder named in the settings, else "ペルモア" in the user's documents
// folder, or in the home folder where there is none.
QString monthlyFolder(const QString &configured);

// "宅建業者一覧_2026-12.csv" for any day of December 2026.
QString monthFileName(const QDate &month);

// The newest list of a month before this one in the folder that reads as one
// of the program's files with at least one row; the file `excluded` (the
// output of a run that stopped) is passed over.
std::optional<QString> newestEarlierList(const QString &folder, const QDate &month, const QString &excluded);
