// The monthly folder: a list a month, refreshed from the month before, a run
// stopped by a signal that goes on at the next start, and a workbook that
// could not be written made on a later night.

#include "BatchProcess.h"
#include "SiteCases2026.h"
#include "WorkbookReader.h"
#include "crawl/LostHits.h"
#include "extract/BrokerFile.h"
#include "extract/RowChanges.h"
#include "extract/Workbook.h"
#include "run/WrittenLists.h"
#include "support/MonthLaterRefresh.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QThread>

#include <csignal>

namespace {

using MonthlyFolder = BatchProcess;

// The settings file of the window with only these prefectures ticked.
void tickInSettings(const QString &settingsPath, int prefectureCode)
{
    QByteArray area(47, '0');
    area[prefectureCode - 1] = '1';
    QFile file(settingsPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Config]\r\nArea=" + area + "\r\n");
}

TEST_F(MonthlyFolder, AMonthLaterTheListIsRefreshedFromLastMonths)
{
    const QString monthly = path(QStringLiteral("monthly"));
    ASSERT_TRUE(QDir().mkpath(monthly));
    const QString lastMonth = monthFile(monthly, -1);
    const QString thisMonth = monthFile(monthly, 0);
    const int hits = int(site->data().hitsIn(SiteCases2026::prefecture).size());

    // Last month's list, a full run.
    const Outcome first = run(
        {QStringLiteral("--prefectures"), QStringLiteral("40"), QStringLiteral("--output"), lastMonth});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("書き込んだ行: %1件").arg(hits))) << first.out.toStdString();
    const QByteArray lastMonthBytes = bytesOf(lastMonth);
    const BrokerFile april = *readBrokerFile(lastMonth).file;

    site->setData(SiteData(SiteCases2026::monthLater(generateBrokers())));
    const std::unique_ptr<void, void (*)(void *)> restore(
        site, [](void *server) { static_cast<SiteServer *>(server)->setData(SiteData()); });
    // What a full run reads of the register now.
    const Outcome full = run({QStringLiteral("--prefectures"), QStringLiteral("福岡県"), QStringLiteral("--output"),
                              path(QStringLiteral("full.csv"))});
    ASSERT_EQ(full.exitCode, 0) << full.err.toStdString();
    const BrokerFile fullMay = *readBrokerFile(path(QStringLiteral("full.csv"))).file;

    // This month's, with the prefectures the window last used.
    tickInSettings(path(QStringLiteral("app/db/prm.ini")), 40);
    const Outcome monthlyRun = run({QStringLiteral("--monthly"), monthly});
    ASSERT_EQ(monthlyRun.exitCode, 0) << monthlyRun.err.toStdString();
    EXPECT_TRUE(
        monthlyRun.out.contains(QStringLiteral("前回から 新規 1件、変更 3件、更新 0件、免許換え 0件、消滅 1件。")))
        << monthlyRun.out.toStdString();
    EXPECT_TRUE(monthlyRun.out.contains(QDir::toNativeSeparators(changeReportPath(thisMonth))));

    // As the window's refresh writes it: the new and changed brokers read
    // anew, every other row last month's line.
    ASSERT_NO_FATAL_FAILURE(expectRefreshedFromLastMonth(april, fullMay, *readBrokerFile(thisMonth).file));
    EXPECT_TRUE(QFileInfo::exists(changeReportPath(thisMonth)));
    EXPECT_EQ(bytesOf(lastMonth), lastMonthBytes) << "last month's list is never written";

    // The month is done: a second start leaves it alone.
    const QByteArray thisMonthBytes = bytesOf(thisMonth);
    const Outcome again = run({QStringLiteral("--monthly"), monthly});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.out.trimmed(), QStringLiteral("今月の一覧は作成済みです: %1").arg(thisMonth));
    EXPECT_EQ(bytesOf(thisMonth), thisMonthBytes);
}

// A month in which a broker's licence moved to the minister's, a broker of
// two offices renewed its licence and one changed its representative: the
// report names each as what it is, one line a row, and the file is the
// register's, with and without the extra columns.
TEST_F(MonthlyFolder, ALicenceMovedAndARenewalAreNamedAsSuch)
{
    using namespace SiteCases2026::LicenceChanges;
    for (const bool extraColumns : {false, true}) {
        SCOPED_TRACE(extraColumns ? "ExtraColumns" : "NineteenColumns");
        const QStringList columns = extraColumns ? QStringList{QStringLiteral("--extra-columns")} : QStringList();
        const QString monthly = path(extraColumns ? QStringLiteral("monthly22") : QStringLiteral("monthly19"));
        ASSERT_TRUE(QDir().mkpath(monthly));
        const QString lastMonth = monthFile(monthly, -1);
        const QString thisMonth = monthFile(monthly, 0);
        const Outcome first = run(
            QStringList{QStringLiteral("--prefectures"), QStringLiteral("40"), QStringLiteral("--output"), lastMonth}
            + columns);
        ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
        const BrokerFile before = *readBrokerFile(lastMonth).file;

        site->setData(SiteData(SiteCases2026::licenceChanges(generateBrokers())));
        const std::unique_ptr<void, void (*)(void *)> restore(
            site, [](void *server) { static_cast<SiteServer *>(server)->setData(SiteData()); });
        const QString fullPath = monthly + QStringLiteral("/full.csv");
        const Outcome full = run(
            QStringList{QStringLiteral("--prefectures"), QStringLiteral("40"), QStringLiteral("--output"), fullPath}
            + columns);
        ASSERT_EQ(full.exitCode, 0) << full.err.toStdString();
        const BrokerFile register_ = *readBrokerFile(fullPath).file;
        QFile::remove(fullPath);

        tickInSettings(path(QStringLiteral("app/db/prm.ini")), 40);
        const Outcome month = run(QStringList{QStringLiteral("--monthly"), monthly} + columns);
        ASSERT_EQ(month.exitCode, 0) << month.err.toStdString();
        EXPECT_TRUE(
            month.out.contains(QStringLiteral("前回から 新規 0件、変更 1件、更新 2件、免許換え 1件、消滅 0件。")))
            << month.out.toStdString();

        QStringList lines;
        for (const QStringList &line : csvLines(bytesOf(changeReportPath(thisMonth))).mid(1))
            lines << line.mid(0, 3).join(QLatin1Char(',')) + QLatin1Char(',') + line.value(4);
        const QString renewal = QStringLiteral(
            "免許番号：福岡県知事免許　(17)第000001号→福岡県知事免許　(18)第000001号／免許有効期間："
            "R05年04月27日からR10年04月26日まで→R10年04月27日からR15年04月26日まで");
        lines.sort();
        EXPECT_EQ(
            lines,
            (QStringList{
                QStringLiteral("免許換え,00000303,本店,業者ID：40000003→00000303／免許番号：福岡県知事"
                               "免許　(1)第000003号→国土交通大臣免許　(1)第000303号"),
                QStringLiteral("変更,40000006,本店,代表者名：試験　六郎→試験　七郎／代表者名読み：ｼｹﾝ　ﾛｸﾛｳ→ｼｹﾝ　ｼﾁﾛｳ"),
                QStringLiteral("更新,40000001,天神&博多営業所,") + renewal,
                QStringLiteral("更新,40000001,本店,") + renewal,
            }))
            << lines.join(QLatin1Char('\n')).toStdString();

        // The register of the month: the rows the list shows unchanged are
        // last month's lines, the others read anew.
        const BrokerFile after = *readBrokerFile(thisMonth).file;
        ASSERT_EQ(after.rows.size(), register_.rows.size());
        for (int k = 0; k < after.rows.size(); ++k) {
            const QString key = after.rows[k][Column::LicenseKey];
            SCOPED_TRACE(key.toStdString());
            EXPECT_EQ(after.rows[k], register_.rows[k]);
            const bool readAnew = key == movedTo || key == renewed || key == newRepresentative;
            if (!readAnew) {
                const auto was = std::find(before.rows.begin(), before.rows.end(), after.rows[k]);
                ASSERT_NE(was, before.rows.end());
                EXPECT_EQ(after.lines[k], before.lines[int(was - before.rows.begin())]);
            }
        }
    }
}

TEST_F(MonthlyFolder, ARunStoppedBySignalGoesOnToTheFileOfAnUninterruptedOne)
{
    site->setPageDelayMs(20);
    const QStringList aichi = {QStringLiteral("--prefectures"), QStringLiteral("23")};
    const Outcome whole = run(aichi + QStringList{QStringLiteral("--output"), path(QStringLiteral("whole.csv"))});
    ASSERT_EQ(whole.exitCode, 0) << whole.err.toStdString();

    const QString monthly = path(QStringLiteral("monthly"));
    const QString thisMonth = monthFile(monthly, 0);
    // Written under its working name until it is whole.
    QString working = thisMonth;
    working.replace(QStringLiteral(".csv"), QStringLiteral("_作成中.csv"));
    QProcess stopped;
    start(stopped, aichi + QStringList{QStringLiteral("--monthly"), monthly});
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 120000 && stopped.state() == QProcess::Running && rowsIn(working) < 30)
        QThread::msleep(10);
    ASSERT_GE(rowsIn(working), 30) << "the run did not get going";
    ::kill(pid_t(stopped.processId()), SIGTERM);
    ASSERT_TRUE(stopped.waitForFinished(60000));
    const Outcome stop = outcomeOf(stopped);
    EXPECT_EQ(stop.status, QProcess::NormalExit);
    EXPECT_EQ(stop.exitCode, 5) << stop.err.toStdString();
    EXPECT_LT(rowsIn(working), rowsIn(path(QStringLiteral("whole.csv"))));
    EXPECT_FALSE(QFileInfo::exists(thisMonth)) << "nothing unfinished under the month's name";

    // Another run while the place is kept must say which way to go.
    const QString other = path(QStringLiteral("other.csv"));
    const Outcome refused = run(aichi + QStringList{QStringLiteral("--output"), other});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--resume")) && refused.err.contains(QStringLiteral("--new")))
        << refused.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(other));

    const Outcome resumed = run({QStringLiteral("--monthly"), monthly});
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err.toStdString();
    EXPECT_TRUE(resumed.err.contains(QStringLiteral("続きから再開します"))) << resumed.err.toStdString();
    EXPECT_TRUE(bytesOf(thisMonth) == bytesOf(path(QStringLiteral("whole.csv"))))
        << "the file of a run that never stopped";
    EXPECT_FALSE(QFileInfo::exists(working));
}

// The workbook's working name blocked by a folder: the month's list is
// finished all the same (exit 3), and the folder keeps its name. Once the
// block is gone, the next night makes the workbook from the finished list
// without a page from the site, and the nights after leave it alone.
TEST_F(MonthlyFolder, AWorkbookNotWrittenIsMadeTheNextNightFromTheFinishedList)
{
    const QString monthly = path(QStringLiteral("monthly"));
    const QString list = monthFile(monthly, 0);
    QString working = list;
    working.replace(QStringLiteral(".csv"), QStringLiteral("_作成中.csv"));
    ASSERT_TRUE(QDir().mkpath(workbookPath(working)));
    // The timer's run: the workbook chosen in the window.
    QFile settings(path(QStringLiteral("app/db/prm.ini")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Config]\r\nArea=" + QByteArray(39, '0') + '1' + QByteArray(7, '0')
                   + "\r\n[Output]\r\nWorkbook=1\r\n");
    settings.close();

    const Outcome first = run({QStringLiteral("--monthly"), monthly});
    EXPECT_EQ(first.exitCode, 3) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("Excel ブックを保存できませんでした"))) << first.out.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("作成中の名前のまま残してあります: ") + workbookPath(working)))
        << first.out.toStdString();
    const int rows = rowsIn(list);
    EXPECT_GT(rows, 0) << "the list is finished";
    EXPECT_TRUE(QFileInfo(workbookPath(working)).isDir()) << "the folder keeps its name";
    EXPECT_FALSE(QFileInfo::exists(workbookPath(list)));
    QMap<QString, QByteArray> finished;
    for (const QString &file : {list, changeReportPath(list), lostHitsPath(list)})
        finished.insert(file, bytesOf(file));

    ASSERT_TRUE(QDir().rmdir(workbookPath(working)));
    const int requests = site->requestCount();
    const Outcome second = run({QStringLiteral("--monthly"), monthly});
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_TRUE(second.out.contains(QStringLiteral("Excel ブックを作成しました: ") + workbookPath(list)))
        << second.out.toStdString();
    EXPECT_EQ(site->requestCount(), requests) << "no page is read";
    for (auto file = finished.cbegin(); file != finished.cend(); ++file)
        EXPECT_EQ(bytesOf(file.key()), file.value()) << file.key().toStdString();
    const WorkbookContent book = readWorkbook(workbookPath(list));
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    ASSERT_TRUE(book.sheet(QStringLiteral("一覧")));
    EXPECT_EQ(book.sheet(QStringLiteral("一覧"))->rows.size(), rows + 1);

    // A workbook that exists is never written again.
    const QByteArray made = bytesOf(workbookPath(list));
    const Outcome third = run({QStringLiteral("--monthly"), monthly});
    EXPECT_EQ(third.exitCode, 0) << third.err.toStdString();
    EXPECT_EQ(third.out.trimmed(), QStringLiteral("今月の一覧は作成済みです: %1").arg(list));
    EXPECT_EQ(bytesOf(workbookPath(list)), made);
    EXPECT_EQ(site->requestCount(), requests);
}

} // namespace
