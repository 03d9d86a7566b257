/*
 * Writes the quoted lines of a broker list and keeps the length and CRC-32 of the whole lines
 * written so far. A caller can note these two values, check a file against them with
 * fileStartsWith, and go on writing behind that point with openToAppend. Writing goes through
 * writeBytes, which moves both values on only after a complete write.
 */
#include "extract/CsvFile.h"

#include "platform/AnsiCodePage.h"
#include "platform/Crc32.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <optional>

#include <unistd.h>

namespace {

// The CRC-32 of the first `length` bytes the device reads from its start,
// or none when it has fewer.
std::optional<quint32> crcOfStart(QIODevice &device, qint64 length)
{
    constexpr qint64 Chunk = 1 << 20;
    quint32 crc = 0;
    qint64 left = length;
    // A read may return less than was asked for, so the loop counts what came. The CRC is carried
    // from chunk to chunk; a length of 0 gives 0 without reading.
    while (left > 0) {
        const QByteArray bytes = device.read(qMin(left, Chunk));
        if (bytes.isEmpty())
            return std::nullopt;
        crc = crc32(bytes, crc);
        left -= bytes.size();
    }
    return crc;
}

} // namespace

bool CsvFile::open(const QString &path)
{
    close();
    // Unbuffered: every line goes to the operating system as it is written.
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        m_error = file->errorString();
        return false;
    }
    m_device = std::move(file);
    return true;
}

bool CsvFile::openToAppend(const QString &path, qint64 length)
{
    close();
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        m_error = file->errorString();
        return false;
    }
    // ReadWrite leaves the old content in place, so the CRC of the kept part can be taken before
    // the cut; later lines continue from it.
    const std::optional<quint32> crc = file->size() >= length ? crcOfStart(*file, length) : std::nullopt;
    if (!crc || !file->resize(length) || !file->seek(length)) {
        m_error = file->errorString();
        return false;
    }
    m_device = std::move(file);
    m_length = length;
    m_crc = *crc;
    return true;
}

bool CsvFile::sync()
{
    auto *file = qobject_cast<QFileDevice *>(m_device.get());
    // A device that is no file, such as a buffer, has nothing to sync and counts as success.
    if (!file || !file->isOpen())
        return true;
    if (::fdatasync(file->handle()) == 0)
        return true;
    m_error = QString::fromLocal8Bit(strerror(errno));
    return false;
}

void CsvFile::attach(std::unique_ptr<QIODevice> device)
{
    m_device = std::move(device);
    m_length = m_device && m_device->isOpen() ? m_device->pos() : 0;
}

bool CsvFile::isOpen() const
{
    return m_device && m_device->isOpen();
}

void CsvFile::close()
{
    if (m_device)
        m_device->close();
    m_device.reset();
    m_length = 0;
    m_crc = 0;
}

bool CsvFile::writeLine(const QStringList &fields)
{
    return writeBytes(lineBytes(fields));
}

bool CsvFile::writeBytes(const QByteArray &bytes)
{
    if (!isOpen()) {
        m_error = QStringLiteral("The file is not open");
        return false;
    }
    // A short write counts as failure. Length and CRC then still describe the last whole line,
    // which is where the file is cut.
    if (m_device->write(bytes) == bytes.size()) {
        m_length += bytes.size();
        m_crc = crc32(bytes, m_crc);
        return true;
    }
    m_error = m_device->errorString();
    // Part of the line may be on disk; without it the file ends in whole rows.
    if (auto *file = qobject_cast<QFileDevice *>(m_device.get()))
        file->resize(m_length);
    return false;
}

QString siblingPath(const QString &outputPath, const QString &suffix)
{
    // Only a final ".csv", in either case, is replaced; any other name is kept whole and the
    // suffix put behind it.
    QString base = outputPath;
    if (base.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        base.chop(4);
    return base + suffix;
}

bool sameExistingFile(const QString &a, const QString &b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    // canonicalFilePath() is empty for a missing file, so without the exists() checks two missing
    // files would compare as the same.
    return first.exists() && second.exists() && first.canonicalFilePath() == second.canonicalFilePath();
}

bool fileStartsWith(const QString &path, qint64 length, quint32 crc)
{
    QFile file(path);
    // A file shorter than length gives no CRC, which equals no value of crc, not even 0.
    return file.open(QIODevice::ReadOnly) && crcOfStart(file, length) == crc;
}

QString csvQuoted(const QString &value)
{
    QString quoted = value;
    // Inner quotes are doubled before the outer ones are added: a"b becomes "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QByteArray CsvFile::lineBytes(const QStringList &fields)
{
    return toAnsi(formatLine(fields)) + QByteArrayLiteral("\r\n");
}

QString CsvFile::formatLine(const QStringList &fields)
{
    QString line;
    for (qsizetype k = 0; k < fields.size(); ++k) {
        if (k > 0)
            line += u',';
        line += csvQuoted(fields[k]);
    }
    return line;
}
