#pragma once

#include "extract/BrokerRow.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>

// The broker list: CP932 without BOM, every line ended by CR LF, each field
// in double quotes (a quote inside doubled), fields joined by commas. Each
// line reaches the operating system as soon as it is written, so a crash
// loses no finished row.
class CsvFile
{
public:
    CsvFile() = default;
    CsvFile(const CsvFile &) = delete;
    CsvFile &operator=(const CsvFile &) = delete;
    CsvFile(CsvFile &&) = default;
    CsvFile &operator=(CsvFile &&) = default;

    // Creates or truncates the file at path. False when it cannot be created
    // (errorString() says why).
    bool open(const QString &path);
    // Opens the file at path to go on writing after its first `length`
    // bytes, and cuts off what follows them. False when it cannot be opened or
    // is shorter than that.
    bool openToAppend(const QString &path, qint64 length);
    // Makes what was written durable: on the disk, not only with the system.
    // False when the system could not; errorString() says why.
    bool sync();
    // Writes to a device the caller supplies (tests hand in buffers or
    // devices that fail).
    void attach(std::unique_ptr<QIODevice> device);
    bool isOpen() const;
    void close();

    // Writes one line. False when it did not reach the device whole (a full
    // disk, a drive removed): a file is then cut back to its last whole line
    // where the system still allows it, and errorString() says why.
    bool writeLine(const QStringList &fields);
    // Writes a line as it stood in a file of the program's, its CR LF
    // included, byte for byte.
    bool writeBytes(const QByteArray &line);

    // Bytes of the whole lines written, from the start of the file, and
    // their CRC-32.
    qint64 length() const { return m_length; }
    quint32 crc() const { return m_crc; }
    // The system's reason for the last open or write that failed.
    QString errorString() const { return m_error; }

    // The line as it goes to disk, without the line end.
    static QString formatLine(const QStringList &fields);
    // The line's bytes on disk, its CR LF included.
    static QByteArray lineBytes(const QStringList &fields);

private:
    std::unique_ptr<QIODevice> m_device;
    qint64 m_length = 0;
    quint32 m_crc = 0;
    QString m_error;
};

// A file beside a broker list: "宅建業者一覧.csv" with "_未取得.csv" gives
// "宅建業者一覧_未取得.csv".
QString siblingPath(const QString &outputPath, const QString &suffix);

// Whether the two paths name one existing file (through links, and
// whatever the spelling of the path).
bool sameExistingFile(const QString &a, const QString &b);

// Whether the first `length` bytes of the file at path have the CRC-32 crc.
bool fileStartsWith(const QString &path, qint64 length, quint32 crc);

// A value in double quotes, a quote inside doubled, so that it reads back
// whole whatever commas or quotes it holds.
QString csvQuoted(const QString &value);
