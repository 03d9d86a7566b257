/*
 * Checks the bytes that CsvFile produces, in a memory buffer, on a device that fails midway and in
 * real files. writeLine formats a list of fields, encodes it in CP932 and passes it on with CR LF,
 * and length() counts the bytes of whole lines. That length is what openToAppend takes later to
 * cut off a half-written line. Devices are handed over by attach already open, and the tests keep
 * a plain pointer to look into them.
 */
#include "extract/CsvFile.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A device that accepts the first limit bytes and fails every write after.
class FailingDevice : public QIODevice
{
public:
    explicit FailingDevice(qint64 limit)
        : m_limit(limit)
    {
        open(QIODevice::WriteOnly);
    }
    QByteArray written;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // The write that crosses the limit is accepted in part and returns the smaller count; the next
    // one returns -1. With 10 bytes of room, a longer line leaves its first 10 bytes behind.
    qint64 writeData(const char *data, qint64 size) override
    {
        const qint64 room = m_limit - written.size();
        if (room <= 0)
            return -1;
        const qint64 taken = std::min(room, size);
        written.append(data, taken);
        return taken;
    }

private:
    qint64 m_limit;
};

// The expected header stands as bytes and is not made with the encoder, so a wrong conversion
// cannot agree with itself.
const QByteArray kHeaderBytes = QByteArray::fromHex(
    "228bc68ed24944222c2296c68b9694d48d86222c2296c68b96974c8cf88afa8ad4222c228be695aa222c228f8989f196c68b96944e8c"
    "8e93fa222c228fa48d8696bc222c228fa48d8696bc93c782dd222c2291e3955c8ed296bc222c2291e3955c8ed296bc93c782dd222c22"
    "8e968bc68f8a96bc222c228e968bc68f8a90dd9275944e8c8e93fa222c228e968bc68f8a975895d694d48d86222c228e968bc68f8a8f"
    "5a8f8a222c229364986294d48d86222c2289c193fc91ee8c9a95db8fd88ba689ef222c228e91967b8be0222c228c938bc6222c228f8a"
    "91ae926391cc222c228fda8dd78379815b835755524c220d0a");

QByteArray writtenBytes(const QList<QStringList> &lines)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->open(QIODevice::WriteOnly);
    // Taken before the move, since csv owns the buffer afterwards. The returned bytes are copied
    // before csv goes and takes the buffer with it.
    QBuffer *target = buffer.get();
    CsvFile csv;
    csv.attach(std::move(buffer));
    for (const QStringList &line : lines)
        csv.writeLine(line);
    return target->data();
}

TEST(CsvFile, HeaderInCp932WithCrLf)
{
    EXPECT_EQ(csvHeader().size(), 19);
    EXPECT_EQ(writtenBytes({csvHeader()}), kHeaderBytes);
}

TEST(CsvFile, FieldsQuotedAndQuotesDoubled)
{
    const QStringList row{u"A\"B"_s, u"x,y"_s, QString(), u"①㈱"_s};
    EXPECT_EQ(CsvFile::formatLine(row), u"\"A\"\"B\",\"x,y\",\"\",\"①㈱\""_s);
    EXPECT_EQ(writtenBytes({row}), QByteArray::fromHex("2241222242222c22782c79222c22222c228740878a220d0a"));
}

TEST(CsvFile, UnmappableCharacterBecomesQuestionMark)
{
    // The emoji is two UTF-16 units but has to give one question mark, and é must not turn into a
    // plain e.
    const QStringList row{u"a😀b"_s, u"é"_s, u"テスト"_s};
    EXPECT_EQ(writtenBytes({row}), "\"a?b\",\"?\",\"" + QByteArray::fromHex("836583588367") + "\"\r\n");
}

TEST(CsvFile, GaijiKeepTheirUserDefinedBytes)
{
    // These are the first and last user-defined characters. A lead byte covers 188 of them, as the
    // second byte runs from 40 to FC without 7F. E000 is F040; E757 lies 1879 further, which is 9
    // × 188 + 187, so it is F9FC.
    const QStringList row{QChar(0xE000) + u"田"_s, u"見本"_s + QChar(0xE757)};
    EXPECT_EQ(writtenBytes({row}),
              QByteArray::fromHex("22f040936322"
                                  "2c22"
                                  "8ca9967bf9fc22"
                                  "0d0a"));
}

TEST(CsvFile, EveryLineEndsInCrLf)
{
    EXPECT_EQ(writtenBytes({{u"a"_s}, {u"b"_s, u"c"_s}}), QByteArray("\"a\"\r\n\"b\",\"c\"\r\n"));
}

TEST(CsvFile, ALineThatDoesNotReachTheDeviceWholeIsReported)
{
    // Room for one whole header and 10 bytes of the next.
    auto device = std::make_unique<FailingDevice>(kHeaderBytes.size() + 10);
    FailingDevice *target = device.get();
    CsvFile csv;
    csv.attach(std::move(device));
    EXPECT_TRUE(csv.writeLine(csvHeader()));
    EXPECT_EQ(csv.length(), kHeaderBytes.size());
    EXPECT_FALSE(csv.writeLine(csvHeader()));
    EXPECT_EQ(csv.length(), kHeaderBytes.size()) << "only whole lines count";
    // The 10 bytes of the failed line stay on the device; only length() tells where the whole
    // lines end.
    EXPECT_EQ(target->written, kHeaderBytes + kHeaderBytes.left(10));
    csv.close();
    EXPECT_FALSE(csv.isOpen());
    EXPECT_FALSE(csv.writeLine(csvHeader()));
}

TEST(CsvFile, AppendingCutsWhatFollowsTheLastWholeLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"list.csv"_s);
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("\"a\"\r\n\"half");
    }
    CsvFile csv;
    // The file has 10 bytes. A recorded length of 100 is refused, and the file has to stay as it
    // was for the next call to succeed.
    EXPECT_FALSE(csv.openToAppend(path, 100)) << "shorter than recorded";
    // The first 5 bytes are the line "a" with its CR LF. The new line adds 5 more, so length() is
    // 10: it includes what was kept.
    ASSERT_TRUE(csv.openToAppend(path, 5));
    EXPECT_TRUE(csv.writeLine({u"b"_s}));
    EXPECT_EQ(csv.length(), 10);
    csv.close();
    QFile reader(path);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    EXPECT_EQ(reader.readAll(), QByteArray("\"a\"\r\n\"b\"\r\n"));
}

TEST(CsvFile, FileTruncatedAndEachLineOnDiskAtOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"宅建業者一覧.csv"_s);
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Longer than the line written later, so leftover bytes would show if open did not
        // truncate.
        old.write(QByteArray(100, 'x'));
    }
    CsvFile csv;
    ASSERT_TRUE(csv.open(path));
    csv.writeLine({u"a"_s});
    // Read while csv is still open, so a line held back in a buffer until close would be missing.
    QFile reader(path);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    EXPECT_EQ(reader.readAll(), QByteArray("\"a\"\r\n"));
    csv.close();
}

TEST(CsvFile, OpenFailsWhereNoFileCanBeMade)
{
    CsvFile csv;
    EXPECT_FALSE(csv.open(u"/nonexistent-folder/out.csv"_s));
    EXPECT_FALSE(csv.isOpen());
    EXPECT_FALSE(csv.errorString().isEmpty()) << "the system's reason";
}

} // namespace
