#include "settings/SettingsFile.h"

#include "platform/AnsiCodePage.h"
#include "platform/Trimmed.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// Byte mode only: values stay CP932 as they stand in the file and are
// converted here, so the library needs no Unicode converter of its own.
// The packaged header keeps its template bodies behind SI_IMPLEMENTATION;
// this is the one place that instantiates them.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <string>

namespace {

const char *const kConfig = "Config";
const char *const kUpdate = "Update";
const char *const kOutput = "Output";
const char *const kMonthly = "Monthly";

QString readString(const CSimpleIniA &ini, const char *section, const char *key)
{
    const char *value = ini.GetValue(section, key, nullptr);
    return value ? fromAnsi(QByteArray(value)) : QString();
}

int readInteger(const CSimpleIniA &ini, const char *section, const char *key, int defaultValue)
{
    bool ok = false;
    const int value = readString(ini, section, key).toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool readBool(const CSimpleIniA &ini, const char *section, const char *key, bool defaultValue)
{
    return readInteger(ini, section, key, defaultValue ? 1 : 0) != 0;
}

void writeString(CSimpleIniA &ini, const char *section, const char *key, const QString &value)
{
    ini.SetValue(section, key, toAnsi(value).constData());
}

// A path is written in CP932 like every value. One that CP932 cannot hold
// exactly (「〜」, accented letters) is kept beside it as percent-encoded
// UTF-8 under "<key>Utf8", so that it reads back exactly and the file stays
// readable as before.
QByteArray exactKey(const char *key)
{
    return QByteArray(key) + "Utf8";
}

void writePath(CSimpleIniA &ini, const char *section, const char *key, const QString &path)
{
    writeString(ini, section, key, path);
    if (fromAnsi(toAnsi(path)) == path)
        ini.Delete(section, exactKey(key).constData());
    else
        ini.SetValue(section, exactKey(key).constData(), path.toUtf8().toPercentEncoding().constData());
}

// The exact path, unless the CP932 value was changed by hand since: then it.
QString readPath(const CSimpleIniA &ini, const char *section, const char *key)
{
    const QString written = readString(ini, section, key);
    const char *exact = ini.GetValue(section, exactKey(key).constData(), nullptr);
    if (!exact)
        return written;
    const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(QByteArray(exact)));
    return fromAnsi(toAnsi(path)) == written ? path : written;
}

void writeInteger(CSimpleIniA &ini, const char *section, const char *key, int value)
{
    ini.SetValue(section, key, QByteArray::number(value).constData());
}

void writeBool(CSimpleIniA &ini, const char *section, const char *key, bool value)
{
    writeInteger(ini, section, key, value ? 1 : 0);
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
    values.name = readString(ini, kConfig, "Name");
    values.licenseNo1 = readString(ini, kConfig, "LicneseNo1");
    values.licenseNo2 = readString(ini, kConfig, "LicneseNo2");
    values.license = readInteger(ini, kConfig, "License", 0);
    values.sort = readInteger(ini, kConfig, "Sort", 0);
    values.nameKana = readBool(ini, kConfig, "NameCheck", false);
    values.countTicked = readBool(ini, kConfig, "ChkCount", false);
    values.count = readString(ini, kConfig, "Count");
    values.area = readString(ini, kConfig, "Area");

    values.refresh = readBool(ini, kUpdate, "Enabled", false);
    values.previousPath = readPath(ini, kUpdate, "Previous");
    values.fetchAll = readBool(ini, kUpdate, "FetchAll", false);
    values.gaijiToCharacters = readBool(ini, kOutput, "Gaiji", true);
    values.extraColumns = readBool(ini, kOutput, "ExtraColumns", false);
    values.workbook = readBool(ini, kOutput, "Workbook", false);
    values.monthlyFolder = readPath(ini, kMonthly, "Folder");
    return values;
}

namespace {

// Loads the file, lets write change its keys and writes it back whole.
template <typename Write>
bool rewriteSettingsFile(const QString &path, const Write &write)
{
    // The program never creates "db": without it the settings are not kept.
    if (!QFileInfo(path).absoluteDir().exists())
        return false;

    CSimpleIniA ini(false, false, false);
    ini.SetSpaces(false);
    loadExisting(ini, path);
    write(ini);

    std::string text;
    if (ini.Save(text) < 0)
        return false;
    const QByteArray bytes = withCrLf(text);

    // Whole under a temporary name, then renamed: a run of another process
    // may read the file while the window writes it.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

bool saveSettingsFile(const QString &path, const SettingsValues &values)
{
    return rewriteSettingsFile(path, [&values](CSimpleIniA &ini) {
        writeBool(ini, kConfig, "ChkCount", values.countTicked);
        writeString(ini, kConfig, "Count", trimmed(values.count));
        writeString(ini, kConfig, "Name", trimmed(values.name));
        writeString(ini, kConfig, "LicneseNo1", trimmed(values.licenseNo1));
        writeString(ini, kConfig, "LicneseNo2", trimmed(values.licenseNo2));
        writeInteger(ini, kConfig, "License", values.license);
        writeInteger(ini, kConfig, "Sort", values.sort);
        writeBool(ini, kConfig, "NameCheck", values.nameKana);
        writeString(ini, kConfig, "Area", values.area);

        writeBool(ini, kUpdate, "Enabled", values.refresh);
        writePath(ini, kUpdate, "Previous", values.previousPath);
        writeBool(ini, kUpdate, "FetchAll", values.fetchAll);
        writeBool(ini, kOutput, "Gaiji", values.gaijiToCharacters);
        writeBool(ini, kOutput, "ExtraColumns", values.extraColumns);
        writeBool(ini, kOutput, "Workbook", values.workbook);
    });
}

bool saveMonthlyFolder(const QString &path, const QString &folder)
{
    return rewriteSettingsFile(path, [&folder](CSimpleIniA &ini) { writePath(ini, kMonthly, "Folder", folder); });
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
