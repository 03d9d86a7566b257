#include "extract/Workbook.h"

#include "extract/BrokerFile.h"
#include "extract/BrokerRow.h"
#include "extract/CsvFile.h"
#include "extract/OrdinaryGaiji.h"
#include "extract/RowChanges.h"
#include "platform/AnsiCodePage.h"
#include "platform/FileRename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Excel holds no more in a cell.
constexpr int MaxCellText = 32767;
// Column widths in Excel's units (a digit's width): fitted to the longest
// text, within these bounds, so that an address does not push the table off
// the screen.
constexpr double MinWidth = 6;
constexpr double MaxWidth = 50;
// A full-width character is nearly two digits wide in the fonts Excel and
// Calc show Japanese in.
constexpr double FullWidth = 1.8;

// The lines of a file in the program's quoting, read one record at a time:
// a value may hold a line feed inside its quotes.
class RecordReader
{
public:
    explicit RecordReader(const QString &path)
        : m_file(path)
    {
        m_open = m_file.open(QIODevice::ReadOnly);
    }

    bool isOpen() const { return m_open; }
    QString errorString() const { return m_file.errorString(); }
    bool failed() const { return m_failed; }

    // The next record's fields; none at the end of the file, or when a read
    // fails (failed()). A record that is not quoted as the program writes
    // it gives no fields.
    std::optional<QStringList> next()
    {
        while (true) {
            qsizetype end = recordEnd();
            if (end < 0) {
                if (!fill()) {
                    if (m_failed || m_at >= m_buffer.size())
                        return std::nullopt;
                    end = m_buffer.size();
                } else {
                    continue;
                }
            }
            QByteArray record = m_buffer.mid(m_at, end - m_at);
            m_at = end + 1;
            m_quoted = false;
            m_scanned = m_at;
            if (record.endsWith('\r'))
                record.chop(1);
            if (record.isEmpty())
                continue;
            return parseCsvLine(fromAnsi(record)).value_or(QStringList());
        }
    }

private:
    // The end of the record at m_at in what is buffered: its line feed
    // outside quotes; -1 when the buffer ends first.
    qsizetype recordEnd()
    {
        for (qsizetype k = m_scanned; k < m_buffer.size(); ++k) {
            const char c = m_buffer.at(k);
            if (c == '"')
                m_quoted = !m_quoted;
            else if (c == '\n' && !m_quoted)
                return k;
        }
        m_scanned = m_buffer.size();
        return -1;
    }

    // Reads more of the file; false at its end or on a failure.
    bool fill()
    {
        constexpr qint64 Chunk = 1 << 16;
        m_buffer.remove(0, m_at);
        m_scanned -= m_at;
        m_at = 0;
        const QByteArray more = m_file.read(Chunk);
        if (more.isEmpty()) {
            m_failed = m_file.error() != QFileDevice::NoError;
            return false;
        }
        m_buffer += more;
        return true;
    }

    QFile m_file;
    bool m_open = false;
    bool m_failed = false;
    QByteArray m_buffer;
    qsizetype m_at = 0;
    qsizetype m_scanned = 0;
    bool m_quoted = false;
};

// The width of a text in a column, in digits' widths.
double textWidth(const QString &text)
{
    double width = 0;
    for (const QChar c : text) {
        if (c.isLowSurrogate())
            continue;
        const char16_t u = c.unicode();
        const bool halfWidthKana = u >= 0xFF61 && u <= 0xFF9F;
        width += (u >= 0x1100 && !halfWidthKana) ? FullWidth : 1;
    }
    return width;
}

// How a column's values become cells.
enum class CellKind { Text, Date, Number };

// One sheet written row by row, its column widths fitted as it goes.
class Sheet
{
public:
    Sheet(lxw_workbook *book, const char *name, lxw_format *bold)
        : m_sheet(workbook_add_worksheet(book, name))
        , m_bold(bold)
    {}

    bool valid() const { return m_sheet != nullptr; }

    lxw_error writeHeader(const QStringList &names)
    {
        m_columns = int(names.size());
        m_widths.assign(size_t(m_columns), MinWidth);
        return writeRow(names, {}, m_bold);
    }

    // A row after the header: each value as its column's kind; an empty
    // value is no cell.
    lxw_error writeRow(const QStringList &values, const std::vector<CellKind> &kinds, lxw_format *format = nullptr,
                       lxw_format *dateFormat = nullptr)
    {
        const lxw_row_t row = m_rows++;
        for (int k = 0; k < int(values.size()); ++k) {
            const QString &value = values.at(k);
            if (value.isEmpty())
                continue;
            if (size_t(k) >= m_widths.size())
                m_widths.resize(size_t(k) + 1, MinWidth);
            m_columns = std::max(m_columns, k + 1);
            const CellKind kind = size_t(k) < kinds.size() ? kinds.at(size_t(k)) : CellKind::Text;
            lxw_error error = LXW_NO_ERROR;
            if (kind == CellKind::Date && writeDate(row, lxw_col_t(k), value, dateFormat, error)) {
                m_widths[size_t(k)] = std::max(m_widths[size_t(k)], 11.0);
            } else if (kind == CellKind::Number && writeNumber(row, lxw_col_t(k), value, error)) {
                m_widths[size_t(k)] = std::max(m_widths[size_t(k)], textWidth(value) + 2);
            } else {
                const QByteArray text = value.left(MaxCellText).toUtf8();
                error = worksheet_write_string(m_sheet, row, lxw_col_t(k), text.constData(), format);
                m_widths[size_t(k)] = std::max(m_widths[size_t(k)], textWidth(value) + 2);
            }
            if (error != LXW_NO_ERROR)
                return error;
        }
        return LXW_NO_ERROR;
    }

    // The header bold and frozen, a filter over the table, the widths.
    lxw_error finish()
    {
        if (m_columns == 0)
            return LXW_NO_ERROR;
        const lxw_col_t last = lxw_col_t(m_columns - 1);
        worksheet_freeze_panes(m_sheet, 1, 0);
        if (lxw_error error = worksheet_autofilter(m_sheet, 0, 0, m_rows - 1, last))
            return error;
        // The IDs are text on purpose: no warning triangle on every cell.
        worksheet_ignore_errors(m_sheet, LXW_IGNORE_NUMBER_STORED_AS_TEXT, rangeOf(m_rows - 1, last).constData());
        for (int k = 0; k < m_columns; ++k) {
            const double width = std::min(m_widths.at(size_t(k)), MaxWidth);
            if (lxw_error error = worksheet_set_column(m_sheet, lxw_col_t(k), lxw_col_t(k), width, nullptr))
                return error;
        }
        return LXW_NO_ERROR;
    }

private:
    static QByteArray rangeOf(lxw_row_t lastRow, lxw_col_t lastColumn)
    {
        char end[32];
        lxw_rowcol_to_cell(end, lastRow, lastColumn);
        return QByteArray("A1:") + end;
    }

    // A value "yyyy/mm/dd" as a date cell; false for any other text.
    bool writeDate(lxw_row_t row, lxw_col_t column, const QString &value, lxw_format *format, lxw_error &error)
    {
        static const QRegularExpression day(QStringLiteral("^(\\d{4})/(\\d{2})/(\\d{2})$"));
        const QRegularExpressionMatch match = day.match(value);
        if (!match.hasMatch())
            return false;
        lxw_datetime date{match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(), 0, 0, 0};
        error = worksheet_write_datetime(m_sheet, row, column, &date, format);
        return true;
    }

    // A value of ASCII digits alone as a number cell; false for any other.
    bool writeNumber(lxw_row_t row, lxw_col_t column, const QString &value, lxw_error &error)
    {
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,15}$"));
        if (!digits.match(value).hasMatch())
            return false;
        error = worksheet_write_number(m_sheet, row, column, value.toDouble(), nullptr);
        return true;
    }

    lxw_worksheet *m_sheet;
    lxw_format *m_bold;
    lxw_row_t m_rows = 0;
    int m_columns = 0;
    std::vector<double> m_widths;
};

// The cell kinds of the list's columns: the extra columns' date and counts.
std::vector<CellKind> listKinds(int columns)
{
    std::vector<CellKind> kinds(size_t(columns), CellKind::Text);
    if (columns == ColumnCount + ExtraColumnCount) {
        kinds[size_t(ColumnCount + int(ExtraColumn::Expiry))] = CellKind::Date;
        kinds[size_t(ColumnCount + int(ExtraColumn::Staff))] = CellKind::Number;
        kinds[size_t(ColumnCount + int(ExtraColumn::LicensedAgents))] = CellKind::Number;
    }
    return kinds;
}

// The key a report line and a list row share: the licence key and the
// office, the gaiji as their ordinary characters, however either was
// written.
QString rowKey(const QString &licenceKey, const QString &office)
{
    return licenceKey + QLatin1Char('\n') + withOrdinaryGaiji(office);
}

// The columns of the list that follow a report line of a new row on sheet
// 変更: the representative, the address and the telephone first, to call the
// broker from there, then the rest in the list's order. The key, the office
// and the trade name are in the report's columns already.
std::vector<int> rowColumnsAfterReport(int listColumns)
{
    std::vector<int> columns = {int(Column::Representative), int(Column::OfficeAddress), int(Column::Telephone)};
    for (int k = 0; k < listColumns; ++k) {
        const bool inReport = k == int(Column::LicenseKey) || k == int(Column::OfficeName)
            || k == int(Column::TradeName);
        if (!inReport && std::find(columns.begin(), columns.end(), k) == columns.end())
            columns.push_back(k);
    }
    return columns;
}

class WorkbookWriter
{
public:
    WorkbookWriter(const QString &path, const WorkbookSources &sources)
        : m_path(path)
        , m_sources(sources)
    {}

    std::optional<WorkbookFailure> write()
    {
        const QFileInfo target(m_path);
        // A name of its own in the target's folder, so that the rename is one
        // step on one file system.
        QTemporaryFile temporary(target.absolutePath() + QLatin1Char('/') + target.fileName()
                                 + QStringLiteral(".XXXXXX"));
        temporary.setAutoRemove(false);
        if (!temporary.open())
            return WorkbookFailure{m_path, temporary.errorString()};
        m_temporaryPath = temporary.fileName();
        temporary.close();
        std::optional<WorkbookFailure> failure = writeTo(m_temporaryPath);
        if (!failure)
            failure = putInPlace();
        if (failure)
            QFile::remove(m_temporaryPath);
        return failure;
    }

private:
    std::optional<WorkbookFailure> writeTo(const QString &file)
    {
        const QByteArray fileName = QFile::encodeName(file);
        // The worksheets' data waits in the workbook's own folder: a disk
        // that fills shows in the workbook's own write.
        QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = folder.data();
        options.use_zip64 = LXW_FALSE;
        lxw_workbook *book = workbook_new_opt(fileName.constData(), &options);
        if (!book)
            return WorkbookFailure{m_path, QStringLiteral("Excel ブックを作成できません")};
        const std::optional<WorkbookFailure> failure = fillBook(book);
        errno = 0;
        const lxw_error closed = workbook_close(book);
        const int closeErrno = errno;
        if (failure)
            return failure;
        if (closed != LXW_NO_ERROR)
            return WorkbookFailure{m_path,
                                   closeErrno != 0 ? QString::fromLocal8Bit(std::strerror(closeErrno))
                                                   : QString::fromUtf8(lxw_strerror(closed))};
        return std::nullopt;
    }

    std::optional<WorkbookFailure> fillBook(lxw_workbook *book)
    {
        lxw_format *bold = workbook_add_format(book);
        format_set_bold(bold);
        m_dateFormat = workbook_add_format(book);
        format_set_num_format(m_dateFormat, "yyyy/mm/dd");

        if (std::optional<WorkbookFailure> failure = readReport())
            return failure;
        Sheet list(book, "一覧", bold);
        if (std::optional<WorkbookFailure> failure = writeList(list))
            return failure;
        if (m_report) {
            Sheet changes(book, "変更", bold);
            if (std::optional<WorkbookFailure> failure = writeChanges(changes))
                return failure;
        }
        if (QFileInfo::exists(m_sources.lostHitsPath)) {
            Sheet lost(book, "未取得", bold);
            if (std::optional<WorkbookFailure> failure = copyAsText(lost, m_sources.lostHitsPath))
                return failure;
        }
        return std::nullopt;
    }

    QString shown(const QString &value) const
    {
        return m_sources.ordinaryGaiji ? withEveryOrdinaryGaiji(value) : value;
    }

    QStringList shown(QStringList values) const
    {
        for (QString &value : values)
            value = shown(value);
        return values;
    }

    static std::optional<WorkbookFailure> failed(const QString &path, lxw_error error)
    {
        if (error == LXW_NO_ERROR)
            return std::nullopt;
        return WorkbookFailure{path, QString::fromUtf8(lxw_strerror(error))};
    }

    static WorkbookFailure unreadable(const QString &path, const RecordReader &reader)
    {
        return WorkbookFailure{path, reader.errorString()};
    }

    // The report's lines, and the rows of the list its new rows need.
    std::optional<WorkbookFailure> readReport()
    {
        if (m_sources.reportPath.isEmpty() || !QFileInfo::exists(m_sources.reportPath))
            return std::nullopt;
        RecordReader reader(m_sources.reportPath);
        if (!reader.isOpen())
            return unreadable(m_sources.reportPath, reader);
        m_report.emplace();
        while (const std::optional<QStringList> fields = reader.next()) {
            m_report->append(*fields);
            const bool newRow = fields->value(0) == ChangeKind::Added || fields->value(0) == ChangeKind::LicenceMoved;
            if (m_report->size() > 1 && newRow)
                ++m_wanted[rowKey(fields->value(1), fields->value(2))];
        }
        if (reader.failed())
            return unreadable(m_sources.reportPath, reader);
        return std::nullopt;
    }

    std::optional<WorkbookFailure> writeList(Sheet &sheet)
    {
        RecordReader reader(m_sources.listPath);
        if (!reader.isOpen())
            return unreadable(m_sources.listPath, reader);
        if (!sheet.valid())
            return WorkbookFailure{m_path, QString::fromUtf8(lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED))};
        std::vector<CellKind> kinds;
        bool header = true;
        while (const std::optional<QStringList> fields = reader.next()) {
            lxw_error error = LXW_NO_ERROR;
            if (header) {
                m_listHeader = *fields;
                kinds = listKinds(int(fields->size()));
                error = sheet.writeHeader(*fields);
                header = false;
            } else {
                keepIfWanted(*fields);
                error = sheet.writeRow(shown(*fields), kinds, nullptr, m_dateFormat);
            }
            if (std::optional<WorkbookFailure> failure = failed(m_path, error))
                return failure;
        }
        if (reader.failed())
            return unreadable(m_sources.listPath, reader);
        return failed(m_path, sheet.finish());
    }

    void keepIfWanted(const QStringList &fields)
    {
        if (m_wanted.isEmpty() || fields.size() <= int(Column::OfficeName))
            return;
        const QString key = rowKey(fields.at(int(Column::LicenseKey)), fields.at(int(Column::OfficeName)));
        const auto wanted = m_wanted.find(key);
        if (wanted == m_wanted.end() || wanted.value() == 0)
            return;
        --wanted.value();
        m_keptRows[key].append(fields);
    }

    std::optional<WorkbookFailure> writeChanges(Sheet &sheet)
    {
        if (!sheet.valid())
            return WorkbookFailure{m_path, QString::fromUtf8(lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED))};
        const std::vector<int> rowColumns = rowColumnsAfterReport(int(m_listHeader.size()));
        const std::vector<CellKind> listCellKinds = listKinds(int(m_listHeader.size()));
        const int reportColumns = int(changeReportHeader().size());
        std::vector<CellKind> kinds(size_t(reportColumns), CellKind::Text);
        QStringList header = m_report->value(0);
        for (const int k : rowColumns) {
            header << m_listHeader.value(k);
            kinds.push_back(listCellKinds.at(size_t(k)));
        }
        if (std::optional<WorkbookFailure> failure = failed(m_path, sheet.writeHeader(header)))
            return failure;
        for (qsizetype line = 1; line < m_report->size(); ++line) {
            QStringList values = m_report->at(line);
            const bool newRow = values.value(0) == ChangeKind::Added || values.value(0) == ChangeKind::LicenceMoved;
            QList<QStringList> *kept = newRow ? &m_keptRows[rowKey(values.value(1), values.value(2))] : nullptr;
            if (kept && !kept->isEmpty()) {
                const QStringList row = kept->takeFirst();
                while (values.size() < reportColumns)
                    values << QString();
                for (const int k : rowColumns)
                    values << row.value(k);
            }
            if (std::optional<WorkbookFailure> failure = failed(
                    m_path, sheet.writeRow(shown(values), kinds, nullptr, m_dateFormat)))
                return failure;
        }
        return failed(m_path, sheet.finish());
    }

    // A list beside the output, every value a text cell.
    std::optional<WorkbookFailure> copyAsText(Sheet &sheet, const QString &path)
    {
        if (!sheet.valid())
            return WorkbookFailure{m_path, QString::fromUtf8(lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED))};
        RecordReader reader(path);
        if (!reader.isOpen())
            return unreadable(path, reader);
        bool header = true;
        while (const std::optional<QStringList> fields = reader.next()) {
            const lxw_error error = header ? sheet.writeHeader(*fields) : sheet.writeRow(shown(*fields), {});
            header = false;
            if (std::optional<WorkbookFailure> failure = failed(m_path, error))
                return failure;
        }
        if (reader.failed())
            return unreadable(path, reader);
        return failed(m_path, sheet.finish());
    }

    // The complete file on the disk, then under its name, the name on the
    // disk too.
    std::optional<WorkbookFailure> putInPlace()
    {
        const QByteArray temporary = QFile::encodeName(m_temporaryPath);
        const int fd = ::open(temporary.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0) {
            const int error = errno;
            if (fd >= 0)
                ::close(fd);
            return WorkbookFailure{m_path, QString::fromLocal8Bit(std::strerror(error))};
        }
        ::close(fd);
        // A temporary file is the owner's alone; the workbook gets the mode
        // any new file of the user's gets.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(temporary.constData(), 0666 & ~mask);
        if (::rename(temporary.constData(), QFile::encodeName(m_path).constData()) != 0)
            return WorkbookFailure{m_path, QString::fromLocal8Bit(std::strerror(errno))};
        QString reason;
        if (!syncFolder(QFileInfo(m_path).absolutePath(), &reason))
            return WorkbookFailure{QFileInfo(m_path).absolutePath(), reason};
        return std::nullopt;
    }

    QString m_path;
    WorkbookSources m_sources;
    QString m_temporaryPath;
    lxw_format *m_dateFormat = nullptr;
    QStringList m_listHeader;
    // The change report's lines, its header first; none without a report.
    std::optional<QList<QStringList>> m_report;
    // The rows of the list that new rows of the report need, by rowKey: how
    // many are still wanted, and those kept, in file order.
    QHash<QString, int> m_wanted;
    QHash<QString, QList<QStringList>> m_keptRows;
};

} // namespace

QString workbookPath(const QString &outputPath)
{
    return siblingPath(outputPath, QStringLiteral(".xlsx"));
}

std::optional<WorkbookFailure> writeWorkbook(const QString &path, const WorkbookSources &sources)
{
    return WorkbookWriter(path, sources).write();
}
