// The site changes its brokers' pages: a changed office page costs the rows
// the office's date and postal code, never the run; a changed overview page
// ends the run within a few brokers, its place kept.

#include "E2eFixture.h"

#include "extract/BrokerFile.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>

namespace {

class ChangedSite : public ShortWaitsFixture
{
protected:
    // 愛知県 (120 hits over three result pages, in the design's layout) into
    // fileName, run to its end.
    QList<BrokerRow> runAichi(const QString &fileName)
    {
        tickPrefectures({QStringLiteral("愛知県")});
        QtPrompts::queueAnswer(MessageAnswer::No);
        EXPECT_TRUE(runToEnd(fileName));
        const std::optional<BrokerFile> file = readBrokerList(fileBytes(outputPath(fileName))).file;
        return file ? file->rows : QList<BrokerRow>();
    }

    int requestsFor(SitePage page) const
    {
        int count = 0;
        for (const SiteRequest &request : site->requests())
            count += request.page == page ? 1 : 0;
        return count;
    }

    void faultAichi(SitePage page, Fault fault, int times)
    {
        site->clearFaults();
        site->clearRequests();
        FaultMatch match;
        match.page = page;
        match.prefectureCode = QStringLiteral("23");
        site->setFault(match, fault, times);
    }
};

// (a) every office page answers with the search form, (b) every office page
// is a whole page of a layout no reader knows, (c) office pages come back
// after the first brokers. Each run completes with every row: the rows whose
// office page could not be read lack the office's date and postal code, and
// are otherwise those of a run on the sound site. After three brokers only
// one office page in a hundred hits is asked for.
TEST_F(ChangedSite, OfficePagesThatCannotBeReadCostTheirFieldsNotTheRun)
{
    site->clearFaults();
    const QList<BrokerRow> sound = runAichi(QStringLiteral("sound.csv"));
    ASSERT_EQ(sound.size(), 120);
    struct Case
    {
        const char *name;
        Fault fault;
        int times;
        int readFrom;       // the first row (from 1) with its office read again; 0: none
        int officeRequests; // three brokers with their reloads, then a try at hit 103 (and those after it)
    };
    const Case cases[] = {
        {"TheSearchForm", Fault::SearchFormAgain, SiteServer::Always, 0, 3 * 3 + 1},
        // No header cells: a notice to the reader, which gets one wait each.
        {"AnUnknownLayout", Fault::RowsOnOneLine, SiteServer::Always, 0, 3 * 4 + 1},
        {"BackPartway", Fault::SearchFormAgain, 3 * 3, 103, 3 * 3 + 1 + 17},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QtPrompts::resetScript();
        faultAichi(SitePage::Office, c.fault, c.times);
        const QList<BrokerRow> rows = runAichi(QString::fromLatin1(c.name) + QStringLiteral(".csv"));

        ASSERT_EQ(rows.size(), sound.size());
        for (int k = 0; k < rows.size(); ++k) {
            SCOPED_TRACE(k + 1);
            BrokerRow expected = sound.at(k);
            if (c.readFrom == 0 || k + 1 < c.readFrom) {
                // As the design writes a row whose office page did not list
                // its office: the overview page's address and telephone, the
                // main office's.
                expected[Column::OfficeEstablished].clear();
                expected[Column::OfficePostalCode].clear();
                expected[Column::OfficeAddress] = rows.at(k)[Column::OfficeAddress];
                expected[Column::Telephone] = rows.at(k)[Column::Telephone];
                EXPECT_FALSE(rows.at(k)[Column::OfficeAddress].isEmpty());
            }
            EXPECT_EQ(rows.at(k).toList().join(QLatin1Char('|')).toStdString(),
                      expected.toList().join(QLatin1Char('|')).toStdString());
        }
        EXPECT_EQ(requestsFor(SitePage::Office), c.officeRequests);
        ASSERT_FALSE(QtPrompts::shownMessages().isEmpty());
        const QtPrompts::Shown end = QtPrompts::shownMessages().last();
        EXPECT_EQ(end.title, QStringLiteral("処理確認"));
        const int without = c.readFrom == 0 ? 120 : c.readFrom - 1;
        EXPECT_TRUE(
            end.text.contains(QStringLiteral("%1件は事務所の設置年月日・郵便番号なしで書きました").arg(without)))
            << end.text.toStdString();
        untickAll();
    }
}

// Overview pages of a layout no reader knows end the run after three
// brokers, not after hours of waits: the place is kept, no hit is listed as
// lost, and the message names the copy of the last such page. Once the site
// is read again, going on gives the file of a run on the sound site.
TEST_F(ChangedSite, OverviewPagesOfAnUnknownLayoutEndTheRunWithinAFewBrokers)
{
    site->clearFaults();
    const QByteArray sound = [&] {
        runAichi(QStringLiteral("sound.csv"));
        untickAll();
        return fileBytes(outputPath(QStringLiteral("sound.csv")));
    }();
    QtPrompts::resetScript();
    faultAichi(SitePage::Overview, Fault::RowsOnOneLine, SiteServer::Always);
    QElapsedTimer clock;
    clock.start();
    runAichi(QStringLiteral("changed.csv"));

    EXPECT_LT(clock.elapsed(), 60000);
    EXPECT_EQ(requestsFor(SitePage::Overview), 3 * 3);
    ASSERT_FALSE(QtPrompts::shownMessages().isEmpty());
    const QtPrompts::Shown end = QtPrompts::shownMessages().last();
    EXPECT_EQ(end.title, QStringLiteral("Error"));
    EXPECT_TRUE(end.text.contains(QStringLiteral("読めない概要ページ.txt"))) << end.text.toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder.path() + QStringLiteral("/db/resume.json")));
    EXPECT_FALSE(QFileInfo::exists(outputPath(QStringLiteral("changed_未取得.csv"))));
    untickAll();

    site->clearFaults();
    QtPrompts::resetScript();
    QtPrompts::queueAnswer(MessageAnswer::Yes);
    QtPrompts::queueAnswer(MessageAnswer::No);
    QTest::mouseClick(control<QAbstractButton>("btnAction"), Qt::LeftButton);
    QElapsedTimer resumed;
    resumed.start();
    auto *start = control<QAbstractButton>("btnAction");
    while (!start->isEnabled() && resumed.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(fileBytes(outputPath(QStringLiteral("changed.csv"))) == sound);
}

} // namespace
