#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// A workbook read back with a real reader (openpyxl, through
// tests/support/read_workbook.py), as the tests check it.
struct WorkbookCell
{
    QString type; // "text", "number", "date" (its value "yyyy/mm/dd"), "empty"
    QString value;
};

struct WorkbookSheet
{
    QString name;
    QString freeze;               // the first cell that is not frozen, "A2"; empty when none is
    QString filter;               // the filter's range, "A1:V4"
    QMap<QString, double> widths; // by column letter
    QList<QList<WorkbookCell>> rows;

    // The values of a row, as text, up to its last cell.
    QStringList values(int row) const;
};

struct WorkbookContent
{
    QList<WorkbookSheet> sheets;
    QString error; // what the reader said when it could not read the file

    const WorkbookSheet *sheet(const QString &name) const;
    QStringList sheetNames() const;
};

WorkbookContent readWorkbook(const QString &path);
