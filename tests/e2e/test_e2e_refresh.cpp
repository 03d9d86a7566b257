#include "E2eFixture.h"

#include "SiteCases2026.h"
#include "crawl/LostHits.h"
#include "extract/BrokerFile.h"
#include "extract/RowChanges.h"
#include "platform/AnsiCodePage.h"
#include "support/EnvironmentGuard.h"
#include "support/MonthLaterRefresh.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QSet>
#include <QTest>

#include <memory>

namespace {

// Keeping a list current: 福岡県 read once, then again a month later.
class Refresh : public E2eFixture
{
protected:
    // The keys whose office or overview pages the site served.
    QSet<QString> brokersRead() const
    {
        QSet<QString> keys;
        for (const SiteRequest &request : site->requests()) {
            if (request.page == SitePage::Office || request.page == SitePage::Overview)
                keys << request.licenseKey;
        }
        return keys;
    }

    void chooseRefresh(const QString &previous, bool fetchAll)
    {
        control<QCheckBox>("chkUpdate")->setChecked(true);
        QtPrompts::queueOpenFileName(outputPath(previous));
        QTest::mouseClick(control<QAbstractButton>("btnPrevious"), Qt::LeftButton);
        control<QCheckBox>("chkFetchAll")->setChecked(fetchAll);
    }

    QList<QStringList> reportOf(const QString &fileName) const
    {
        QList<QStringList> lines;
        for (const QByteArray &line : fileBytes(outputPath(changeReportPath(fileName))).split('\n').mid(1)) {
            if (!line.isEmpty())
                lines << *parseCsvLine(fromAnsi(line.chopped(1)));
        }
        return lines;
    }
};

TEST_F(Refresh, AMonthLaterOnlyTheChangedBrokersAreRead)
{
    using namespace SiteCases2026::MonthLater;
    tickPrefectures({QStringLiteral("福岡県")});
    QtPrompts::queueAnswer(MessageAnswer::No);
    ASSERT_TRUE(runToEnd(QStringLiteral("april.csv")));
    const BrokerFile april = *readBrokerFile(outputPath(QStringLiteral("april.csv"))).file;

    site->setData(SiteData(SiteCases2026::monthLater(generateBrokers())));
    const std::unique_ptr<void, void (*)(void *)> restore(
        site, [](void *server) { static_cast<SiteServer *>(server)->setData(SiteData()); });
    QtPrompts::queueAnswer(MessageAnswer::No);
    ASSERT_TRUE(runToEnd(QStringLiteral("full.csv")));
    const QByteArray full = fileBytes(outputPath(QStringLiteral("full.csv")));
    const BrokerFile fullMay = *readBrokerList(full).file;

    chooseRefresh(QStringLiteral("april.csv"), false);
    site->clearRequests();
    QtPrompts::resetScript();
    QtPrompts::queueAnswer(MessageAnswer::No);
    ASSERT_TRUE(runToEnd(QStringLiteral("may.csv")));

    // Only the new and the changed brokers are read.
    EXPECT_EQ(brokersRead(), (QSet<QString>{newLicence, newTradeName, newRepresentative}));
    // Their rows are read anew; every other is the line of April.
    ASSERT_NO_FATAL_FAILURE(
        expectRefreshedFromLastMonth(april, fullMay, *readBrokerFile(outputPath(QStringLiteral("may.csv"))).file));

    const QList<QStringList> report = reportOf(QStringLiteral("may.csv"));
    ASSERT_EQ(report.size(), 5);
    QStringList kinds;
    for (const QStringList &line : report)
        kinds << line[0] + QLatin1Char(' ') + line[1];
    EXPECT_EQ(QSet<QString>(kinds.begin(), kinds.end() - 1),
              (QSet<QString>{QStringLiteral("新規 ") + newLicence, QStringLiteral("変更 ") + newTradeName,
                             QStringLiteral("変更 ") + newRepresentative}));
    EXPECT_EQ(kinds.last(), QStringLiteral("消滅 ") + gone) << "gone rows come last";
    for (const QStringList &line : report) {
        if (line[1] == newTradeName) {
            EXPECT_TRUE(line[4].startsWith(QStringLiteral("商号名：有限会社　博多地所→株式会社　博多リアルティ／")));
        }
        if (line[1] == newRepresentative) {
            EXPECT_TRUE(line[4].startsWith(QStringLiteral("代表者名：試験　三郎→試験　七海／")));
        }
    }
    EXPECT_TRUE(QtPrompts::shownMessages().last().text.contains(
        QStringLiteral("前回から 新規 1件、変更 3件、更新 0件、免許換え 0件、消滅 1件。")));

    // Every broker read again: the file of a full run, the new telephone seen.
    chooseRefresh(QStringLiteral("april.csv"), true);
    QtPrompts::queueAnswer(MessageAnswer::No);
    ASSERT_TRUE(runToEnd(QStringLiteral("may_all.csv")));
    EXPECT_TRUE(fileBytes(outputPath(QStringLiteral("may_all.csv"))) == full);
    bool phoneSeen = false;
    for (const QStringList &line : reportOf(QStringLiteral("may_all.csv")))
        phoneSeen = phoneSeen
            || (line[0] == QStringLiteral("変更") && line[1] == newPhone
                && line[4] == QStringLiteral("電話番号：092-000-0011→092-000-0019"));
    EXPECT_TRUE(phoneSeen);
}

// The extra columns on the site copy: 福岡県's overview pages give each
// licence's last day and the staff counts. A refresh with the columns from
// a file without them reads every broker once, says so at Start, and writes
// the file of a full run with the columns.
TEST_F(Refresh, TheExtraColumnsFromAFileWithoutThem)
{
    tickPrefectures({QStringLiteral("福岡県")});
    QtPrompts::resetScript();
    QtPrompts::queueAnswer(MessageAnswer::No);
    ASSERT_TRUE(runToEnd(QStringLiteral("april.csv")));
    control<QCheckBox>("chkExtraColumns")->setChecked(true);
    QtPrompts::queueAnswer(MessageAnswer::No);
    ASSERT_TRUE(runToEnd(QStringLiteral("full.csv")));
    const QByteArray full = fileBytes(outputPath(QStringLiteral("full.csv")));
    const BrokerFile fullFile = *readBrokerList(full).file;
    ASSERT_TRUE(fullFile.extraColumns);
    QSet<QString> keys;
    for (const BrokerRow &row : fullFile.rows) {
        keys << row[Column::LicenseKey];
        const QStringList extra = row.toList(true).mid(ColumnCount);
        if (row[Column::LicenseKey] == SiteCases2026::ampersand) {
            EXPECT_EQ(extra, (QStringList{QStringLiteral("2028/04/26"), QStringLiteral("16"), QStringLiteral("5")}));
        }
        EXPECT_EQ(extra.at(0).size(), 10) << row[Column::Validity].toStdString();
        EXPECT_FALSE(extra.at(1).isEmpty());
    }

    chooseRefresh(QStringLiteral("april.csv"), false);
    site->clearRequests();
    QtPrompts::resetScript();
    QtPrompts::queueAnswer(MessageAnswer::Ok);
    QtPrompts::queueAnswer(MessageAnswer::No);
    ASSERT_TRUE(runToEnd(QStringLiteral("may.csv")));

    EXPECT_EQ(brokersRead(), keys);
    ASSERT_FALSE(QtPrompts::shownMessages().isEmpty());
    EXPECT_TRUE(QtPrompts::shownMessages().first().text.contains(QStringLiteral("すべての業者のページを読み直します")));
    EXPECT_TRUE(fileBytes(outputPath(QStringLiteral("may.csv"))) == full);
}

// One "no data" answer for a prefecture the previous file holds is asked
// again before it is believed; a site whose address changed gives no change
// of 詳細ページURL, and rows taken over point at the site as it is now. Both
// refreshes equal a refresh of the register as it is, at today's address.
TEST_F(Refresh, NeitherAnEmptyAnswerNorAMovedSiteIsAChange)
{
    tickPrefectures({QStringLiteral("福岡県")});
    QtPrompts::resetScript();
    QtPrompts::queueAnswer(MessageAnswer::No);
    ASSERT_TRUE(runToEnd(QStringLiteral("april.csv")));
    const QByteArray april = fileBytes(outputPath(QStringLiteral("april.csv")));
    struct Case
    {
        const char *name;
        bool emptyOnce;
        QByteArray base; // the site's address the refresh runs at
    };
    const QByteArray moved = site->baseAddress().toUtf8().replace("127.0.0.1", "localhost");
    const Case cases[] = {
        {"NoDataOnce", true, site->baseAddress().toUtf8()},
        {"TheSiteMoved", false, moved},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EnvironmentGuard address("PERMORE_SITE_BASE_ADDRESS", c.base);
        control<QCheckBox>("chkUpdate")->setChecked(false);
        QtPrompts::resetScript();
        QtPrompts::queueAnswer(MessageAnswer::No);
        const QString full = QString::fromLatin1(c.name) + QStringLiteral("-full.csv");
        ASSERT_TRUE(runToEnd(full));

        site->clearFaults();
        if (c.emptyOnce) {
            FaultMatch match;
            match.page = SitePage::Result;
            match.prefectureCode = QStringLiteral("40");
            site->setFault(match, Fault::NoData, 1);
        }
        chooseRefresh(QStringLiteral("april.csv"), false);
        QtPrompts::resetScript();
        QtPrompts::queueAnswer(MessageAnswer::No);
        const QString refreshed = QString::fromLatin1(c.name) + QStringLiteral(".csv");
        ASSERT_TRUE(runToEnd(refreshed));
        site->clearFaults();

        EXPECT_TRUE(fileBytes(outputPath(refreshed)) == fileBytes(outputPath(full)));
        EXPECT_TRUE(reportOf(refreshed).isEmpty());
        EXPECT_TRUE(QtPrompts::shownMessages().last().text.contains(
            QStringLiteral("新規 0件、変更 0件、更新 0件、免許換え 0件、消滅 0件")));
    }
    EXPECT_TRUE(fileBytes(outputPath(QStringLiteral("april.csv"))) == april);
}

} // namespace
