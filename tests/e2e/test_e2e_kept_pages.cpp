/*
 * Runs one prefecture twice, first with a broker's pages reused among its hits, then with each
 * page loaded anew, and compares the files and the page requests. The request log is cleared
 * between the runs, so each count covers one run alone.
 */
#include "E2eFixture.h"

#include "SiteChains.h"

#include <QSet>

namespace {

// 静岡県 lists brokers with several offices one after another.
using SeveralOffices = E2eFixture;

TEST_F(SeveralOffices, EachBrokerIsFetchedOnceAndEveryHitHasItsRow)
{
    const QList<SiteHit> hits = site->data().hitsIn(SiteChains::prefecture);
    QSet<QString> brokers;
    for (const SiteHit &hit : hits)
        brokers.insert(hit.key);
    // If each broker had one hit, counts per broker and per hit would agree and the checks below
    // would show nothing.
    ASSERT_LT(brokers.size(), hits.size());

    tickPrefectures({QStringLiteral("静岡県")});
    QtPrompts::queueAnswer(MessageAnswer::No);
    ASSERT_TRUE(runToEnd(QStringLiteral("shizuoka.csv")));
    const QByteArray reused = fileBytes(outputPath(QStringLiteral("shizuoka.csv")));
    expectSameAsKept(reused, QStringLiteral("several_offices.csv"));
    EXPECT_EQ(rowKeys(reused).size(), hits.size());

    // One office page and one overview page per broker, not per hit.
    QHash<QString, int> offices;
    QHash<QString, int> overviews;
    for (const SiteRequest &request : site->requests()) {
        if (request.page == SitePage::Office)
            ++offices[request.licenseKey];
        else if (request.page == SitePage::Overview)
            ++overviews[request.licenseKey];
    }
    // The sizes rule out pages of brokers outside the list; the loop then finds a broker read
    // twice.
    EXPECT_EQ(offices.size(), brokers.size());
    EXPECT_EQ(overviews.size(), brokers.size());
    for (const QString &key : std::as_const(brokers)) {
        EXPECT_EQ(offices.value(key), 1) << key.toStdString();
        EXPECT_EQ(overviews.value(key), 1) << key.toStdString();
    }

    // Byte for byte the file of a run that loads every page.
    site->clearRequests();
    window->harvest().run().reuseBrokerPages = false;
    QtPrompts::queueAnswer(MessageAnswer::No);
    ASSERT_TRUE(runToEnd(QStringLiteral("loaded.csv")));
    EXPECT_TRUE(fileBytes(outputPath(QStringLiteral("loaded.csv"))) == reused);
    int loads = 0;
    for (const SiteRequest &request : site->requests())
        loads += request.page == SitePage::Office || request.page == SitePage::Overview;
    // An office page and an overview page for each hit: a broker with three hits now costs six
    // loads, not two.
    EXPECT_EQ(loads, 2 * hits.size());
}

} // namespace
