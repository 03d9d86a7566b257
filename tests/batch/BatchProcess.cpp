/*
 * Runs the real program as a child process against a local site server that one suite shares. For
 * each test, SetUp makes a fresh folder tree, copies the program into it and builds the
 * environment that start() hands to the child, so a test can still alter that environment before
 * it starts a run. run() joins start(), the wait and outcomeOf(); a test that must act during the
 * run calls start() and outcomeOf() itself. The remaining helpers read back the lists a run left.
 */
#include "BatchProcess.h"

#include <QDate>
#include <QDir>
#include <QFile>

SiteServer *BatchProcess::site = nullptr;

void BatchProcess::SetUpTestSuite()
{
    site = new SiteServer();
    ASSERT_TRUE(site->start());
}

void BatchProcess::TearDownTestSuite()
{
    site->stop();
    delete site;
    site = nullptr;
}

void BatchProcess::SetUp()
{
    ASSERT_TRUE(folder.isValid());
    QDir root(folder.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("app/db")) && root.mkpath(QStringLiteral("runtime"))
                && root.mkpath(QStringLiteral("home")));
    // The XDG base directory specification wants a runtime folder that its owner alone can enter,
    // mode 0700.
    QFile::setPermissions(path(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    program = path(QStringLiteral("app/permore"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(PERMORE_PROGRAM), program));
    // The server outlives each test, so a fault or delay set by the one before would carry over.
    site->clearFaults();
    site->setPageDelayMs(0);

    environment = QProcessEnvironment::systemEnvironment();
    // As a timer starts it: no display, no platform chosen, no session bus.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("PERMORE_SITE_BASE_ADDRESS"), site->baseAddress());
    environment.insert(QStringLiteral("PERMORE_SITE_LAYOUT"), QStringLiteral("design"));
    environment.insert(QStringLiteral("PERMORE_PAUSE_MS"), QStringLiteral("0"));
    environment.insert(QStringLiteral("PERMORE_BUSY_WAITS"), QStringLiteral("1"));
    environment.insert(QStringLiteral("PERMORE_PAGE_TIMEOUT_MS"), QStringLiteral("5000"));
    // The monthly runs' day, whatever the machine's date: the night of the
    // 5th, after a machine that was off over the 2nd.
    environment.insert(QStringLiteral("PERMORE_TODAY"), Today.toString(Qt::ISODate));
}

void BatchProcess::start(QProcess &process, const QStringList &arguments)
{
    process.setProcessEnvironment(environment);
    process.setProgram(program);
    process.setArguments(QStringList{QStringLiteral("--batch")} + arguments);
    process.start();
    // ASSERT_TRUE leaves the function with a bare return, which is why this one returns void and
    // fills the caller's process.
    ASSERT_TRUE(process.waitForStarted());
}

BatchProcess::Outcome BatchProcess::outcomeOf(QProcess &process)
{
    Outcome outcome;
    outcome.exitCode = process.exitCode();
    outcome.status = process.exitStatus();
    outcome.out = QString::fromUtf8(process.readAllStandardOutput());
    outcome.err = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

BatchProcess::Outcome BatchProcess::run(const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    start(process, arguments);
    // A run that overstays is killed and waited for, so its exit state and output so far can still
    // be collected; the failure is recorded without ending the test.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "the run did not end in time";
    }
    return outcomeOf(process);
}

QByteArray BatchProcess::bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int BatchProcess::rowsIn(const QString &path)
{
    // The header's line end is taken off: six line ends are five rows. A row still being written
    // has none and is not counted, and a missing file gives 0, not -1.
    return qMax(0, int(bytesOf(path).count('\n')) - 1);
}

QString BatchProcess::monthFile(const QString &monthlyFolder, int monthsFromNow) const
{
    // With Today in March 2027, 0 gives 2027-03 and -3 gives 2026-12.
    const QDate month = Today.addMonths(monthsFromNow);
    return monthlyFolder + QStringLiteral("/宅建業者一覧_%1.csv").arg(month.toString(QStringLiteral("yyyy-MM")));
}
