#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The folder of monthly lists: one file "宅建業者一覧_YYYY-MM.csv" a month,
// each refreshed from the newest one before it.

// The folder named in the settings, else "ペルモア" in the user's documents
// folder, or in the home folder where there is none.
QString monthlyFolder(const QString &configured);

// "宅建業者一覧_2026-12.csv" for any day of December 2026: the month's list,
// under this name only once it is whole.
QString monthFileName(const QDate &month);

// "宅建業者一覧_2026-12_作成中.csv": the month's list while it is written. Its
// lists beside it ("…_作成中_変更.csv", "…_作成中_未取得.csv") can be taken
// for no finished month's.
QString workingMonthFileName(const QDate &month);

// The first day of the month a file's name names, as a finished month's list
// (monthFileName) or, with working, as one being written; none for any other
// name.
std::optional<QDate> monthOfList(const QString &path, bool working = false);

// The newest finished list of a month before this one in the folder that
// reads as one of the program's files with at least one row.
std::optional<QString> newestEarlierList(const QString &folder, const QDate &month);
