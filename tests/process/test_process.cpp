/*
 * Runs the built program as real child processes and watches it from outside, through its locks,
 * exit codes and settings file. Each test starts copies from one temporary folder, so that they
 * compete for the same window lock. Seeing that lock in /proc/locks is the sign that a copy has
 * come up, and only then is it told to end. SIGTERM plays the end of a session, and SIGKILL a
 * crash.
 */
#include "platform/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

namespace {

// A copy of the program in a folder of its own with a "db" beside it, so that
// its settings file is the test's.
class ProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QDir root(folder.path());
        ASSERT_TRUE(root.mkpath(QStringLiteral("app/db")) && root.mkpath(QStringLiteral("runtime"))
                    && root.mkpath(QStringLiteral("home")));
        // The runtime folder must be private, or it is not used.
        QFile::setPermissions(folder.path() + QStringLiteral("/runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        program = folder.path() + QStringLiteral("/app/permore");
        // QFile::copy() carries the permissions over, so the copy can be executed.
        ASSERT_TRUE(QFile::copy(QStringLiteral(PERMORE_PROGRAM), program));

        // The rest of the environment is passed on; only the folders and the site's address are
        // replaced, the latter by one on this machine.
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path() + QStringLiteral("/runtime"));
        environment.insert(QStringLiteral("HOME"), folder.path() + QStringLiteral("/home"));
        environment.insert(QStringLiteral("PERMORE_SITE_BASE_ADDRESS"), QStringLiteral("http://127.0.0.1:9"));
    }

    void start(QProcess &process)
    {
        process.setProcessEnvironment(environment);
        process.setProgram(program);
        process.start();
        ASSERT_TRUE(process.waitForStarted());
    }

    // True once the process holds the window lock (seen in /proc/locks).
    bool holdsInstanceLock(const QProcess &process) const
    {
        struct stat info = {};
        const QByteArray lockPath = QFile::encodeName(folder.path() + QStringLiteral("/app/db/Zizoro_Window"));
        // The lock file may not exist yet while the program is starting, which simply means "not
        // held".
        if (::stat(lockPath.constData(), &info) != 0)
            return false;
        QFile locks(QStringLiteral("/proc/locks"));
        if (!locks.open(QIODevice::ReadOnly))
            return false;
        // The kernel lists the owner as a number between spaces and the file as major:minor:inode.
        // The separators are part of the search, so that process 123 does not match 1234.
        const QByteArray inode = ':' + QByteArray::number(qulonglong(info.st_ino)) + ' ';
        const QByteArray pid = ' ' + QByteArray::number(process.processId()) + ' ';
        for (const QByteArray &line : locks.readAll().split('\n')) {
            if (line.contains("FLOCK") && line.contains(pid) && (line + ' ').contains(inode))
                return true;
        }
        return false;
    }

    // Asks again every 20 ms, as the kernel gives no notice of a new lock, and returns false when
    // the time is up.
    bool waitForLock(const QProcess &process, int timeoutMs = 20000) const
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            if (holdsInstanceLock(process))
                return true;
            QThread::msleep(20);
        }
        return false;
    }

    QTemporaryDir folder;
    QString program;
    QProcessEnvironment environment;
};

TEST_F(ProcessTest, SecondCopyEndsWithOneAndClosingTheIdleWindowSavesTheSettings)
{
    QProcess first;
    start(first);
    ASSERT_TRUE(waitForLock(first));
    EXPECT_TRUE(SingleInstance::holders(folder.path() + QStringLiteral("/app")).isEmpty())
        << "an idle window holds no data lock";

    // The second copy says that another runs, in a box that waits for the
    // user; the session ending closes it.
    QProcess second;
    start(second);
    EXPECT_FALSE(second.waitForFinished(3000)) << "the box is up";
    EXPECT_FALSE(holdsInstanceLock(second));
    ::kill(pid_t(second.processId()), SIGTERM);
    ASSERT_TRUE(second.waitForFinished(20000));
    // A process that dies of an unhandled signal is reported as CrashExit, so this shows that the
    // program dealt with SIGTERM itself.
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_EQ(first.state(), QProcess::Running) << "the running copy is not touched";

    // The session ending closes the window like the close box.
    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(20000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);

    QFile settings(folder.path() + QStringLiteral("/app/db/prm.ini"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray text = settings.readAll();
    EXPECT_TRUE(text.startsWith("[Config]\r\nChkCount=0\r\n")) << text.toStdString();
    // The line end right after the zeros makes this exactly 47 digits, no more.
    EXPECT_TRUE(text.contains("Area=" + QByteArray(47, '0') + "\r\n"));

    // The lock went with the process: a new copy starts.
    QProcess third;
    start(third);
    EXPECT_TRUE(waitForLock(third));
    ::kill(pid_t(third.processId()), SIGTERM);
    ASSERT_TRUE(third.waitForFinished(20000));
    EXPECT_EQ(third.exitCode(), 0);
}

TEST_F(ProcessTest, LockIsReleasedWhenTheProcessDies)
{
    QProcess first;
    start(first);
    ASSERT_TRUE(waitForLock(first));
    // SIGKILL leaves the program no chance to clean up. The kernel drops an flock lock once its
    // holder is gone, so a lock file left behind must not keep the next copy out.
    first.kill();
    // Without this wait the second copy could start while the first still holds the lock.
    first.waitForFinished(20000);

    QProcess second;
    start(second);
    EXPECT_TRUE(waitForLock(second));
    ::kill(pid_t(second.processId()), SIGTERM);
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
}

} // namespace
