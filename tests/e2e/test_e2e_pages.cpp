/*
 * Drives whole runs from the window against the fixture's site and checks that a prefecture's hits
 * are all read, at 50 hits to a result page. The tests tick one prefecture, queue the answer No
 * before the run starts, and compare the keys in the written file with the site's own list of
 * hits. What happened on the way is read afterwards, from the site's request log or the status
 * texts in statusSeen.
 */
#include "E2eFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

// Prefectures of more than one result page: 愛知県 has 120 hits (three
// pages), 神奈川県 exactly 50 (one page).
using ResultPages = E2eFixture;

// Keeps the order of the hits, so comparing the result with rowKeys catches a swapped or doubled
// row as well as a missing one.
QStringList keysOf(const QList<SiteHit> &hits)
{
    QStringList keys;
    for (const SiteHit &hit : hits)
        keys << hit.key;
    return keys;
}

int resultPagesServed(const QList<SiteRequest> &requests)
{
    int count = 0;
    for (const SiteRequest &request : requests)
        count += request.page == SitePage::Result;
    return count;
}

TEST_F(ResultPages, EveryPageOfAPrefectureIsRead)
{
    const QList<SiteHit> aichi = site->data().hitsIn(QStringLiteral("23"));
    ASSERT_EQ(aichi.size(), 120);
    tickPrefectures({QStringLiteral("愛知県")});
    QtPrompts::queueAnswer(MessageAnswer::No);
    ASSERT_TRUE(runToEnd(QStringLiteral("aichi.csv")));

    EXPECT_EQ(rowKeys(fileBytes(outputPath(QStringLiteral("aichi.csv")))), keysOf(aichi));
    // 120 hits make pages of 50, 50 and 20; a page served twice would count twice here.
    EXPECT_EQ(resultPagesServed(site->requests()), 3);

    // The status line counts across the pages and estimates the time left
    // from the second broker on, falling as the run goes.
    const QRegularExpression progress(
        QStringLiteral("^愛知県 宅建業者情報 : (\\d+)/120件 取得中\\.\\.\\.(?: 残り約(\\d+)分)?$"));
    int lastBroker = 0;
    int firstEstimate = -1;
    int lastEstimate = -1;
    for (const QString &text : std::as_const(statusSeen)) {
        const QRegularExpressionMatch match = progress.match(text);
        if (!match.hasMatch())
            continue;
        const int broker = match.captured(1).toInt();
        EXPECT_GE(broker, lastBroker);
        lastBroker = broker;
        if (broker == 1) {
            EXPECT_FALSE(match.hasCaptured(2)) << text.toStdString();
        }
        if (broker >= 2 && match.hasCaptured(2)) {
            const int minutes = match.captured(2).toInt();
            if (firstEstimate < 0)
                firstEstimate = minutes;
            // The first estimate is compared with itself and passes. Later ones may stay or fall:
            // 3, 3, 2 passes, 2, 3 does not.
            EXPECT_LE(minutes, lastEstimate < 0 ? minutes : lastEstimate) << text.toStdString();
            lastEstimate = minutes;
        }
    }
    EXPECT_EQ(lastBroker, 120);
    // Still -1 if no estimate was shown at all, so that case fails here too.
    EXPECT_GE(firstEstimate, 1);
}

TEST_F(ResultPages, FiftyHitsNeedNoSecondPage)
{
    const QList<SiteHit> kanagawa = site->data().hitsIn(QStringLiteral("14"));
    ASSERT_EQ(kanagawa.size(), 50);
    tickPrefectures({QStringLiteral("神奈川県")});
    QtPrompts::queueAnswer(MessageAnswer::No);
    ASSERT_TRUE(runToEnd(QStringLiteral("kanagawa.csv")));
    EXPECT_EQ(rowKeys(fileBytes(outputPath(QStringLiteral("kanagawa.csv")))), keysOf(kanagawa));
    // A full page alone must not make the run ask for another.
    EXPECT_EQ(resultPagesServed(site->requests()), 1);
}

TEST_F(ResultPages, StartPositionBeginsAtThePageOfThatHit)
{
    const QList<SiteHit> aichi = site->data().hitsIn(QStringLiteral("23"));
    control<QCheckBox>("chkCount")->setChecked(true);
    control<QLineEdit>("edtCount")->setText(QStringLiteral("101"));
    tickPrefectures({QStringLiteral("愛知県")});
    QtPrompts::queueAnswer(MessageAnswer::No);
    ASSERT_TRUE(runToEnd(QStringLiteral("from101.csv")));
    // The start position counts from 1 and mid() from 0: 101 passes over hits 1 to 100 and leaves
    // the last 20.
    EXPECT_EQ(rowKeys(fileBytes(outputPath(QStringLiteral("from101.csv")))), keysOf(aichi.mid(100)));
    bool countedFromThere = false;
    for (const QString &text : std::as_const(statusSeen))
        countedFromThere |= text.startsWith(QStringLiteral("愛知県 宅建業者情報 : 101/120件"));
    EXPECT_TRUE(countedFromThere);
}

} // namespace
