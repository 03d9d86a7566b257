#include "platform/SingleInstance.h"
#include "support/EnvironmentGuard.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The lock stands beside the place of a run, in the db folder it protects,
// whatever the environment names as the user's runtime folder: a window
// started in the desktop session and a run started by cron or su without one
// take the same lock.
TEST(SingleInstance, OneLockForADataFolderWhateverTheEnvironment)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString data = root.path() + QStringLiteral("/app");
    const QString other = root.path() + QStringLiteral("/other");
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/db")));
    ASSERT_TRUE(QDir().mkpath(other + QStringLiteral("/db")));
    const QString runtime = root.path() + QStringLiteral("/runtime");
    ASSERT_TRUE(QDir().mkpath(runtime));

    EXPECT_EQ(SingleInstance::lockPath(data), data + QStringLiteral("/db/Zizoro_Search"));
    SingleInstance window(data);
    {
        const EnvironmentGuard session("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        ASSERT_TRUE(window.claim());
    }
    {
        const EnvironmentGuard none("XDG_RUNTIME_DIR");
        SingleInstance batch(data);
        EXPECT_FALSE(batch.claim()) << "a run without a runtime folder while the window runs";
        SingleInstance elsewhere(other);
        EXPECT_TRUE(elsewhere.claim()) << "another data folder has a place of its own";
    }
    window.release();
    SingleInstance after(data);
    EXPECT_TRUE(after.claim());

    // Without a db folder there is nothing of the folder's to protect, and
    // no copy is told that another runs.
    SingleInstance withoutDb(root.path() + QStringLiteral("/nowhere"));
    EXPECT_TRUE(withoutDb.claim());
    EXPECT_TRUE(withoutDb.lockUnavailable());
}

// The data lock and the window lock are apart: a window open keeps no run
// out. Who holds a lock is told without taking it.
TEST(SingleInstance, TheWindowLockAndTheDataLockAreApartAndTheirHolderIsNamed)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString data = root.path();
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/db")));
    EXPECT_EQ(SingleInstance::lockPath(data, SingleInstance::Lock::Window), data + QStringLiteral("/db/Zizoro_Window"));

    SingleInstance window(data, SingleInstance::Lock::Window);
    ASSERT_TRUE(window.claim());
    SingleInstance secondWindow(data, SingleInstance::Lock::Window);
    EXPECT_FALSE(secondWindow.claim());
    EXPECT_TRUE(SingleInstance::holders(data).isEmpty());
    EXPECT_FALSE(SingleInstance::heldByAnyone(data));

    SingleInstance run(data, SingleInstance::Lock::Data);
    ASSERT_TRUE(run.claim()) << "beside an open window";
    EXPECT_EQ(SingleInstance::holders(data), QList<qint64>{QCoreApplication::applicationPid()});
    EXPECT_TRUE(SingleInstance::heldByAnyone(data));
    SingleInstance secondRun(data, SingleInstance::Lock::Data);
    EXPECT_FALSE(secondRun.claim(120)) << "after its short wait";
    run.release();
    EXPECT_TRUE(SingleInstance::holders(data).isEmpty());
    EXPECT_TRUE(secondRun.claim());
}

} // namespace
