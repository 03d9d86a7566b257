#pragma once

#include <QString>
#include <QVector>

#include <optional>

// What the settings file "db//prm.ini" keeps: the search conditions in the
// section "Config", the refresh from an earlier run's file in "Update" and the
// choices of the output in "Output".
struct SettingsValues
{
    // [Config]
    bool countTicked = false; // "ChkCount"
    QString count;            // "Count"
    QString name;             // "Name"
    QString licenseNo1;       // "LicneseNo1"
    QString licenseNo2;       // "LicneseNo2"
    int license = 0;          // "License", -1 when no item is selected
    int sort = 0;             // "Sort"
    bool nameKana = false;    // "NameCheck"
    QString area;             // "Area": one "1" or "0" per prefecture row

    // [Update]
    bool refresh = false;  // "Enabled"
    QString previousPath;  // "Previous": the earlier run's file
    bool fetchAll = false; // "FetchAll"

    // [Output]
    bool gaijiToCharacters = true; // "Gaiji"
    bool extraColumns = false;     // "ExtraColumns"
    bool workbook = false;         // "Workbook": an Excel workbook beside the list

    // [Monthly]: the folder of the monthly lists of a batch run. The window
    // writes it on its own (saveMonthlyFolder), never with the rest.
    QString monthlyFolder; // "Folder"
};

// The settings file in the data folder: "db//prm.ini" within it.
QString settingsPath(const QString &dataFolder);

// Reads the file; keys that are missing, or not integers where an integer
// is expected, read as their defaults. No value when there is no file.
std::optional<SettingsValues> loadSettingsFile(const QString &path);

// Writes the values into the file, text values trimmed, keeping every other
// key and section that is already there. Writes nothing when the folder does
// not exist. False when nothing was written.
bool saveSettingsFile(const QString &path, const SettingsValues &values);

// Writes the monthly folder alone, keeping every other key, under the same
// conditions as saveSettingsFile.
bool saveMonthlyFolder(const QString &path, const QString &folder);

// The "Area" value of the given row ticks, and the rows it ticks: row i is
// ticked when character i+1 exists and is "1".
QString areaText(const QVector<bool> &ticked);
QVector<bool> areaTicks(const QString &area, int rowCount);
