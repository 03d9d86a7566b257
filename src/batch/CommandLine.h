#pragma once

#include <QString>
#include <QStringList>

// What a batch run was asked for on the command line, before any file is
// looked at.
struct BatchOptions
{
    QStringList prefectures; // as given to --prefectures, one item each
    QString outputPath;      // --output
    QString previousPath;    // --previous
    bool fetchAll = false;   // --fetch-all
    bool resume = false;     // --resume
    bool startNew = false;   // --new
    bool monthly = false;    // --monthly
    QString monthlyFolder;   // the positional FOLDER of --monthly
    // --extra-columns
    bool extraColumns = false;
    // --xlsx
    bool workbook = false;
};

// The command line read: what the process is to do.
struct CommandLine
{
    enum class Mode {
        Window,    // no arguments
        Batch,     // --batch
        CheckSite, // --check-site [PREFECTURE]
        Help,
        Version,
        Invalid, // error names the argument and the reason
    };
    Mode mode = Mode::Window;
    BatchOptions batch;
    QString checkPrefecture; // the PREFECTURE of --check-site; empty: 東京都
    QString error;
};

// arguments: the program's arguments, the program's name first.
CommandLine parseCommandLine(const QStringList &arguments);

// The text of --help, in Japanese and English, the exit codes included.
QString helpText();
// "permore <version>".
QString versionText();
