#pragma once

#include "SiteServer.h"

#include <QDate>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The program as a batch run in a child process, without a display: a copy
// in a folder of its own with a "db" beside it, its home and runtime folders
// in the test's temporary folder, pointed at the test's copy of the site.
class BatchProcess : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    struct Outcome
    {
        int exitCode = -1;
        QProcess::ExitStatus status = QProcess::CrashExit;
        QString out;
        QString err;
    };

    // Runs the program to its end with these arguments.
    Outcome run(const QStringList &arguments, int timeoutMs = 240000);
    void start(QProcess &process, const QStringList &arguments);
    static Outcome outcomeOf(QProcess &process);

    QString path(const QString &name) const { return folder.path() + QLatin1Char('/') + name; }
    static QByteArray bytesOf(const QString &path);
    static int rowsIn(const QString &path);
    // The list of a month in the monthly folder, counted from Today's.
    QString monthFile(const QString &monthlyFolder, int monthsFromNow) const;
    // The date the program runs on (PERMORE_TODAY).
    static inline const QDate Today = QDate(2027, 3, 5);

    static SiteServer *site;
    QTemporaryDir folder;
    QString program;
    QProcessEnvironment environment;
};
