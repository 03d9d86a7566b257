#pragma once

#include "extract/BrokerRow.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// A broker list this program wrote, read back.
struct BrokerFile
{
    QList<BrokerRow> rows;
    // Each row's line as it stands in the file, its CR LF included, so that
    // it can be written again byte for byte.
    QList<QByteArray> lines;
    // The file has the extra columns after 詳細ページURL.
    bool extraColumns = false;
};

struct BrokerFileReading
{
    std::optional<BrokerFile> file; // none when the file cannot be read or is not one of ours
    QString error;                  // why, in words for the user
    int errorLine = 0;              // the line (from 1) the error was found on; 0 for the file as a whole
};

// Reads a file as the program writes it: CP932, the header line first, then
// rows of 19 fields, or of 22 with the extra columns, every field in double
// quotes (a quote inside doubled), every line ended by CR LF. A line feed
// inside a field's quotes is the field's: a value of a page may hold one,
// and it is kept as it was read.
BrokerFileReading readBrokerFile(const QString &path);
BrokerFileReading readBrokerList(const QByteArray &bytes);

// A row's line of a file read back, written again as `fields` (a row's
// toList, in the 19 columns or the 22), which has the line's fields but for
// 詳細ページURL: the bytes of the fields before 詳細ページURL as they stand,
// then the fields from 詳細ページURL on.
QByteArray lineRewritten(const QByteArray &line, const QStringList &fields);

// The fields of one line in the file's quoting, or none when the line is not
// quoted so.
std::optional<QStringList> parseCsvLine(QStringView line);

// The records of a file in the program's quoting, split at each line feed
// outside a field's quotes, without it.
QList<QByteArray> csvRecords(const QByteArray &bytes);
