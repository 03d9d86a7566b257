/*
 * Runs a Node script as a child process and hands back the JSON object it writes. The keys go to
 * it through a file in a temporary folder, the rest as arguments, and the result comes back
 * through a second file in that folder. The call blocks until the script has ended.
 */
#include "PeerWalk.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Where the walk and its node_modules live: the source tree the bench was
// built from.
const QString walkScript = QStringLiteral(PERMORE_PEER_WALK);

} // namespace

QJsonObject walkPeer(const QString &baseAddress, const QStringList &keys, int pauseMs, QString *error)
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    QTemporaryDir folder;
    if (node.isEmpty() || !QFile::exists(walkScript) || !folder.isValid()) {
        *error = QStringLiteral("no node or no %1").arg(walkScript);
        return {};
    }
    QFile keyFile(folder.filePath(QStringLiteral("keys")));
    if (!keyFile.open(QIODevice::WriteOnly) || keyFile.write(keys.join(QLatin1Char('\n')).toUtf8()) < 0) {
        *error = QStringLiteral("no list of keys for the peer");
        return {};
    }
    // Closing writes out what QFile still buffers; the script would otherwise read a short or
    // empty list.
    keyFile.close();
    const QString resultPath = folder.filePath(QStringLiteral("peer.json"));
    QProcess walk;
    walk.setProcessChannelMode(QProcess::ForwardedChannels);
    walk.start(node,
               {walkScript, QStringLiteral("--base"), baseAddress, QStringLiteral("--keys"), keyFile.fileName(),
                QStringLiteral("--pause-ms"), QString::number(pauseMs), QStringLiteral("--result"), resultPath});
    // -1 waits without a time limit: a walk lasts as long as its keys and pauses make it.
    walk.waitForFinished(-1);
    QFile result(resultPath);
    if (walk.exitCode() != 0 || !result.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("the peer's walk failed (exit code %1; scripts/setup-peer.sh installs it)")
                     .arg(walk.exitCode());
        return {};
    }
    return QJsonDocument::fromJson(result.readAll()).object();
}
