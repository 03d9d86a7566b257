#include "CrawlDriver.h"

#include <QBuffer>
#include <QDir>

#include <gtest/gtest.h>

namespace {

const QString Chain = QStringLiteral("13000001");
const QString Other = QStringLiteral("13000002");
const QString Base = QStringLiteral("https://site.test/ZIZORO/");

QString officeOf(const QString &key)
{
    return Base + QStringLiteral("tkJimusyo.do?sv_licenseNo=") + key;
}

QString overviewOf(const QString &key)
{
    return Base + QStringLiteral("tkGaiyo.do?sv_licenseNo=") + key;
}

// A chain of three offices, then a broker of its own, on one result page.
const QList<QPair<QString, QString>> Hits = {
    {Chain, QStringLiteral("本店")},
    {Chain, QStringLiteral("新宿支店")},
    {Chain, QStringLiteral("渋谷支店")},
    {Other, QStringLiteral("本店")},
};
const QStringList ChainOffices = {QStringLiteral("本店"), QStringLiteral("新宿支店"), QStringLiteral("渋谷支店")};

struct ChainRun
{
    FakeRunContext ctx;
    QBuffer *csv = nullptr;
    QTemporaryDir copies;

    explicit ChainRun(bool reuse, const QList<QPair<QString, QString>> &hits = Hits)
    {
        ctx.copyFolder = copies.path();
        ctx.state.reuseBrokerPages = reuse;
        auto buffer = std::make_unique<QBuffer>();
        buffer->open(QIODevice::WriteOnly);
        csv = buffer.get();
        ctx.state.output.outputFile.attach(std::move(buffer));
        ctx.state.place.areaQueue = QStringList{QStringLiteral("12")};
        startCrawl(ctx);
        showPage(ctx.browser1, CrawlPages::searchPage());
        showPage(ctx.browser1, CrawlPages::resultListOf(hits, hits.size()));
    }

    // Answers every page browser 2 asks for, the chain's office page listing
    // `chainOffices`, until the run ends.
    void serve(const QStringList &chainOffices = ChainOffices)
    {
        for (int guard = 0; guard < 100 && ctx.finishCodes.isEmpty(); ++guard) {
            const QString key = ctx.state.place.licenseQueue.value(ctx.state.place.queueIndex);
            if (ctx.state.crawlState == CrawlState::OfficePage)
                showPage(ctx.browser2,
                         CrawlPages::officePageOf(key == Chain ? chainOffices : QStringList{QStringLiteral("本店")}));
            else
                showPage(ctx.browser2, CrawlPages::overviewPage(true));
        }
    }

    QList<QByteArray> rows() const { return csv->data().split('\n').mid(0, Hits.size()); }
};

TEST(KeptPages, ABrokerSeenAgainIsReadFromItsKeptPages)
{
    ChainRun reused(true);
    reused.serve();
    ChainRun loaded(false);
    loaded.serve();

    EXPECT_EQ(reused.ctx.browser2.navigations,
              (QStringList{officeOf(Chain), overviewOf(Chain), officeOf(Other), overviewOf(Other)}));
    EXPECT_EQ(loaded.ctx.browser2.navigations.size(), 8);
    // Byte for byte the file of a run that loads every page; each row has
    // its own office.
    EXPECT_EQ(reused.csv->data(), loaded.csv->data());
    const QList<QByteArray> rows = reused.rows();
    for (int n = 0; n < 3; ++n)
        EXPECT_TRUE(rows.at(n).contains(QStringLiteral("03-0000-000%1").arg(n + 1).toLatin1())) << n;
    // The page copies too; no pause for the rows read from kept pages.
    for (const QString &name : QDir(loaded.copies.path()).entryList(QDir::Files)) {
        QFile a(reused.copies.filePath(name));
        QFile b(loaded.copies.filePath(name));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(a.readAll(), b.readAll());
    }
    EXPECT_EQ(QDir(reused.copies.path()).entryList(QDir::Files).size(), 4);
    EXPECT_EQ(reused.ctx.pausedAfterScripts.size(), loaded.ctx.pausedAfterScripts.size() - 4);
    // Every hit is counted in the status line; each broker's rows have one
    // place, kept before the next request.
    QStringList counted;
    for (const QString &status : std::as_const(reused.ctx.window.statusHistory))
        counted << status.section(QStringLiteral(" : "), 1).section(QLatin1Char('/'), 0, 0);
    counted.removeDuplicates();
    EXPECT_EQ(counted,
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    EXPECT_EQ(reused.ctx.places.size(), 1 + 2);
}

TEST(KeptPages, PagesThatDoNotServeTheHitAreLoadedAgain)
{
    // The kept office page lacks the second hit's office.
    ChainRun missingOffice(true);
    missingOffice.serve({QStringLiteral("本店"), QStringLiteral("渋谷支店")});
    EXPECT_EQ(missingOffice.ctx.browser2.navigations.mid(0, 3),
              (QStringList{officeOf(Chain), overviewOf(Chain), officeOf(Chain)}));

    // The first hit's office page never listed its office: nothing is kept.
    ChainRun incompleteOffice(true, {{Chain, QStringLiteral("本社")}, {Chain, QStringLiteral("本店")}});
    incompleteOffice.serve({QStringLiteral("本店")});
    EXPECT_EQ(incompleteOffice.ctx.browser2.navigations,
              (QStringList{officeOf(Chain), officeOf(Chain), officeOf(Chain), overviewOf(Chain), officeOf(Chain),
                           overviewOf(Chain)}));
}

TEST(KeptPages, ALostOverviewIsNotKept)
{
    ChainRun run(true, {{Chain, QStringLiteral("本店")}, {Chain, QStringLiteral("新宿支店")}});
    showPage(run.ctx.browser2, CrawlPages::officePageOf(ChainOffices));
    for (int load = 0; load < 3; ++load)
        showPage(run.ctx.browser2, CrawlPages::overviewPage(false));
    EXPECT_EQ(run.ctx.state.health.pendingLost.size(), 1);
    EXPECT_EQ(run.ctx.browser2.navigations.last(), officeOf(Chain)) << "the next hit loads its pages";
}

} // namespace
