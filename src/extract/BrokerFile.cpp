#include "extract/BrokerFile.h"

#include "extract/CsvFile.h"
#include "platform/AnsiCodePage.h"

#include <QFile>

namespace {

BrokerFileReading failure(const QString &error, int line = 0)
{
    return {std::nullopt, error, line};
}

BrokerFileReading lineFailure(int line, const QString &what)
{
    return failure(QStringLiteral("%1行目%2").arg(line).arg(what), line);
}

// The field that starts at `at` (an opening quote); its end is behind the
// closing quote.
std::optional<qsizetype> readField(QStringView line, qsizetype at, QString &field)
{
    if (at >= line.size() || line[at] != u'"')
        return std::nullopt;
    field.clear();
    for (qsizetype k = at + 1; k < line.size(); ++k) {
        if (line[k] != u'"') {
            field += line[k];
        } else if (k + 1 < line.size() && line[k + 1] == u'"') {
            field += u'"';
            ++k;
        } else {
            return k + 1;
        }
    }
    return std::nullopt;
}

} // namespace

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

    BrokerFile file;
    qsizetype at = header.size();
    int lineNumber = 1;
    while (at < bytes.size()) {
        ++lineNumber;
        const qsizetype end = bytes.indexOf('\n', at);
        if (end < 0 || end == at || bytes[end - 1] != '\r')
            return lineFailure(lineNumber, QStringLiteral("の改行が CR LF ではありません。"));
        const QByteArray line = bytes.mid(at, end + 1 - at);
        const std::optional<QString> text = fromAnsiExactly(line.chopped(2));
        if (!text)
            return lineFailure(lineNumber, QStringLiteral("に Shift-JIS (CP932) でない文字があります。"));
        const std::optional<QStringList> fields = parseCsvLine(*text);
        if (!fields || fields->size() != ColumnCount)
            return lineFailure(lineNumber, QStringLiteral("を読み取れません（19 の項目が \" で囲まれていません）。"));
        BrokerRow row;
        for (int k = 0; k < ColumnCount; ++k)
            row.fields[size_t(k)] = fields->at(k);
        file.rows << row;
        file.lines << line;
        at = end + 1;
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
