/*
 * Writes broker lists with the program's own formatting and reads them back through readBrokerFile
 * or readBrokerList, so that writer and reader are held to the same format. A reading holds either
 * a file or an error with its line. In a file, rows and lines run in parallel without the header:
 * lines keeps the bytes that rows was parsed from, and lineRewritten needs those bytes to change
 * the end of a line without encoding its start again.
 */
#include "extract/BrokerFile.h"
#include "extract/CsvFile.h"
#include "platform/AnsiCodePage.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Gives each column a value with its own number, so that a shifted or swapped column shows, then
// puts awkward values into some: quotes and a comma, an empty field, a gaiji and a line feed. The
// last column keeps 値18, which a later test searches for. The staff counts stay unset, as they are
// not among the numbered fields.
BrokerRow sampleRow(const QString &key)
{
    BrokerRow row;
    for (int k = 0; k < ColumnCount; ++k)
        row.fields[size_t(k)] = u"値%1"_s.arg(k);
    row[Column::LicenseKey] = key;
    row[Column::TradeName] = u"株式会社\"見本\", 不動産"_s;
    row[Column::OfficeAddress] = QString();
    row[Column::TradeNameReading] = QString(QChar(0xE45F)) + u"本"_s; // a gaiji, kept as its user-defined bytes
    // A value of a page may hold a line feed: it stays the field's.
    row[Column::Validity] = u"平成10年4月1日\n（旧）"_s;
    return row;
}

// Builds a list in memory as CP932 bytes. formatLine gives no line end, so CR LF is added here;
// header and rows have to be given the same extraColumns, or their field counts differ.
QByteArray fileOf(const QList<BrokerRow> &rows, bool extraColumns = false)
{
    QByteArray bytes = toAnsi(CsvFile::formatLine(csvHeader(extraColumns))) + "\r\n";
    for (const BrokerRow &row : rows)
        bytes += toAnsi(CsvFile::formatLine(row.toList(extraColumns))) + "\r\n";
    return bytes;
}

TEST(BrokerFile, ReadsBackWhatTheProgramWrote)
{
    for (const bool extraColumns : {false, true}) {
        SCOPED_TRACE(extraColumns ? "TwentyTwoColumns" : "NineteenColumns");
        QTemporaryDir dir;
        const QString path = dir.filePath(u"一覧.csv"_s);
        BrokerRow first = sampleRow(u"13000001"_s);
        first.staff = u"12"_s;
        first.licensedAgents = u"3"_s;
        const BrokerRow second = sampleRow(u"13000002"_s);
        {
            // The block ends csv before the file is read back.
            CsvFile csv;
            ASSERT_TRUE(csv.open(path));
            ASSERT_TRUE(csv.writeLine(csvHeader(extraColumns)));
            ASSERT_TRUE(csv.writeLine(first.toList(extraColumns)));
            ASSERT_TRUE(csv.writeLine(second.toList(extraColumns)));
        }

        const BrokerFileReading reading = readBrokerFile(path);

        ASSERT_TRUE(reading.file) << reading.error.toStdString();
        EXPECT_EQ(reading.file->extraColumns, extraColumns);
        ASSERT_EQ(reading.file->rows.size(), 2);
        // Only the extra columns keep the counts.
        if (!extraColumns)
            first.staff = first.licensedAgents = QString();
        EXPECT_EQ(reading.file->rows[0], first);
        EXPECT_EQ(reading.file->rows[1], second);
        // Record 0 is the header, so record 2 is the second row, which the reading holds as
        // lines[1]. A record comes without its final line feed, hence the one added. Both rows
        // hold a line feed inside quotes, so splitting at each line feed would put other bytes at
        // these places.
        const QList<QByteArray> lines = csvRecords(fileOf({first, second}, extraColumns));
        EXPECT_EQ(reading.file->lines[1], lines[2] + '\n');
        EXPECT_TRUE(reading.file->lines[0].endsWith("\"\r\n"));
    }
}

TEST(BrokerFile, AFileOfOnlyTheHeaderHasNoRows)
{
    const BrokerFileReading reading = readBrokerList(fileOf({}));
    ASSERT_TRUE(reading.file);
    EXPECT_TRUE(reading.file->rows.isEmpty());
}

TEST(BrokerFile, AFileThatIsNotOneOfOursSaysWhereAndWhy)
{
    const QByteArray good = fileOf({sampleRow(u"13000001"_s)});
    // Has no line end, so that each case can add its own or leave it out.
    const QByteArray row = toAnsi(CsvFile::formatLine(sampleRow(u"13000002"_s).toList()));
    struct Case
    {
        const char *name;
        QByteArray bytes;
        // Counts records from 1, not line feeds: the header is 1 and the good row is 2 although
        // its validity holds a line feed, so a bad row behind it is 3.
        int line;
        const char *says;
    };
    // The cuts rely on the commas around a field: from the first one on, the row lacks its first
    // field, and up to the last one it lacks its last, which leaves 18. Taking one byte off the
    // end removes the closing quote.
    const Case cases[] = {
        {"Empty", QByteArray(), 1, "見出し"},
        {"SavedAgainAsUtf8", CsvFile::formatLine(csvHeader()).toUtf8() + "\r\n", 1, "見出し"},
        {"AnotherHeader", "\"a\",\"b\"\r\n", 1, "見出し"},
        {"AHeaderOfTwentyColumns", toAnsi(CsvFile::formatLine(csvHeader() << u"備考"_s)) + "\r\n", 1, "20"},
        {"NineteenFieldsUnderTwentyTwo", fileOf({}, true) + row + "\r\n", 2, "22"},
        {"BytesThatAreNotCp932", good + "\"\x85\x40\"" + row.mid(row.indexOf(',')) + "\r\n", 3, "CP932"},
        {"UnquotedField", good + "13000002," + row.mid(row.indexOf(',') + 1) + "\r\n", 3, "読み取れません"},
        {"EighteenFields", good + row.left(row.lastIndexOf(',')) + "\r\n", 3, "読み取れません"},
        {"QuoteLeftOpen", good + row.chopped(1) + "\r\n", 3, "読み取れません"},
        {"EmptyLine", good + "\r\n", 3, "読み取れません"},
        {"LinesEndedByLf", good + row + "\n", 3, "CR LF"},
        {"LastLineWithoutItsEnd", good + row, 3, "CR LF"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const BrokerFileReading reading = readBrokerList(c.bytes);
        // One bad line refuses the whole list; the good row before it is not handed out.
        EXPECT_FALSE(reading.file);
        EXPECT_EQ(reading.errorLine, c.line);
        EXPECT_TRUE(reading.error.contains(QString::fromUtf8(c.says))) << reading.error.toStdString();
    }
}

// A row of a previous file written again with today's 詳細ページURL: the
// bytes before it stay as the file had them (some CP932 codes are written
// back as others), whichever columns either list has.
TEST(BrokerFile, ALineWrittenAgainKeepsItsBytesBeforeTheDetailAddress)
{
    BrokerRow row = sampleRow(u"13000001"_s);
    // The expiry among the extra columns is worked out from this value: R10 is 2018 + 10, which
    // gives 2028/04/26.
    row[Column::Validity] = u"R05年04月27日からR10年04月26日まで"_s;
    row.staff = u"12"_s;
    row.licensedAgents = u"3"_s;
    const QString address = u"https://example.test/ZIZORO/tkGaiyo.do?sv_licenseNo=13000001"_s;
    struct Case
    {
        const char *name;
        bool previousExtraColumns;
        bool extraColumns;
        QStringList tail; // the fields from 詳細ページURL on
    };
    const Case cases[] = {
        {"NineteenColumns", false, false, {address}},
        {"TwentyTwoColumns", true, true, {address, u"2028/04/26"_s, u"12"_s, u"3"_s}},
        {"TwentyTwoToNineteen", true, false, {address}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The line is made as bytes, with its line end, because the code put in below cannot be
        // had by encoding a character.
        QByteArray line = CsvFile::lineBytes(row.toList(c.previousExtraColumns));
        // 纊 as NEC wrote it (ED40); written from its character it would be IBM's FA5C.
        line.insert(line.indexOf(toAnsi(u"見本"_s)), "\xED\x40");
        const BrokerFile file = *readBrokerList(fileOf({}, c.previousExtraColumns) + line).file;
        BrokerRow now = file.rows.first();
        now[Column::DetailAddress] = address;

        // The previous address is still 値18, so the kept part runs up to its opening quote. The
        // tail replaces that field and what follows it; from twenty-two columns to nineteen, the
        // last three fields go.
        const QByteArray before = line.left(line.indexOf("\"" + toAnsi(u"値18"_s)));
        EXPECT_EQ(lineRewritten(file.lines.first(), now.toList(c.extraColumns)), before + CsvFile::lineBytes(c.tail));
    }
}

TEST(BrokerFile, AMissingFileSaysWhy)
{
    const BrokerFileReading reading = readBrokerFile(u"/nonexistent/一覧.csv"_s);
    EXPECT_FALSE(reading.file);
    EXPECT_FALSE(reading.error.isEmpty());
    // No line was reached, so the number stays below the first.
    EXPECT_EQ(reading.errorLine, 0);
}

TEST(CsvLine, QuotedFieldsOnly)
{
    EXPECT_EQ(parseCsvLine(u"\"a\",\"b\"\"c\",\"\""_s), (QStringList{u"a"_s, u"b\"c"_s, QString()}));
    EXPECT_EQ(parseCsvLine(u"\"a,b\""_s), QStringList{u"a,b"_s});
    // Refused in turn: a field without quotes, a blank between the closing quote and the comma, a
    // comma with no field behind it, and an empty text, which is not a line of one empty field.
    EXPECT_FALSE(parseCsvLine(u"a,\"b\""_s));
    EXPECT_FALSE(parseCsvLine(u"\"a\" ,\"b\""_s));
    EXPECT_FALSE(parseCsvLine(u"\"a\","_s));
    EXPECT_FALSE(parseCsvLine(QString()));
}

} // namespace
