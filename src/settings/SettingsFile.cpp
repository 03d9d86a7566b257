#include "settings/SettingsFile.h"

#include "platform/AnsiCodePage.h"
#include "platform/Trimmed.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Byte mode only: values stay CP932 as they stand in the file and are
// converted here, so the library needs no Unicode converter of its own.
// The packaged header keeps its template bodies behind SI_IMPLEMENTATION;
// this is the one place that instantiates them.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <string>

namespace {

const char *const kSection = "Config";

QString readString(const CSimpleIniA &ini, const char *key)
{
    const char *value = ini.GetValue(kSection, key, nullptr);
    return value ? fromAnsi(QByteArray(value)) : QString();
}

int readInteger(const CSimpleIniA &ini, const char *key, int defaultValue)
{
    bool ok = false;
    const int value = readString(ini, key).toInt(&ok, 10);
    return ok ? value : defaultValue;
}

void writeString(CSimpleIniA &ini, const char *key, const QString &value)
{
    ini.SetValue(kSection, key, toAnsi(value).constData());
}

void writeInteger(CSimpleIniA &ini, const char *key, int value)
{
    ini.SetValue(kSection, key, QByteArray::number(value).constData());
}

// Loads what the file holds so that keys and sections written by hand
// survive the save.
void loadExisting(CSimpleIniA &ini, const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    ini.LoadData(bytes.constData(), size_t(bytes.size()));
}

// INI files on the desktop the settings travel with end their lines in CR LF.
QByteArray withCrLf(const std::string &text)
{
    QByteArray bytes = QByteArray::fromStdString(text);
    bytes.replace("\r\n", "\n");
    bytes.replace("\n", "\r\n");
    return bytes;
}

} // namespace

QString settingsPath(const QString &dataFolder)
{
    QString folder = dataFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("db//prm.ini");
}

std::optional<SettingsValues> loadSettingsFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;

    CSimpleIniA ini(false, false, false);
    loadExisting(ini, path);

    SettingsValues values;
    values.name = readString(ini, "Name");
    values.licenseNo1 = readString(ini, "LicneseNo1");
    values.licenseNo2 = readString(ini, "LicneseNo2");
    values.license = readInteger(ini, "License", 0);
    values.sort = readInteger(ini, "Sort", 0);
    values.nameKana = readInteger(ini, "NameCheck", 0) != 0;
    values.countTicked = readInteger(ini, "ChkCount", 0) != 0;
    values.count = readString(ini, "Count");
    values.area = readString(ini, "Area");
    return values;
}

bool saveSettingsFile(const QString &path, const SettingsValues &values)
{
    // The program never creates "db": without it the settings are not kept.
    if (!QFileInfo(path).absoluteDir().exists())
        return false;

    CSimpleIniA ini(false, false, false);
    ini.SetSpaces(false);
    loadExisting(ini, path);

    writeInteger(ini, "ChkCount", values.countTicked ? 1 : 0);
    writeString(ini, "Count", trimmed(values.count));
    writeString(ini, "Name", trimmed(values.name));
    writeString(ini, "LicneseNo1", trimmed(values.licenseNo1));
    writeString(ini, "LicneseNo2", trimmed(values.licenseNo2));
    writeInteger(ini, "License", values.license);
    writeInteger(ini, "Sort", values.sort);
    writeInteger(ini, "NameCheck", values.nameKana ? 1 : 0);
    writeString(ini, "Area", values.area);

    std::string text;
    if (ini.Save(text) < 0)
        return false;
    const QByteArray bytes = withCrLf(text);

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size() && file.flush();
}

QString areaText(const QVector<bool> &ticked)
{
    QString text;
    text.reserve(ticked.size());
    for (bool rowTicked : ticked)
        text += rowTicked ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

QVector<bool> areaTicks(const QString &area, int rowCount)
{
    QVector<bool> ticked(rowCount, false);
    for (int row = 0; row < rowCount && row < area.size(); ++row)
        ticked[row] = area.at(row) == QLatin1Char('1');
    return ticked;
}
