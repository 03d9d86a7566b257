#include "batch/MonthlyFolder.h"

#include "extract/BrokerFile.h"
#include "extract/CsvFile.h"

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

std::optional<QString> newestEarlierList(const QString &folder, const QDate &month, const QString &excluded)
{
    static const QRegularExpression listName(QStringLiteral("^宅建業者一覧_(\\d{4}-\\d{2})\\.csv$"));
    const QString thisMonth = month.toString(QStringLiteral("yyyy-MM"));
    QStringList earlier;
    for (const QString &name : QDir(folder).entryList(QDir::Files)) {
        const QRegularExpressionMatch match = listName.match(name);
        // yyyy-MM sorts as the months do.
        if (match.hasMatch() && match.captured(1) < thisMonth)
            earlier << name;
    }
    std::sort(earlier.begin(), earlier.end(), std::greater<QString>());
    for (const QString &name : std::as_const(earlier)) {
        const QString path = folder + QLatin1Char('/') + name;
        if (!excluded.isEmpty() && sameExistingFile(path, excluded))
            continue;
        const BrokerFileReading reading = readBrokerFile(path);
        if (reading.file && !reading.file->rows.isEmpty())
            return path;
    }
    return std::nullopt;
}
