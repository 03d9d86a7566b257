/*
 * Names the files of a folder of monthly lists and finds the one a new month can start from. The
 * name alone tells a list's month and whether it is finished, so the functions that build names
 * and the patterns in monthOfList must change together. newestEarlierList uses those patterns to
 * pick candidates and then reads them.
 */
#include "batch/MonthlyFolder.h"

#include "extract/BrokerFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

QString monthlyFolder(const QString &configured)
{
    if (!configured.trimmed().isEmpty())
        return QDir::cleanPath(configured.trimmed());
    const QString home = QDir::homePath();
    // The comparison below uses canonical paths, so a documents folder that is a link to the home
    // folder counts as none.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Without a documents folder of its own the toolkit names the home
    // folder, or one that does not exist.
    const bool hasDocuments = !documents.isEmpty() && QFileInfo(documents).isDir()
        && QFileInfo(documents).canonicalFilePath() != QFileInfo(home).canonicalFilePath();
    return (hasDocuments ? documents : home) + QStringLiteral("/ペルモア");
}

QString monthFileName(const QDate &month)
{
    return QStringLiteral("宅建業者一覧_%1.csv").arg(month.toString(QStringLiteral("yyyy-MM")));
}

QString workingMonthFileName(const QDate &month)
{
    return QStringLiteral("宅建業者一覧_%1_作成中.csv").arg(month.toString(QStringLiteral("yyyy-MM")));
}

std::optional<QDate> monthOfList(const QString &path, bool working)
{
    static const QRegularExpression finished(QStringLiteral("^宅建業者一覧_(\\d{4})-(\\d{2})\\.csv$"));
    static const QRegularExpression unfinished(QStringLiteral("^宅建業者一覧_(\\d{4})-(\\d{2})_作成中\\.csv$"));
    const QRegularExpressionMatch match = (working ? unfinished : finished).match(QFileInfo(path).fileName());
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern admits any two digits, so 2026-13 matches but makes no valid date and gives
    // none.
    const QDate first(match.captured(1).toInt(), match.captured(2).toInt(), 1);
    return first.isValid() ? std::optional<QDate>(first) : std::nullopt;
}

std::optional<QString> newestEarlierList(const QString &folder, const QDate &month)
{
    // Cut to the first day, as monthOfList returns it, so this month's own list is not earlier.
    const QDate thisMonth(month.year(), month.month(), 1);
    QStringList earlier;
    for (const QString &name : QDir(folder).entryList(QDir::Files)) {
        const std::optional<QDate> listMonth = monthOfList(name);
        if (listMonth && *listMonth < thisMonth)
            earlier << name;
    }
    // yyyy-MM sorts as the months do.
    std::sort(earlier.begin(), earlier.end(), std::greater<QString>());
    // An unreadable or empty list is passed over for the next older one.
    for (const QString &name : std::as_const(earlier)) {
        const QString path = folder + QLatin1Char('/') + name;
        const BrokerFileReading reading = readBrokerFile(path);
        if (reading.file && !reading.file->rows.isEmpty())
            return path;
    }
    return std::nullopt;
}
