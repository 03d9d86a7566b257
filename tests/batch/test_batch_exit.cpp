// Each exit code of a batch run from the case that gives it, and the
// command lines refused before anything is written.

#include "BatchProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using ExitCodes = BatchProcess;

// Each case runs the program once: clear what the last case left, set up the obstacle, start,
// perhaps signal, wait, undo the obstacle, then check the exit code, the message and the files.
// The cases share one output path and one program folder, so the clearing and undoing keep them
// independent.
TEST_F(ExitCodes, EachCodeFromTheCaseThatGivesIt)
{
    const QString output = path(QStringLiteral("out.csv"));
    const QStringList aichi = {QStringLiteral("--prefectures"), QStringLiteral("愛知県"), QStringLiteral("--output"),
                               output};
    // What the test does to the run besides its arguments. The signals are sent once it is under
    // way; everything else is in place before it starts.
    enum class Then {
        Nothing,
        HoldTheLock,
        SiteAway,
        SignalAfterRows,
        TwoSignalsAfterRows,
        OverviewsChanged,
        WorkbookBlocked
    };
    const struct Case
    {
        const char *name;
        QStringList arguments;
        Then then;
        int exitCode;
        const char *said; // on standard error, or on standard output for 0
    } cases[] = {
        {"CompletedWithoutHits",
         {QStringLiteral("--prefectures"), QStringLiteral("41"), QStringLiteral("--output"), output},
         Then::Nothing,
         0,
         "書き込んだ行: 0件"},
        {"UsageError", {QStringLiteral("--prefecture"), QStringLiteral("13")}, Then::Nothing, 2, "--prefecture"},
        {"AnotherCopyRuns", aichi, Then::HoldTheLock, 3, "既に実行中"},
        // A window left open holds the lock all night: a month already done
        // is still done.
        {"AnotherCopyRunsAfterTheMonthIsDone",
         {QStringLiteral("--monthly"), path(QStringLiteral("monthly"))},
         Then::HoldTheLock,
         0,
         "今月の一覧は作成済みです"},
        {"SiteUnreachable", aichi, Then::SiteAway, 4, "サイトへのアクセスができませんでした"},
        {"StoppedBySignal", aichi, Then::SignalAfterRows, 5, "取得を中断しました"},
        {"SecondSignalEndsAtOnce", aichi, Then::TwoSignalsAfterRows, 5, ""},
        {"SiteChanged", aichi, Then::OverviewsChanged, 6, "知らない形"},
        {"CompletedWithAWorkbook", aichi + QStringList{QStringLiteral("--xlsx")}, Then::Nothing, 0, "Excel ブック: "},
        // A folder holds the workbook's name: the list is complete all the
        // same, and no partial workbook is left.
        {"WorkbookNotWritten", aichi + QStringList{QStringLiteral("--xlsx")}, Then::WorkbookBlocked, 3,
         "Excel ブックを保存できませんでした。一覧（CSV）はすべて保存してあります。"},
    };
    // This month's list, finished.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("monthly"))));
    // An empty file under this month's name, 2027-03, is enough for the case that expects the
    // month to be done already.
    QFile finished(monthFile(path(QStringLiteral("monthly")), 0));
    ASSERT_TRUE(finished.open(QIODevice::WriteOnly));
    finished.close();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A list left by the last case would be refused as an existing output, and a kept place
        // left over would spoil the check on resume.json below.
        QFile::remove(output);
        QFile::remove(path(QStringLiteral("app/db/resume.json")));
        // One case changes the site's address; the copy puts it back for the next.
        const QProcessEnvironment saved = environment;
        int lock = -1;
        if (c.then == Then::HoldTheLock) {
            // The test holds the lock itself, in place of another copy. O_CLOEXEC keeps the
            // descriptor out of the child, which would otherwise inherit the very lock it is meant
            // to run into.
            lock = ::open(QFile::encodeName(path(QStringLiteral("app/db/Zizoro_Search"))).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            // LOCK_NB makes a lock that is already taken fail here at once instead of hanging the
            // test.
            ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
        }
        const QString workbook = path(QStringLiteral("out.xlsx"));
        // The case with a workbook leaves one at this path, and the directory made next for the
        // blocked case needs the name free.
        QFile::remove(workbook);
        if (c.then == Then::WorkbookBlocked)
            ASSERT_TRUE(QDir().mkdir(workbook));
        if (c.then == Then::OverviewsChanged)
            site->setFault({SitePage::Overview}, Fault::RowsOnOneLine);
        if (c.then == Then::SiteAway)
            environment.insert(QStringLiteral("PERMORE_SITE_BASE_ADDRESS"), QStringLiteral("http://127.0.0.1:9"));
        // The delay on each page stretches the run so that a signal arrives while rows are still
        // coming; the other cases set it back to 0.
        site->setPageDelayMs(c.then == Then::SignalAfterRows || c.then == Then::TwoSignalsAfterRows ? 20 : 0);

        QProcess process;
        start(process, c.arguments);
        if (c.then == Then::SignalAfterRows || c.then == Then::TwoSignalsAfterRows) {
            QElapsedTimer clock;
            clock.start();
            // The wait ends at five whole rows, when the process ends, or after two minutes. The
            // check after the loop tells these apart: too few rows fail the test before a signal
            // is sent.
            while (clock.elapsed() < 120000 && process.state() == QProcess::Running && rowsIn(output) < 5)
                QThread::msleep(10);
            ASSERT_GE(rowsIn(output), 5);
            ::kill(pid_t(process.processId()), SIGTERM);
            // A different signal from the first, because two pending signals of the same number
            // can merge into one.
            if (c.then == Then::TwoSignalsAfterRows)
                ::kill(pid_t(process.processId()), SIGINT);
        }
        ASSERT_TRUE(process.waitForFinished(240000));
        const Outcome outcome = outcomeOf(process);
        // The environment, the faults and the lock are put back before the checks, whose EXPECT
        // failures let the loop go on to the next case.
        environment = saved;
        site->clearFaults();
        if (lock >= 0)
            ::close(lock);

        // A process killed by a signal reports CrashExit, so the signal cases pass only if the
        // program catches the signal and exits by itself with 5.
        EXPECT_EQ(outcome.status, QProcess::NormalExit);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err.toStdString();
        // A completed run speaks on standard output, any other on standard error.
        EXPECT_TRUE((c.exitCode == 0 ? outcome.out : outcome.err).contains(QString::fromUtf8(c.said)))
            << outcome.out.toStdString() << outcome.err.toStdString();
        // A run cut short (4, 5 or 6) keeps its place for a later resume. One that completed or
        // was refused keeps none, nor does the blocked workbook's 3, where the list itself is
        // complete.
        const bool placeKept = c.exitCode == 4 || c.exitCode == 5 || c.exitCode == 6;
        EXPECT_EQ(QFileInfo::exists(path(QStringLiteral("app/db/resume.json"))), placeKept);
        if (placeKept) {
            EXPECT_TRUE(bytesOf(output).endsWith("\r\n")) << "whole rows only";
        }
        if (c.then == Then::WorkbookBlocked) {
            EXPECT_GT(rowsIn(output), 0) << "the list is complete";
            // The filter takes files only, so the blocking directory is not listed, while a
            // partial workbook with something added to its name would be.
            EXPECT_EQ(QDir(path(QString())).entryList({QStringLiteral("out.xlsx*")}, QDir::Files), QStringList());
            // QFile::remove does not delete a directory, so the clearing at the top of the loop
            // would leave this one standing.
            QDir().rmdir(workbook);
        }
        // A workbook exists only after a completed run that asked for it; isFile() would not count
        // a directory.
        EXPECT_EQ(QFileInfo(workbook).isFile(), c.exitCode == 0 && c.arguments.contains(QStringLiteral("--xlsx")));
    }
}

// One line on standard error naming the argument and the reason, and no file
// made: neither the output nor a kept place.
TEST_F(ExitCodes, BadArgumentsAreRefusedBeforeAnythingIsWritten)
{
    const QString output = path(QStringLiteral("out.csv"));
    // Readable and searchable but not writable, so a list cannot be created inside it.
    QString lockedFolder = path(QStringLiteral("locked"));
    QDir().mkpath(lockedFolder);
    QFile::setPermissions(lockedFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The superuser writes anywhere the system lets anyone.
    if (QFileInfo(lockedFolder).isWritable())
        lockedFolder = QStringLiteral("/proc/self");
    // Two cases aim at this file, one of them without its extension; its content is compared after
    // every case to show that it was not replaced.
    QFile existing(path(QStringLiteral("existing.csv")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("kept\r\n");
    existing.close();

    const QStringList tokyo = {QStringLiteral("--prefectures"), QStringLiteral("13")};
    // Code 2 goes with mistakes in the command line itself, 3 with files and folders that stand in
    // the way. The text in "named" must appear in the message: for "13,東京府" that is the unknown
    // name, and for "existing" the full path with .csv added.
    const struct Case
    {
        const char *name;
        QStringList arguments;
        int exitCode;
        QString named;
    } cases[] = {
        {"UnknownOption", tokyo + QStringList{QStringLiteral("--outptu"), output}, 2, QStringLiteral("--outptu")},
        {"UnknownPrefecture",
         {QStringLiteral("--prefectures"), QStringLiteral("13,東京府"), QStringLiteral("--output"), output},
         2,
         QStringLiteral("東京府")},
        {"PrefectureCodeOutOfRange",
         {QStringLiteral("--prefectures"), QStringLiteral("48"), QStringLiteral("--output"), output},
         2,
         QStringLiteral("48")},
        {"NoOutput", tokyo, 2, QStringLiteral("--output")},
        {"ResumeWithNew",
         tokyo + QStringList{QStringLiteral("--output"), output, QStringLiteral("--resume"), QStringLiteral("--new")},
         2, QStringLiteral("--resume")},
        {"ResumeWithoutAPlace", {QStringLiteral("--resume")}, 2, QStringLiteral("--resume")},
        {"MissingPreviousFile",
         tokyo
             + QStringList{QStringLiteral("--output"), output, QStringLiteral("--previous"),
                           path(QStringLiteral("april.csv"))},
         3, path(QStringLiteral("april.csv"))},
        {"UnwritableOutputFolder",
         tokyo + QStringList{QStringLiteral("--output"), lockedFolder + QStringLiteral("/x.csv")}, 3, lockedFolder},
        {"ExistingOutput", tokyo + QStringList{QStringLiteral("--output"), path(QStringLiteral("existing.csv"))}, 3,
         path(QStringLiteral("existing.csv"))},
        {"ExistingOutputWithoutItsExtension",
         tokyo + QStringList{QStringLiteral("--output"), path(QStringLiteral("existing"))}, 3,
         path(QStringLiteral("existing.csv"))},
    };
    // Nothing is cleared between these cases, since each must leave nothing behind; a file made by
    // one would fail its own checks.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = run(c.arguments, 30000);
        EXPECT_EQ(outcome.status, QProcess::NormalExit);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        // The piece after the final line end is empty and is skipped, so one message with its line
        // end counts as one line.
        const QStringList lines = outcome.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), 1) << outcome.err.toStdString();
        EXPECT_TRUE(outcome.err.contains(c.named)) << outcome.err.toStdString();
        EXPECT_TRUE(outcome.out.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(output));
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("app/db/resume.json"))));
        EXPECT_EQ(bytesOf(path(QStringLiteral("existing.csv"))), QByteArray("kept\r\n"));
    }
}

} // namespace
