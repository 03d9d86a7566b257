// A run killed with SIGKILL halfway leaves a file of whole rows, and the next
// start of the program goes on from there to the file of a run that never
// stopped.
//
// The test starts this program again as a child that runs a harvest with the
// real window and browsers against the parent's copy of the site; the parent
// kills it once rows are on disk, then starts the window on the child's data
// folder itself.

#include "SiteServer.h"
#include "platform/AnsiCodePage.h"
#include "platform/QtPrompts.h"
#include "platform/WebEngineBrowser.h"
#include "run/Harvest.h"
#include "shell/uniZizoro.h"
#include "support/EnvironmentGuard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <gtest/gtest.h>

namespace {

const QString ChildFlag = QStringLiteral("--harvest-until-killed");

// The program's window with its real browsers, its data in `folder`.
struct Program
{
    explicit Program(const QString &folder)
        : window(webBrowser1, webBrowser2, prompts, folder)
    {
        window.harvest().run().pauseMs = 0;
        window.show();
    }

    void tick(const QString &prefecture)
    {
        auto *list = window.findChild<QListWidget *>(QStringLiteral("clstArea"));
        list->findItems(prefecture, Qt::MatchExactly).first()->setCheckState(Qt::Checked);
    }
    void pressStart()
    {
        QTest::mouseClick(window.findChild<QAbstractButton *>(QStringLiteral("btnAction")), Qt::LeftButton);
    }
    bool runToEnd()
    {
        pressStart();
        auto *start = window.findChild<QAbstractButton *>(QStringLiteral("btnAction"));
        QElapsedTimer clock;
        clock.start();
        while (!start->isEnabled() && clock.elapsed() < 180000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return start->isEnabled();
    }

    QtPrompts prompts;
    WebEngineBrowser webBrowser1;
    WebEngineBrowser webBrowser2;
    TFrmMain window;
};

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int rowsIn(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) - 1 : 0;
}

// Where a child kills itself: "between-row-and-place:N" once row N is on
// the disk (with the other rows of its broker) and its place not yet saved; "after-last-row:N" once the place of
// row N, the last, is saved and the end not yet shown. "" waits for the
// parent's kill.
void killItselfAt(Harvest &harvest, const QString &moment, const QString &outputPath)
{
    const int row = moment.section(QLatin1Char(':'), 1).toInt();
    const auto killAt = [=] {
        if (rowsIn(outputPath) >= row)
            ::raise(SIGKILL);
    };
    if (moment.startsWith(QLatin1String("between-row-and-place")))
        QObject::connect(&harvest, &Harvest::rowsOnDisk, killAt);
    else if (moment.startsWith(QLatin1String("after-last-row")))
        QObject::connect(&harvest, &Harvest::placeSaved, killAt);
}

// The file of a run of 愛知県 that never stops, in a data folder of its own.
void runUninterrupted(QByteArray &file)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("db")));
    const QString output = folder.path() + QStringLiteral("/whole.csv");
    {
        Program program(folder.path());
        program.tick(QStringLiteral("愛知県"));
        QtPrompts::queueSaveFileName(output);
        QtPrompts::queueAnswer(MessageAnswer::No);
        ASSERT_TRUE(program.runToEnd());
    }
    file = bytesOf(output);
}

// Waits for 30 rows on disk, then kills the child without warning.
void killOnceThirtyRowsAreWritten(QProcess &child, const QString &output)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 120000 && child.state() == QProcess::Running && rowsIn(output) < 30)
        QThread::msleep(10);
    ASSERT_GE(rowsIn(output), 30) << "the run did not get going";
    ::kill(pid_t(child.processId()), SIGKILL);
}

int gatewayTimeOuts(const SiteServer &site)
{
    int count = 0;
    for (const SiteRequest &request : site.requests())
        count += request.fault == Fault::GatewayTimeout ? 1 : 0;
    return count;
}

// The child: a run over 愛知県 (120 hits) against the parent's site, which
// paces it so that the parent can catch it in the middle.
int harvestUntilKilled(const QString &folder, const QString &outputPath, const QString &moment)
{
    Program program(folder);
    killItselfAt(program.window.harvest(), moment, outputPath);
    program.tick(QStringLiteral("愛知県"));
    QtPrompts::queueSaveFileName(outputPath);
    QtPrompts::queueAnswer(MessageAnswer::No);
    program.pressStart();
    return QApplication::exec();
}

// A strict RFC 4180 reader: every field quoted or not, quotes doubled inside,
// CR LF after every record. Returns false on anything else.
bool parseStrictCsv(const QString &text, QList<QStringList> &records)
{
    int i = 0;
    const int n = text.size();
    while (i < n) {
        QStringList fields;
        for (;;) {
            QString field;
            if (i < n && text[i] == QLatin1Char('"')) {
                ++i;
                for (;;) {
                    if (i >= n)
                        return false;
                    if (text[i] == QLatin1Char('"')) {
                        if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                            field += QLatin1Char('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    field += text[i++];
                }
            } else {
                while (i < n && text[i] != QLatin1Char(',') && text[i] != QLatin1Char('\r')) {
                    if (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\n'))
                        return false;
                    field += text[i++];
                }
            }
            fields << field;
            if (i < n && text[i] == QLatin1Char(',')) {
                ++i;
                continue;
            }
            if (i + 1 < n && text[i] == QLatin1Char('\r') && text[i + 1] == QLatin1Char('\n')) {
                i += 2;
                break;
            }
            return false;
        }
        records << fields;
    }
    return true;
}

TEST(KilledRun, LeavesWholeRowsAndGoesOnAtTheNextStart)
{
    QtPrompts::setScriptedOnly(true);
    SiteServer site;
    ASSERT_TRUE(site.start());
    site.setPageDelayMs(30);
    const EnvironmentGuard siteAddress("PERMORE_SITE_BASE_ADDRESS", site.baseAddress().toUtf8());
    const EnvironmentGuard siteLayout("PERMORE_SITE_LAYOUT", "design");
    const QList<SiteHit> hits = site.data().hitsIn(QStringLiteral("23"));

    // The file of a run that never stops.
    QByteArray whole;
    ASSERT_NO_FATAL_FAILURE(runUninterrupted(whole));

    const struct
    {
        const char *name;
        QString moment; // see killItselfAt; empty: the parent kills once 30 rows are on disk
    } cases[] = {
        {"AnywhereAfterThirtyRows", QString()},
        {"BetweenTheRowAndItsPlace", QStringLiteral("between-row-and-place:40")},
        {"AfterTheLastRow", QStringLiteral("after-last-row:%1").arg(hits.size())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("db")));
        const QString output = folder.path() + QStringLiteral("/killed.csv");
        QProcess child;
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({ChildFlag, folder.path(), output, c.moment});
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start();
        ASSERT_TRUE(child.waitForStarted());

        if (c.moment.isEmpty()) {
            ASSERT_NO_FATAL_FAILURE(killOnceThirtyRowsAreWritten(child, output));
        }
        ASSERT_TRUE(child.waitForFinished(180000));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << "killed, not ended";

        QFile file(output);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ASSERT_TRUE(bytes.endsWith("\r\n")) << "the last row is whole";
        QList<QStringList> records;
        ASSERT_TRUE(parseStrictCsv(fromAnsi(bytes), records));
        ASSERT_GE(records.size(), 31);
        EXPECT_EQ(records.first().first(), QStringLiteral("業者ID"));
        for (int row = 1; row < records.size(); ++row) {
            SCOPED_TRACE(row);
            ASSERT_EQ(records[row].size(), 19);
            ASSERT_LT(row - 1, hits.size());
            EXPECT_EQ(records[row][0], hits[row - 1].key);
            EXPECT_FALSE(records[row][1].isEmpty());
        }

        // The program starts again on the same data; Start offers to go on.
        Program program(folder.path());
        QtPrompts::resetScript();
        QtPrompts::queueAnswer(MessageAnswer::Yes);
        QtPrompts::queueAnswer(MessageAnswer::No);
        ASSERT_TRUE(program.runToEnd());
        ASSERT_FALSE(QtPrompts::shownMessages().isEmpty());
        EXPECT_EQ(QtPrompts::shownMessages().first().title, QStringLiteral("再開確認"));
        EXPECT_EQ(QtPrompts::shownMessages().last().title, QStringLiteral("処理確認"));
        EXPECT_EQ(QtPrompts::shownMessages().last().text,
                  QStringLiteral("業者情報の取得処理が完了しました。\n保存したファイルを開きますか？"));
        EXPECT_TRUE(bytesOf(output) == whole) << "the file of a run that never stopped";
    }
}

// The site of today, with the program's own settings: its large page of
// the list times out at the gateway, so the run reads 50 a page from there.
// Killed after the fallback, the program goes on at the next start, falls
// back again, and writes the file of a run that never stopped.
TEST(KilledRun, OnTodaysSiteGoesOnAcrossTheFallbackToPagesOf50)
{
    QtPrompts::setScriptedOnly(true);
    SiteServer site(SiteData(), SiteMode::Live);
    ASSERT_TRUE(site.start());
    site.setPageDelayMs(30);
    site.setGatewayTimeoutAbove(60);
    const EnvironmentGuard siteAddress("PERMORE_SITE_BASE_ADDRESS", site.baseAddress().toUtf8());
    const EnvironmentGuard siteLayout("PERMORE_SITE_LAYOUT");
    const EnvironmentGuard pageSize("PERMORE_LIST_PAGE_SIZE");

    QByteArray whole;
    ASSERT_NO_FATAL_FAILURE(runUninterrupted(whole));
    ASSERT_EQ(whole.count('\n') - 1, site.data().hitsIn(QStringLiteral("23")).size());
    EXPECT_EQ(gatewayTimeOuts(site), 1) << "the large page, once";

    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("db")));
    const QString output = folder.path() + QStringLiteral("/killed.csv");
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({ChildFlag, folder.path(), output, QString()});
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start();
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_NO_FATAL_FAILURE(killOnceThirtyRowsAreWritten(child, output));
    ASSERT_TRUE(child.waitForFinished(180000));

    site.clearRequests();
    Program program(folder.path());
    QtPrompts::resetScript();
    QtPrompts::queueAnswer(MessageAnswer::Yes);
    QtPrompts::queueAnswer(MessageAnswer::No);
    ASSERT_TRUE(program.runToEnd());
    EXPECT_EQ(QtPrompts::shownMessages().first().title, QStringLiteral("再開確認"));
    EXPECT_EQ(QtPrompts::shownMessages().last().text,
              QStringLiteral("業者情報の取得処理が完了しました。\n保存したファイルを開きますか？"));
    EXPECT_TRUE(bytesOf(output) == whole) << "the file of a run that never stopped";
    EXPECT_EQ(gatewayTimeOuts(site), 1) << "the resumed run asks for a large page first, and falls back";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int flag = arguments.indexOf(ChildFlag);
    if (flag >= 0 && flag + 2 < arguments.size())
        return harvestUntilKilled(arguments.at(flag + 1), arguments.at(flag + 2), arguments.value(flag + 3));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
