#include "extract/CsvFile.h"

#include "platform/AnsiCodePage.h"

#include <QFile>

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
    if (file->size() < length || !file->resize(length) || !file->seek(length)) {
        m_error = file->errorString();
        return false;
    }
    m_device = std::move(file);
    m_length = length;
    return true;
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
}

bool CsvFile::writeLine(const QStringList &fields)
{
    if (!isOpen()) {
        m_error = QStringLiteral("The file is not open");
        return false;
    }
    QByteArray bytes = toAnsi(formatLine(fields));
    bytes.append("\r\n", 2);
    if (m_device->write(bytes) == bytes.size()) {
        m_length += bytes.size();
        return true;
    }
    m_error = m_device->errorString();
    // Part of the line may be on disk; without it the file ends in whole rows.
    if (auto *file = qobject_cast<QFileDevice *>(m_device.get()))
        file->resize(m_length);
    return false;
}

QString csvQuoted(const QString &value)
{
    QString quoted = value;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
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

