/*
 * Picks the program's own folder where a writable db already lies beside it, else the user's,
 * whose db it makes.
 */
#include "platform/DataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtGlobal>

QString dataFolder(const QString &executableFolder)
{
    const QFileInfo besideProgram(executableFolder + QStringLiteral("/db"));
    if (besideProgram.isDir() && besideProgram.isWritable())
        return executableFolder;

    // A db that is already there counts as success for mkpath; the path is returned either way.
    const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Saving the settings reports nothing when it fails, so say it here.
    if (!QDir().mkpath(userFolder + QStringLiteral("/db")))
        qWarning("permore: cannot create the data folder %s/db", qPrintable(QDir::toNativeSeparators(userFolder)));
    return userFolder;
}
