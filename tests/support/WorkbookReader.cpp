/*
 * Runs a Python script on a workbook, waits for it to end and turns the JSON on its standard
 * output into sheets, rows and cells. A failed run gives a content without sheets and with the
 * error filled in, so a caller looks at the error first. The lookups work on the finished content
 * and start no process.
 */
#include "WorkbookReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

// Only empty cells at the end are dropped, so columns keep their places: "A", "", "B", "" becomes
// "A", "", "B". A row number outside the sheet gives an empty list.
QStringList WorkbookSheet::values(int row) const
{
    QStringList texts;
    for (const WorkbookCell &cell : rows.value(row))
        texts << cell.value;
    while (!texts.isEmpty() && texts.last().isEmpty())
        texts.removeLast();
    return texts;
}

// The pointer leads into this content's own list: it must not outlive the content or a change to
// its sheets. An unknown name gives null.
const WorkbookSheet *WorkbookContent::sheet(const QString &name) const
{
    for (const WorkbookSheet &sheet : sheets) {
        if (sheet.name == name)
            return &sheet;
    }
    return nullptr;
}

QStringList WorkbookContent::sheetNames() const
{
    QStringList names;
    for (const WorkbookSheet &sheet : sheets)
        names << sheet.name;
    return names;
}

WorkbookContent readWorkbook(const QString &path)
{
    QProcess reader;
    reader.start(QStringLiteral(PERMORE_PYTHON), {QStringLiteral(PERMORE_WORKBOOK_READER), path});
    WorkbookContent content;
    // The exit status is looked at before the exit code, which means something only after a normal
    // exit. The wait ends after 60 seconds.
    if (!reader.waitForFinished(60000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        content.error = QString::fromUtf8(reader.readAllStandardError());
        // A script that never started has written nothing, so the process's own error text takes
        // its place.
        if (content.error.isEmpty())
            content.error = reader.errorString();
        return content;
    }
    const QJsonObject root = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    for (const QJsonValue &sheetValue : root.value(QStringLiteral("sheets")).toArray()) {
        const QJsonObject object = sheetValue.toObject();
        WorkbookSheet sheet;
        sheet.name = object.value(QStringLiteral("name")).toString();
        sheet.freeze = object.value(QStringLiteral("freeze")).toString();
        sheet.filter = object.value(QStringLiteral("filter")).toString();
        const QJsonObject widths = object.value(QStringLiteral("widths")).toObject();
        for (auto width = widths.begin(); width != widths.end(); ++width)
            sheet.widths.insert(width.key(), width.value().toDouble());
        for (const QJsonValue &rowValue : object.value(QStringLiteral("rows")).toArray()) {
            QList<WorkbookCell> row;
            for (const QJsonValue &cellValue : rowValue.toArray()) {
                const QJsonObject cell = cellValue.toObject();
                // toString() converts no numbers: a value must arrive as a JSON string, or it
                // reads as empty.
                row << WorkbookCell{cell.value(QStringLiteral("type")).toString(),
                                    cell.value(QStringLiteral("value")).toString()};
            }
            sheet.rows << row;
        }
        content.sheets << sheet;
    }
    return content;
}
