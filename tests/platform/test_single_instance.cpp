#include "platform/SingleInstance.h"
#include "support/EnvironmentGuard.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The lock is the user's own: without a runtime folder of theirs it stands in
// their data folder, never in a folder every user shares.
TEST(SingleInstance, TheLockNeverStandsInASharedFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QCoreApplication::setApplicationName(QStringLiteral("permore"));
    const QString home = root.path() + QStringLiteral("/home");
    const EnvironmentGuard homeGuard("HOME", QFile::encodeName(home));
    const EnvironmentGuard dataHome("XDG_DATA_HOME");

    struct Case
    {
        const char *name;
        QString runtime; // XDG_RUNTIME_DIR; empty: unset
        QString lockFolder;
    };
    const QString own = root.path() + QStringLiteral("/runtime");
    ASSERT_TRUE(QDir().mkpath(own));
    QFile(own).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A runtime folder someone else owns is refused by the toolkit.
    const QString foreign = root.path() + QStringLiteral("/foreign");
    ASSERT_TRUE(QDir().mkpath(foreign));
    const bool canChown = ::geteuid() == 0 && ::chown(QFile::encodeName(foreign).constData(), 65534, 65534) == 0;
    const QString dataFolder = home + QStringLiteral("/.local/share/permore");
    const Case cases[] = {
        {"TheUsersRuntimeFolder", own, own},
        {"NoRuntimeFolder", QString(), dataFolder},
        {"ARuntimeFolderOfAnotherUser", foreign, dataFolder},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.runtime == foreign && !canChown)
            continue; // only root can give a folder to another user
        EnvironmentGuard runtime("XDG_RUNTIME_DIR");
        if (!c.runtime.isEmpty())
            runtime.set(QFile::encodeName(c.runtime));
        const QString lock = SingleInstance::lockPath();
        EXPECT_EQ(lock, c.lockFolder + QStringLiteral("/Zizoro_Search"));
        SingleInstance instance;
        EXPECT_TRUE(instance.claim());
    }
}

} // namespace
