#include "extract/BrokerFile.h"

#include "extract/CsvFile.h"
#include "platform/AnsiCodePage.h"

#include <QFile>

namespace {

// The end of the record that begins at `at`: its first line feed outside a
// quoted field, for a value may hold a line feed of its own (the writer keeps
// it inside the field's quotes). -1 when there is none.
template <typename Text, typename Char>
qsizetype recordEnd(const Text &text, qsizetype at, Char lineFeed, Char quote)
{
    bool quoted = false;
    for (qsizetype k = at; k < text.size(); ++k) {
        if (text[k] == quote)
            quoted = !quoted;
        else if (text[k] == lineFeed && !quoted)
            return k;
    }
    return -1;
}

BrokerFileReading failure(const QString &error, int line = 0)
{
    return {std::nullopt, error, line};
}

BrokerFileReading lineFailure(int line, const QString &what)
{
    return failure(QStringLiteral("%1行目%2").arg(line).arg(what), line);
}

BrokerFileReading notQuoted(int line, int columns)
{
    return lineFailure(line, QStringLiteral("を読み取れません（%1 の項目が \" で囲まれていません）。").arg(columns));
}

// The first line is no header of the program's lists: one of the program's
// with other columns says how many it has.
BrokerFileReading headerFailure(const QByteArray &bytes)
{
    const QByteArray first = bytes.left(bytes.indexOf("\r\n"));
    const std::optional<QString> text = fromAnsiExactly(first);
    const std::optional<QStringList> names = text ? parseCsvLine(*text) : std::nullopt;
    if (names && names->mid(0, ColumnCount) == csvHeader())
        return failure(QStringLiteral("1行目の見出しの項目が %1 あります。ペルモアの業者一覧は 19 か 22 の項目です。")
                           .arg(names->size()),
                       1);
    return failure(QStringLiteral("ペルモアが保存した業者一覧ではありません（1行目の見出しが違います）。"), 1);
}

// The rows hold bytes that are not CP932: the first line that does, by
// number (from 1, the header being line 1).
BrokerFileReading firstLineNotCp932(const QByteArray &body, int firstRowNumber)
{
    int lineNumber = firstRowNumber;
    qsizetype at = 0;
    while (at < body.size()) {
        ++lineNumber;
        qsizetype end = recordEnd(body, at, '\n', '"');
        if (end < 0)
            end = body.size();
        if (!fromAnsiExactly(body.mid(at, end - at)))
            return lineFailure(lineNumber, QStringLiteral("に Shift-JIS (CP932) でない文字があります。"));
        at = end + 1;
    }
    return lineFailure(lineNumber, QStringLiteral("に Shift-JIS (CP932) でない文字があります。"));
}

// The field that starts at `at` (an opening quote); its end is behind the
// closing quote. A field is copied in stretches between its quotes.
std::optional<qsizetype> readField(QStringView line, qsizetype at, QString &field)
{
    if (at >= line.size() || line[at] != u'"')
        return std::nullopt;
    field.clear();
    qsizetype from = at + 1;
    while (true) {
        const qsizetype quote = line.indexOf(u'"', from);
        if (quote < 0)
            return std::nullopt;
        field += line.mid(from, quote - from);
        if (quote + 1 < line.size() && line[quote + 1] == u'"') {
            field += u'"';
            from = quote + 2;
            continue;
        }
        return quote + 1;
    }
}

} // namespace

QList<QByteArray> csvRecords(const QByteArray &bytes)
{
    QList<QByteArray> records;
    qsizetype at = 0;
    while (at < bytes.size()) {
        qsizetype end = recordEnd(bytes, at, '\n', '"');
        if (end < 0)
            end = bytes.size();
        records << bytes.mid(at, end - at);
        at = end + 1;
    }
    return records;
}

QByteArray lineRewritten(const QByteArray &line, const QStringList &fields)
{
    const QStringList tail = fields.mid(int(Column::DetailAddress));
    // The field before 詳細ページURL ends at the 18th comma outside quotes;
    // no byte of a CP932 character is a quote or a comma.
    int commas = 0;
    bool quoted = false;
    for (qsizetype k = 0; k < line.size(); ++k) {
        if (line[k] == '"')
            quoted = !quoted;
        else if (line[k] == ',' && !quoted && ++commas == int(Column::DetailAddress))
            return line.left(k + 1) + CsvFile::lineBytes(tail);
    }
    return CsvFile::lineBytes(fields);
}

std::optional<QStringList> parseCsvLine(QStringView line)
{
    QStringList fields;
    QString field;
    qsizetype at = 0;
    while (true) {
        const std::optional<qsizetype> end = readField(line, at, field);
        if (!end)
            return std::nullopt;
        fields << field;
        if (*end == line.size())
            return fields;
        if (line[*end] != u',')
            return std::nullopt;
        at = *end + 1;
    }
}

BrokerFileReading readBrokerList(const QByteArray &bytes)
{
    // The list of 19 columns, or of 22 when the extra columns were chosen.
    QByteArray header;
    bool extraColumns = false;
    for (const bool extra : {false, true}) {
        const QByteArray candidate = CsvFile::lineBytes(csvHeader(extra));
        if (bytes.startsWith(candidate)) {
            header = candidate;
            extraColumns = extra;
        }
    }
    if (header.isEmpty())
        return headerFailure(bytes);
    const int columns = ColumnCount + (extraColumns ? ExtraColumnCount : 0);

    // The rows are read in one conversion; no byte of a CP932 character is a
    // line end, so the text's lines are the bytes' lines.
    const QByteArray body = bytes.mid(header.size());
    const std::optional<QString> text = fromAnsiExactly(body);
    BrokerFile file;
    file.extraColumns = extraColumns;
    const qsizetype rows = body.count('\n');
    file.rows.reserve(rows);
    file.lines.reserve(rows);
    qsizetype at = 0;
    qsizetype textAt = 0;
    int lineNumber = 1;
    while (at < body.size()) {
        ++lineNumber;
        const qsizetype end = recordEnd(body, at, '\n', '"');
        // A quote left open runs to the end of the file.
        if (end < 0 && body.count('"') % 2 != 0)
            return notQuoted(lineNumber, columns);
        if (end < 0 || end == at || body[end - 1] != '\r')
            return lineFailure(lineNumber, QStringLiteral("の改行が CR LF ではありません。"));
        const QByteArray line = body.mid(at, end + 1 - at);
        at = end + 1;
        if (!text)
            return firstLineNotCp932(body, 1);
        const qsizetype textEnd = recordEnd(QStringView(*text), textAt, QChar(u'\n'), QChar(u'"'));
        const QStringView lineText = QStringView(*text).mid(textAt, textEnd - 1 - textAt);
        textAt = textEnd + 1;
        const std::optional<QStringList> fields = parseCsvLine(lineText);
        if (!fields)
            return notQuoted(lineNumber, columns);
        if (fields->size() != columns)
            return lineFailure(lineNumber,
                               QStringLiteral("を読み取れません（項目が %1 あります。1行目の見出しは %2 の項目です）。")
                                   .arg(fields->size())
                                   .arg(columns));
        BrokerRow &row = file.rows.emplace_back();
        for (int k = 0; k < ColumnCount; ++k)
            row.fields[size_t(k)] = fields->at(k);
        // 免許有効期限 is worked out again from 免許有効期間 whenever the row is
        // written; the counts are the page's.
        if (extraColumns) {
            row.staff = fields->at(ColumnCount + int(ExtraColumn::Staff));
            row.licensedAgents = fields->at(ColumnCount + int(ExtraColumn::LicensedAgents));
        }
        file.lines << line;
    }
    return {file, QString(), 0};
}

BrokerFileReading readBrokerFile(const QString &path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("ファイルを開けません（%1）。").arg(in.errorString()));
    return readBrokerList(in.readAll());
}
