/*
 * Runs the program against the site copy and checks the rows it writes: for prefectures that
 * answer differently, for a start in the middle of a list, and for a branch the office page leaves
 * out. Expected keys and counts come from the register the site serves, which the tests share, so
 * a test that replaces it has to put the default one back.
 */
#include "E2eFixture.h"

#include "SiteCases2026.h"
#include "extract/BrokerFile.h"
#include "extract/uniCommon.h"
#include "platform/AnsiCodePage.h"

#include <QCheckBox>
#include <QLineEdit>

#include <memory>

namespace {

// The site as it answers today beside the pages of the design: 福岡県 in the
// markup of 2026, 佐賀県 where nothing matches, 沖縄県 as the design has it.
using LiveSite = E2eFixture;

// Splits a row whose fields are all quoted. The outer quotes go, then each "," between fields
// becomes a 0x1F byte to split at, so a comma inside a field survives: "a","b,c" gives a and b,c.
// A row with no inner quote comes back as one field.
QList<QByteArray> fieldsOf(const QByteArray &row)
{
    QByteArray inner = row.trimmed();
    inner = inner.mid(1, inner.size() - 2);
    return inner.split('"').size() > 1 ? inner.replace("\",\"", "\x1f").split('\x1f') : QList<QByteArray>{inner};
}

TEST_F(LiveSite, TodaysPagesANoDataPrefectureAndTheDesignsPagesInOneRun)
{
    tickPrefectures({QStringLiteral("福岡県"), QStringLiteral("佐賀県"), QStringLiteral("沖縄県")});
    // Queued before the run, because the message that ends it is shown before runToEnd returns.
    QtPrompts::queueAnswer(MessageAnswer::No);
    ASSERT_TRUE(runToEnd(QStringLiteral("live.csv")));

    ASSERT_FALSE(QtPrompts::shownMessages().isEmpty());
    EXPECT_EQ(QtPrompts::shownMessages().last().title, QStringLiteral("処理確認"));
    EXPECT_EQ(QtPrompts::shownMessages().last().flags, MessageFlags::ClosingQuestion) << "nothing was lost";
    const QByteArray csv = fileBytes(outputPath(QStringLiteral("live.csv")));
    expectSameAsKept(csv, QStringLiteral("live_site.csv"));

    const QStringList keys = rowKeys(csv);
    const int fukuoka = site->data().hitsIn(SiteCases2026::prefecture).size();
    EXPECT_EQ(keys.size(), fukuoka + site->data().hitsIn(QStringLiteral("47")).size());
    // Skips the header and takes as many lines as 福岡県 has hits; this relies on its rows coming
    // first in the file.
    const QList<QByteArray> rows = csv.split('\n').mid(1, fukuoka);
    for (const QByteArray &row : rows) {
        const QList<QByteArray> fields = fieldsOf(row);
        // Has to stop the test here, since the indexes below reach up to 14 and a shorter list has
        // no such field.
        ASSERT_EQ(fields.size(), 19) << row.toStdString();
        EXPECT_FALSE(fields[7].isEmpty()) << "representative of " << fields[0].toStdString();
        EXPECT_FALSE(fields[8].isEmpty()) << "reading of " << fields[0].toStdString();
        EXPECT_FALSE(fields[14].contains('\t'));
        EXPECT_FALSE(fields[14].isEmpty());
    }
    EXPECT_TRUE(csv.contains(toAnsi(QStringLiteral("試験建設&興業"))));
    EXPECT_FALSE(csv.contains("&amp;"));
    EXPECT_FALSE(csv.contains("&nbsp;"));
    // The gaiji keep the site's own bytes.
    EXPECT_TRUE(csv.contains("\xF0\x40"));
    EXPECT_TRUE(csv.contains("\xF9\xFC"));

    // 佐賀県 was searched once and had nothing: no second search, no reload.
    int sagaSearches = 0;
    for (const SiteRequest &request : site->requests())
        sagaSearches += request.page == SitePage::Result
            && request.field(QStringLiteral("kenCode")) == SiteCases2026::emptyPrefecture;
    EXPECT_EQ(sagaSearches, 1);
}

TEST_F(LiveSite, TheStartPositionResumesTheFirstPrefectureAndTheNextIsReadWhole)
{
    const QList<SiteHit> aichi = site->data().hitsIn(QStringLiteral("23"));
    const QList<SiteHit> okinawa = site->data().hitsIn(QStringLiteral("47"));
    control<QCheckBox>("chkCount")->setChecked(true);
    control<QLineEdit>("edtCount")->setText(QStringLiteral("101"));
    tickPrefectures({QStringLiteral("愛知県"), QStringLiteral("沖縄県")});
    QtPrompts::queueAnswer(MessageAnswer::No);
    ASSERT_TRUE(runToEnd(QStringLiteral("from101.csv")));

    // 愛知県 from the page that holds hit 101, 沖縄県 from its first hit.
    QStringList expected;
    // The position counts from 1 and the list from 0, so hit 101 is index 100 and the first 100
    // hits are left out. Comparing whole lists also catches a wrong order or a repeated row.
    for (const SiteHit &hit : aichi.mid(100) + okinawa)
        expected << hit.key;
    EXPECT_EQ(rowKeys(fileBytes(outputPath(QStringLiteral("from101.csv")))), expected);
}

// Today's list shows each office's address: a branch the office page does
// not list keeps that address, and takes no telephone of the main office.
TEST_F(LiveSite, ABranchTheOfficePageDoesNotListKeepsToItsOwnOffice)
{
    QList<SiteBroker> brokers = generateBrokers();
    // Points into the local list, so the flag has to be set through it before SiteData is built
    // from that list.
    SiteOffice *branch = nullptr;
    for (SiteBroker &broker : brokers) {
        if (broker.key != SiteCases2026::ampersand)
            continue;
        for (SiteOffice &office : broker.offices) {
            if (office.name == SiteCases2026::ampersandBranch)
                branch = &office;
        }
    }
    ASSERT_NE(branch, nullptr);
    branch->missingFromOfficePage = true;
    const QString branchAddress = branch->address;
    site->setData(SiteData(brokers));
    // Used for its deleter alone: it puts the default register back on every way out, a failed
    // ASSERT's early return included, and does not delete the server.
    const std::unique_ptr<void, void (*)(void *)> restore(
        site, [](void *server) { static_cast<SiteServer *>(server)->setData(SiteData()); });

    tickPrefectures({QStringLiteral("福岡県")});
    QtPrompts::queueAnswer(MessageAnswer::No);
    ASSERT_TRUE(runToEnd(QStringLiteral("branch.csv")));

    const BrokerFileReading reading = readBrokerFile(outputPath(QStringLiteral("branch.csv")));
    ASSERT_TRUE(reading.file);
    int branches = 0;
    for (const BrokerRow &row : reading.file->rows) {
        // The key alone would also match the rows of the broker's other offices.
        if (row[Column::LicenseKey] != SiteCases2026::ampersand
            || row[Column::OfficeName] != SiteCases2026::ampersandBranch)
            continue;
        ++branches;
        EXPECT_EQ(row[Column::OfficeEstablished], QString());
        EXPECT_EQ(row[Column::OfficePostalCode], QString());
        // The register's address goes through normalizeWidth too, so a difference in character
        // width alone does not fail the comparison.
        EXPECT_EQ(row[Column::OfficeAddress], normalizeWidth(branchAddress).trimmed());
        EXPECT_EQ(row[Column::Telephone], QString()) << "not the main office's";
    }
    // Without this count a file that lacks the branch would pass, as the loop would have checked
    // nothing.
    EXPECT_EQ(branches, 1);
}

} // namespace
