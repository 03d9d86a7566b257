#pragma once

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

    // Creates or truncates the file at path. False when it cannot be created.
    bool open(const QString &path);
    // Writes to a device the caller supplies (tests hand in buffers or
    // devices that fail).
    void attach(std::unique_ptr<QIODevice> device);
    bool isOpen() const;
    void close();

    // Writes one line. The outcome of the write is not reported.
    void writeLine(const QStringList &fields);

    // The line as it goes to disk, without the line end.
    static QString formatLine(const QStringList &fields);

private:
    std::unique_ptr<QIODevice> m_device;
};

// The 19 column names of the header line.
QStringList csvHeader();
