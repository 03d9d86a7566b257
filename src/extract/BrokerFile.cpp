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
    const QByteArray header = CsvFile::lineBytes(csvHeader());
    if (!bytes.startsWith(header))
        return failure(QStringLiteral("ペルモアが保存した業者一覧ではありません（1行目の見出しが違います）。"), 1);

    // The rows are read in one conversion; no byte of a CP932 character is a
    // line end, so the text's lines are the bytes' lines.
    const QByteArray body = bytes.mid(header.size());
    const std::optional<QString> text = fromAnsiExactly(body);
    BrokerFile file;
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
            return lineFailure(lineNumber, QStringLiteral("を読み取れません（19 の項目が \" で囲まれていません）。"));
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
        if (!fields || fields->size() != ColumnCount)
            return lineFailure(lineNumber, QStringLiteral("を読み取れません（19 の項目が \" で囲まれていません）。"));
        BrokerRow &row = file.rows.emplace_back();
        for (int k = 0; k < ColumnCount; ++k)
            row.fields[size_t(k)] = fields->at(k);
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
