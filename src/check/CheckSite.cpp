/*
 * Runs a whole site check as one blocking call. checkSite resolves the prefecture first, so an
 * unknown one returns before a folder is made or a page is asked for; then it makes the folder,
 * starts a SiteCheck and waits in a local event loop for its end.
 */
#include "check/CheckSite.h"

#include "check/SiteCheck.h"
#include "extract/Prefectures.h"

#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>

std::optional<int> prefectureIndexOf(const QString &argument)
{
    const QString text = argument.trimmed();
    const int named = prefectureNames().indexOf(text);
    if (named >= 0)
        return named;
    bool ok = false;
    const int code = text.toInt(&ok, 10);
    // toInt would take "+13", so the sign is refused here. "13" gives index 12 and "01" gives 0;
    // "0" and numbers beyond the list give none.
    if (!ok || text.startsWith(QLatin1Char('+')) || code < 1 || code > prefectureNames().size())
        return std::nullopt;
    return code - 1;
}

QString makeCheckFolder(const QString &dataFolder, const QDateTime &now)
{
    const QDir db(dataFolder + QStringLiteral("/db"));
    const QString stem = QStringLiteral("サイト確認-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // Two checks begun in the same second each get a folder of their own.
    for (int n = 1; n <= 99 && db.exists(); ++n) {
        const QString name = n == 1 ? stem : stem + QStringLiteral("-%1").arg(n);
        if (db.exists(name))
            continue;
        if (db.mkdir(name))
            return db.filePath(name);
        // The name was free and db still refused it, so further numbers are not tried and the
        // temporary folder takes over.
        break;
    }
    QTemporaryDir temporary(QDir::tempPath() + QStringLiteral("/permore-") + stem + QStringLiteral("-XXXXXX"));
    if (!temporary.isValid())
        return QString();
    // Without this the folder and its saved pages would be deleted when temporary goes out of
    // scope.
    temporary.setAutoRemove(false);
    return temporary.path();
}

int checkSite(const QString &prefecture, Browser &browser1, Browser &browser2, QTextStream &out,
              const QString &dataFolder)
{
    const QString name = prefecture.trimmed().isEmpty() ? DefaultCheckPrefecture : prefecture;
    const std::optional<int> index = prefectureIndexOf(name);
    if (!index) {
        out << QStringLiteral("都道府県が分かりません / unknown prefecture: ") << name << '\n';
        out << QStringLiteral(
            "都道府県名（例: 東京都）か番号（例: 13）を指定してください / name a prefecture (東京都) or its "
            "code (13)\n");
        out.flush();
        return int(CheckOutcome::UnknownPrefecture);
    }
    SiteCheck check(browser1, browser2, out, makeCheckFolder(dataFolder, QDateTime::currentDateTime()));
    QEventLoop loop;
    QObject::connect(&check, &SiteCheck::finished, &loop, &QEventLoop::quit);
    check.start(*index, prefectureNames().at(*index));
    // A check that ends within start() has already emitted finished, and the loop would then never
    // be told to quit.
    if (!check.isFinished())
        loop.exec();
    return int(check.outcome());
}
