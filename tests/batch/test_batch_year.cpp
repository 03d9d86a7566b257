// A year of monthly lists: the timer starts the monthly run night after night
// over twelve months of a register that changes every month, through a power
// cut, a site down for two nights, a machine off over the 2nd, a month whose
// place was lost and a month whose office pages cannot be read. At the end
// the folder holds twelve finished lists, each the register of its month with
// the rows the list shows unchanged taken over, and twelve true reports of
// what changed; no finished list was written after it was finished.

#include "batch/BatchExit.h"
#include "batch/BatchPlan.h"
#include "batch/BatchRun.h"
#include "batch/MonthlyFolder.h"
#include "crawl/TodaysRegister.h"
#include "extract/BrokerFile.h"
#include "extract/CsvFile.h"
#include "extract/Prefectures.h"
#include "extract/RowChanges.h"
#include "run/WrittenLists.h"
#include "shell/ConditionItems.h"
#include "support/EnvironmentGuard.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int Year = 2027;

// The register of 東京都 in each month of the year: a hundred brokers in
// January; from February on, each month two new licences, a changed
// representative and a licence gone; in August one office is renamed.
struct YearRegister
{
    TodaysRegister reg;
    // What the month changed, by "<key>\n<office>": what the change report
    // must list, and the brokers whose pages a refresh reads.
    QSet<QString> added;
    QSet<QString> changed;
    QSet<QString> gone;
};

QString idOf(const TodaysBroker &broker)
{
    return broker.key + QLatin1Char('\n') + broker.office;
}

YearRegister registerOf(int month)
{
    YearRegister year;
    year.reg = TodaysRegister::numbered(100);
    for (int m = 2; m <= month; ++m) {
        QList<TodaysBroker> &brokers = year.reg.brokers;
        year.added.clear();
        year.changed.clear();
        year.gone.clear();
        TodaysBroker &renamed = brokers[(m * 7) % brokers.size()];
        renamed.representative = QStringLiteral("改名　次郎%1").arg(m);
        year.changed << idOf(renamed);
        if (m == 8) {
            TodaysBroker &office = brokers[3];
            year.gone << idOf(office);
            office.office = QStringLiteral("本社");
            year.added << idOf(office);
        }
        const int goneAt = (m * 11 + 1) % brokers.size();
        year.gone << idOf(brokers.at(goneAt));
        year.changed.remove(idOf(brokers.at(goneAt)));
        brokers.removeAt(goneAt);
        for (int k = 1; k <= 2; ++k) {
            const int n = 1000 + m * 10 + k;
            brokers << TodaysBroker{CrawlPages::hitKey(n), QStringLiteral("新規不動産%1").arg(n),
                                    QStringLiteral("新規　花子%1").arg(n), QStringLiteral("東京都港区%1番").arg(n),
                                    QStringLiteral("03-1111-%1").arg(n)};
            year.added << idOf(brokers.last());
        }
    }
    return year;
}

// How the site answers on a night.
enum class Site {
    Sound,
    Down,          // every page fails to load
    OfficesUnread, // office pages come as the search form
};

struct NightOutcome
{
    std::optional<int> exitCode; // none: the power went out
    QStringList said;            // standard output, or the planning's message
    QList<QPair<QString, QString>> notifications;
    int requests = 0; // pages asked of the site
};

class YearOfLists : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("app/db")));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("monthly")));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("scratch")));
    }

    QString path(const QString &name) const { return root.path() + QLatin1Char('/') + name; }
    QString monthly() const { return path(QStringLiteral("monthly")); }
    static QDate day(int month, int dayOfMonth) { return QDate(Year, month, dayOfMonth); }
    QString listOf(int month) const { return monthly() + QLatin1Char('/') + monthFileName(day(month, 1)); }

    // A run of the program on `date`: the monthly one, or the run the options
    // name; `cut` says when the power goes out.
    NightOutcome run(const QDate &date, const YearRegister &year, Site site, const BatchOptions &options,
                     const std::function<bool(const HarvestRun &)> &cut = {})
    {
        NightOutcome outcome;
        const BatchPlanning planning = planBatch(options, path(QStringLiteral("app")), lists, date);
        if (!planning.plan) {
            outcome.exitCode = planning.exitCode;
            outcome.said << planning.message;
            return outcome;
        }
        ScriptedBrowser browser1;
        ScriptedBrowser browser2;
        BatchOutlets outlets;
        outlets.progress = ProgressLine([](const QByteArray &) {}, false, [] { return qint64(0); });
        outlets.writeOut = [&](const QString &line) { outcome.said << line; };
        outlets.notify = [&](const QString &summary, const QString &body) {
            outcome.notifications << qMakePair(summary, body);
        };
        outlets.whenItGoesOn = [] { return QStringLiteral("続きは次の夜に自動で再開します。"); };
        BatchRun batch(browser1, browser2, path(QStringLiteral("app")), *planning.plan, lists.prefectures,
                       std::move(outlets));
        if (!batch.start()) {
            outcome.exitCode = BatchExit::Files;
            return outcome;
        }
        year.reg.serve(
            batch.harvest(),
            [&](CrawlState state, const QString &) {
                ++outcome.requests;
                if (site == Site::Down)
                    return QStringLiteral("!");
                if (site == Site::OfficesUnread && state == CrawlState::OfficePage)
                    return CrawlPages::searchPage();
                return QString();
            },
            [&] { return batch.exitCode().has_value() || (cut && cut(batch.harvest().run())); });
        outcome.exitCode = batch.exitCode();
        return outcome;
    }

    NightOutcome night(const QDate &date, const YearRegister &year, Site site = Site::Sound,
                       const std::function<bool(const HarvestRun &)> &cut = {})
    {
        BatchOptions options;
        options.monthly = true;
        options.monthlyFolder = monthly();
        options.prefectures = {QStringLiteral("13")};
        const NightOutcome outcome = run(date, year, site, options, cut);
        checkFinishedListsUntouched();
        return outcome;
    }

    // What a full run reads of the register on such a night.
    BrokerFile fullRun(int month, const YearRegister &year, Site site)
    {
        const QString output = path(QStringLiteral("scratch/full-%1.csv").arg(month));
        BatchOptions options;
        options.outputPath = output;
        options.prefectures = {QStringLiteral("13")};
        const NightOutcome outcome = run(day(month, 28), year, site, options);
        EXPECT_EQ(outcome.exitCode, BatchExit::Completed);
        return readBrokerFile(output).file.value_or(BrokerFile());
    }

    // A list under its final name is never written again, nor taken away.
    void checkFinishedListsUntouched()
    {
        for (auto kept = finished.cbegin(); kept != finished.cend(); ++kept)
            EXPECT_EQ(bytesOf(kept.key()), kept.value()) << kept.key().toStdString();
        for (const QString &name : QDir(monthly()).entryList(QDir::Files)) {
            const QString file = monthly() + QLatin1Char('/') + name;
            if (!name.contains(QStringLiteral("作成中")) && !finished.contains(file))
                finished.insert(file, bytesOf(file));
        }
    }

    static QByteArray bytesOf(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The month's list: last month's line for every broker the list shows
    // unchanged, the line a full run writes now for the others.
    void expectList(int month, const YearRegister &year, const BrokerFile &full)
    {
        SCOPED_TRACE(month);
        const BrokerFileReading reading = readBrokerFile(listOf(month));
        ASSERT_TRUE(reading.file) << reading.error.toStdString();
        const BrokerFile &list = *reading.file;
        ASSERT_EQ(list.rows.size(), year.reg.brokers.size());
        ASSERT_EQ(full.rows.size(), list.rows.size());
        QHash<QString, QByteArray> lastMonth;
        if (month > 1) {
            const BrokerFile before = *readBrokerFile(listOf(month - 1)).file;
            for (int k = 0; k < before.rows.size(); ++k)
                lastMonth.insert(before.rows[k][Column::LicenseKey] + QLatin1Char('\n')
                                     + before.rows[k][Column::OfficeName],
                                 before.lines[k]);
        }
        for (int k = 0; k < list.rows.size(); ++k) {
            const QString id = idOf(year.reg.brokers.at(k));
            SCOPED_TRACE(id.toStdString());
            const bool readAnew = month == 1 || year.added.contains(id) || year.changed.contains(id);
            EXPECT_EQ(list.lines[k], readAnew ? full.lines[k] : lastMonth.value(id));
        }
    }

    // The change report lists exactly what the month changed; a changed
    // broker's line names the field that changed, and only it.
    void expectReport(int month, const YearRegister &year)
    {
        SCOPED_TRACE(month);
        const QString report = changeReportPath(listOf(month));
        ASSERT_TRUE(QFile::exists(report));
        QSet<QString> added;
        QSet<QString> changed;
        QSet<QString> gone;
        const QList<QStringList> lines = csvLines(bytesOf(report));
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.first(), changeReportHeader());
        for (const QStringList &line : lines.mid(1)) {
            const QString id = line.value(1) + QLatin1Char('\n') + line.value(2);
            if (line.value(0) == ChangeKind::Added)
                added << id;
            else if (line.value(0) == ChangeKind::Changed)
                changed << id;
            else if (line.value(0) == ChangeKind::Gone)
                gone << id;
            else
                ADD_FAILURE() << "no licence moved or was renewed: " << line.join(QLatin1Char(',')).toStdString();
            if (line.value(0) == ChangeKind::Changed) {
                EXPECT_TRUE(line.value(4).startsWith(QStringLiteral("代表者名：")) && !line.value(4).contains(u'／'))
                    << line.value(4).toStdString();
            }
        }
        EXPECT_EQ(added, year.added);
        EXPECT_EQ(changed, year.changed);
        EXPECT_EQ(gone, year.gone);
    }

    EnvironmentGuard pause{"PERMORE_PAUSE_MS", "0"};
    // Two waits of a second: a night the site is down ends within seconds.
    EnvironmentGuard waits{"PERMORE_BUSY_WAITS", "1,1"};
    EnvironmentGuard siteAddress{"PERMORE_SITE_BASE_ADDRESS", "http://127.0.0.1:9"};
    // The pages the tests play are the design's, 50 hits a page.
    EnvironmentGuard siteLayout{"PERMORE_SITE_LAYOUT", "design"};
    EnvironmentGuard pageSize{"PERMORE_LIST_PAGE_SIZE", "50"};
    QTemporaryDir root;
    ControlLists lists{prefectureNames(), licenseAuthorityItems(), sortOrderItems()};
    QHash<QString, QByteArray> finished;
};

bool notifiedFailure(const NightOutcome &outcome, const QString &why)
{
    return outcome.notifications.size() == 1
        && outcome.notifications.first().first == QStringLiteral("毎月の一覧を作成できませんでした")
        && outcome.notifications.first().second.contains(why)
        && outcome.notifications.first().second.contains(QStringLiteral("続きは次の夜に自動で再開します。"));
}

TEST_F(YearOfLists, TwelveWholeListsAndTwelveTrueReportsWhateverTheNightsBrought)
{
    // The power goes out after some rows.
    const auto afterHits = [](int hits) {
        return [hits](const HarvestRun &run) { return run.place.list.hitsDone >= hits; };
    };

    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        const YearRegister year = registerOf(month);
        const Site site = month == 6 ? Site::OfficesUnread : Site::Sound;
        const BrokerFile full = fullRun(month, year, site);
        switch (month) {
        case 2: {
            // A power cut in the night of the 2nd; the next night goes on.
            const NightOutcome cut = night(day(2, 2), year, site, afterHits(60));
            EXPECT_FALSE(cut.exitCode);
            EXPECT_FALSE(QFile::exists(listOf(2))) << "nothing unfinished under the month's name";
            const NightOutcome next = night(day(2, 3), year, site);
            EXPECT_EQ(next.exitCode, BatchExit::Completed);
            break;
        }
        case 3:
            // The site is down for two nights.
            for (const int d : {2, 3}) {
                const NightOutcome down = night(day(3, d), year, Site::Down);
                EXPECT_EQ(down.exitCode, BatchExit::SiteUnreachable);
                EXPECT_TRUE(notifiedFailure(down, QStringLiteral("サイトにアクセスできませんでした")));
                EXPECT_FALSE(QFile::exists(listOf(3)));
            }
            EXPECT_EQ(night(day(3, 4), year, site).exitCode, BatchExit::Completed);
            break;
        case 4:
            // The machine was off over the 2nd: the timer makes up the night at
            // the next start.
            EXPECT_EQ(night(day(4, 5), year, site).exitCode, BatchExit::Completed);
            break;
        case 5: {
            // The month's run stops; the user then starts a run into another
            // file from the window and lets it complete: the month's place is
            // gone, and the next night makes the month anew.
            EXPECT_FALSE(night(day(5, 2), year, site, afterHits(40)).exitCode);
            BatchOptions other;
            other.outputPath = path(QStringLiteral("scratch/window.csv"));
            other.prefectures = {QStringLiteral("13")};
            other.startNew = true;
            EXPECT_EQ(run(day(5, 2), year, site, other).exitCode, BatchExit::Completed);
            EXPECT_EQ(night(day(5, 3), year, site).exitCode, BatchExit::Completed);
            break;
        }
        default:
            EXPECT_EQ(night(day(month, 2), year, site).exitCode, BatchExit::Completed);
            break;
        }
        expectList(month, year, full);
        if (month > 1)
            expectReport(month, year);

        // The next night finds the month done: no page asked, no word.
        const NightOutcome again = night(day(month, 20), year);
        EXPECT_EQ(again.exitCode, BatchExit::Completed);
        EXPECT_EQ(again.requests, 0);
        EXPECT_TRUE(again.notifications.isEmpty());
    }

    QStringList expected;
    for (int month = 1; month <= 12; ++month) {
        expected << monthFileName(day(month, 1));
        if (month > 1)
            expected << QFileInfo(changeReportPath(listOf(month))).fileName();
    }
    expected.sort();
    EXPECT_EQ(QDir(monthly()).entryList(QDir::Files, QDir::Name), expected);
}

} // namespace
