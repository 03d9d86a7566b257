/*
 * Plays a crawl by hand against a fake run context and checks how each hit ends: with a row in the
 * output, or with a line in the CSV of lost hits beside it. The first browser is shown the search
 * page and the result list, the second each broker's office page and then its overview page, so
 * pages must be shown in the order the crawl asks for them. An overview page without a licence
 * number is loaded three times before its hit counts as lost. The loss then stays pending, outside
 * the CSV, until a later hit or the prefecture's end settles it.
 */
#include "CrawlDriver.h"
#include "TodaysRegister.h"

#include "crawl/LostHits.h"
#include "extract/BrokerFile.h"
#include "platform/AnsiCodePage.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using CrawlPages::hitKey;

// Gives no bytes both for a file that cannot be opened and for an empty one, so an emptiness check
// here does not tell the two apart.
QByteArray lostHitsBytes(const FakeRunContext &ctx)
{
    QFile file(lostHitsPath(ctx.state.output.outputPath));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds expected lines in the ANSI code page with CRLF ends, so a comparison with the file covers
// its encoding and line ends as well as its fields.
QByteArray csvLine(const QStringList &fields)
{
    return toAnsi(CsvFile::formatLine(fields)) + "\r\n";
}

// The text holds the number of loads, so a test that expects it has to show the failing overview
// page exactly three times.
const QString Reason = QStringLiteral("概要ページに免許証番号がありません（3回読み込み）");
const QStringList Header = {QStringLiteral("都道府県"), QStringLiteral("件目"), QStringLiteral("業者ID"),
                            QStringLiteral("事業所名"), QStringLiteral("理由")};

// A device that takes `budget` bytes, then reports a full disk.
class FullDevice : public QIODevice
{
public:
    explicit FullDevice(qint64 budget)
        : m_budget(budget)
    {
        // QIODevice refuses writes while closed and would never reach writeData, so the device is
        // opened before it is handed over.
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // Keeps the part that still fits and then fails the whole write. With a budget of 10, a
    // 60-byte line leaves 10 bytes in `written` and returns -1; the budget is then 0, so a further
    // line adds nothing and fails too. A write that fits exactly succeeds.
    qint64 writeData(const char *data, qint64 size) override
    {
        const qint64 taken = qMin(size, m_budget);
        m_budget -= taken;
        written.append(data, taken);
        if (taken < size)
            setErrorString(QStringLiteral("No space left on device"));
        return taken < size ? -1 : size;
    }

public:
    // Includes the fitting part of a write that failed.
    QByteArray written;

private:
    qint64 m_budget;
};

TEST(LostHits, PathBesideTheOutput)
{
    EXPECT_EQ(lostHitsPath(QStringLiteral("/home/u/宅建業者一覧.csv")),
              QStringLiteral("/home/u/宅建業者一覧_未取得.csv"));
    // The extension is recognised whatever its case, and the new name ends in lower case.
    EXPECT_EQ(lostHitsPath(QStringLiteral("/home/u/list.CSV")), QStringLiteral("/home/u/list_未取得.csv"));
}

TEST(LostHits, AnOverviewWithoutLicenceIsListedOnceARowFollows)
{
    FakeRunContext ctx;
    reach(ctx, Await::OverviewNavigation);
    EXPECT_TRUE(lostHitsBytes(ctx).isEmpty()) << "made only when a hit is lost";
    for (int load = 0; load < 3; ++load)
        showPage(ctx.browser2, CrawlPages::overviewPage(false));

    // The run goes on; the hit is listed once the next one shows that the
    // site answers.
    EXPECT_EQ(ctx.state.crawlState, CrawlState::OfficePage);
    EXPECT_EQ(ctx.browser2.navigations.last(),
              QStringLiteral("https://site.test/ZIZORO/tkJimusyo.do?sv_licenseNo=") + hitKey(2));
    EXPECT_TRUE(lostHitsBytes(ctx).isEmpty());
    // The crawl is already at hit 2, but the place must not pass a hit whose loss is still
    // pending.
    EXPECT_EQ(ctx.state.place.list.hitsDone, 0) << "a stop now would try it again";

    // Hit 2 reads in full, which settles hit 1: its line is written and the place moves from 0
    // straight to 2.
    showPage(ctx.browser2, CrawlPages::officePage(QStringLiteral("本店")));
    showPage(ctx.browser2, CrawlPages::overviewPage(true));

    EXPECT_EQ(
        lostHitsBytes(ctx),
        csvLine(Header)
            + csvLine({QStringLiteral("東京都"), QStringLiteral("1"), hitKey(1), QStringLiteral("本店"), Reason}));
    EXPECT_EQ(ctx.state.output.lostHits, 1);
    EXPECT_TRUE(ctx.state.output.rowsWritten);
    EXPECT_EQ(ctx.state.place.list.hitsDone, 2);
    EXPECT_EQ(ctx.places.last(), qMakePair(0, 2));
}

// Hit 2 is the last of its prefecture, so no later hit there can confirm the loss. Moving on to
// the second prefecture has to write the line.
TEST(LostHits, TheLastHitsOfAPrefectureAreListedAtItsEnd)
{
    FakeRunContext ctx;
    ctx.state.place.areaQueue = QStringList{QStringLiteral("12"), QStringLiteral("26")};
    startCrawl(ctx);
    showPage(ctx.browser1, CrawlPages::searchPage());
    showPage(ctx.browser1, CrawlPages::resultList(1, 2, 2, 1, 1));
    showPage(ctx.browser2, CrawlPages::officePage(QStringLiteral("本店")));
    showPage(ctx.browser2, CrawlPages::overviewPage(true));
    showPage(ctx.browser2, CrawlPages::officePage(QStringLiteral("本店")));
    for (int load = 0; load < 3; ++load)
        showPage(ctx.browser2, CrawlPages::overviewPage(false));

    EXPECT_EQ(ctx.state.place.areaIndex, 1);
    EXPECT_EQ(
        lostHitsBytes(ctx),
        csvLine(Header)
            + csvLine({QStringLiteral("東京都"), QStringLiteral("2"), hitKey(2), QStringLiteral("本店"), Reason}));
}

TEST(LostHits, TwentyInARowAreTheSiteFailingAndAreTriedAgain)
{
    FakeRunContext ctx;
    ctx.state.place.areaQueue = QStringList{QStringLiteral("12")};
    startCrawl(ctx);
    showPage(ctx.browser1, CrawlPages::searchPage());
    showPage(ctx.browser1, CrawlPages::resultList(1, 30, 30, 1, 1));
    // Each office page reads at once and only the overview fails, which makes 20 × 3 = 60 failed
    // loads with no readable overview between them to end the streak.
    for (int hit = 1; hit <= 20; ++hit) {
        showPage(ctx.browser2, CrawlPages::officePage(QStringLiteral("本店")));
        for (int load = 0; load < 3; ++load)
            showPage(ctx.browser2, CrawlPages::overviewPage(false));
    }

    // None is listed: after a wait the whole streak is read again.
    EXPECT_TRUE(lostHitsBytes(ctx).isEmpty());
    ASSERT_EQ(ctx.state.crawlState, CrawlState::SiteBusy);
    while (ctx.state.crawlState == CrawlState::SiteBusy)
        ctx.tick();
    // Going back to hit 1 needs its result list again, so the run starts over from the search page
    // and does not reload the last broker's page.
    EXPECT_EQ(ctx.state.crawlState, CrawlState::SearchPage);
    showPage(ctx.browser1, CrawlPages::searchPage());
    showPage(ctx.browser1, CrawlPages::resultList(1, 30, 30, 1, 1));
    EXPECT_EQ(ctx.browser2.navigations.last(),
              QStringLiteral("https://site.test/ZIZORO/tkJimusyo.do?sv_licenseNo=") + hitKey(1));
    for (int hit = 1; hit <= 30; ++hit) {
        showPage(ctx.browser2, CrawlPages::officePage(QStringLiteral("本店")));
        showPage(ctx.browser2, CrawlPages::overviewPage(true));
    }

    EXPECT_EQ(ctx.finishCodes, QList<StopCode>{StopCode::None});
    EXPECT_EQ(ctx.state.output.lostHits, 0);
    EXPECT_TRUE(lostHitsBytes(ctx).isEmpty());
    EXPECT_EQ(ctx.state.place.list.hitsDone, 30);
}

// Hits 3 and 4 are lost, and the site never shows the pages of hit 5; while
// the run waits for it, 100 licences come before them, so the list is read
// again from its first hit. The hits lost before the suspect, and the
// suspect, pass as done: each hit ends once, with a row or as lost.
TEST(LostHits, HitsLostBeforeAReadingFromTheStartEndOnce)
{
    const QString systemError = QStringLiteral(
        "<html lang=\"ja\"><body><div id=\"information_body\">システムエラーが発生しました</div></body></html>");
    const TodaysRegister before = TodaysRegister::numbered(60);
    // The new keys run from 13900000 to 13900099 and push hit 5 to position 105. At 50 hits a page
    // that is page 3, too far from page 1 for the search around the old place to find it.
    TodaysRegister moved = before;
    for (int k = 0; k < 100; ++k)
        moved.brokers.insert(k,
                             TodaysBroker{QStringLiteral("139%1").arg(k, 5, 10, QLatin1Char('0')),
                                          QStringLiteral("新規%1").arg(k), QStringLiteral("新規　一郎"),
                                          QStringLiteral("東京都港区%1丁目").arg(k), QString()});
    const QStringList lostKeys = {hitKey(3), hitKey(4)};
    struct Case
    {
        const char *name;
        bool lostAgain; // the pages of hits 3 and 4 still lack the licence number
    };
    // Both cases expect the same outcome: a hit already listed as lost gets no row, even if its
    // page reads the second time.
    const Case cases[] = {
        {"TheirPagesStillFail", true},
        {"TheirPagesReadNow", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeRunContext ctx;
        auto buffer = std::make_unique<QBuffer>();
        buffer->open(QIODevice::WriteOnly);
        // Ownership moves to the output file on the next line; this pointer is kept to read the
        // rows after the run.
        const QBuffer *csv = buffer.get();
        ctx.state.output.outputFile.attach(std::move(buffer));
        ctx.state.place.areaQueue = QStringList{QStringLiteral("12")};
        startCrawl(ctx);
        bool listMoved = false;
        // An empty string leaves the answer to the moved register. The old list is served until
        // hit 5's overview is first asked for; from then on each result page shows the moved list.
        moved.serve(ctx, [&](CrawlState state, const QString &key) {
            if (state == CrawlState::ResultPage)
                return listMoved ? QString() : before.resultPage(ctx.state.place.list.requestedResultPage);
            if (state != CrawlState::OverviewPage)
                return QString();
            if (key == hitKey(5)) {
                listMoved = true;
                return systemError;
            }
            // Before the move hits 3 and 4 fail in both cases, so that they are lost ahead of the
            // suspect.
            if (lostKeys.contains(key) && (c.lostAgain || !listMoved))
                return CrawlPages::overviewPage(false);
            return QString();
        });

        ASSERT_EQ(ctx.finishCodes, QList<StopCode>{StopCode::None});
        // Without this note the run would have found hit 5 nearby, and the reading from the start
        // would go untested.
        ASSERT_TRUE(ctx.state.place.note.contains(QStringLiteral("前回の業者が一覧にないため")))
            << "the suspect was not found near its place";
        QStringList ended;
        // A row opens with a quote, so its eight-character key starts at byte 1. The empty piece
        // after the last line break is skipped.
        for (const QByteArray &line : csv->data().split('\n')) {
            if (!line.isEmpty())
                ended << QString::fromLatin1(line.mid(1, 8));
        }
        QStringList listed;
        // The header line is dropped, trimming removes the CR left by the split, and field 2 is
        // the broker's key, as in Header.
        for (const QByteArray &line : lostHitsBytes(ctx).split('\n').mid(1)) {
            if (!line.isEmpty())
                listed << parseCsvLine(fromAnsi(line.trimmed()))->value(2);
        }
        EXPECT_EQ(listed, lostKeys + QStringList{hitKey(5)});
        ended += listed;
        for (const TodaysBroker &broker : moved.brokers)
            EXPECT_EQ(ended.count(broker.key), 1) << broker.key.toStdString();
        // With each of the 160 brokers counted once, an equal total also rules out keys from
        // outside the register.
        EXPECT_EQ(ended.size(), moved.brokers.size());
    }
}

TEST(LostHits, ALineThatCannotBeWrittenEndsTheRun)
{
    struct Case
    {
        const char *name;
        bool overviewComplete;
        QString expectedFile;
    };
    const Case cases[] = {
        {"TheRowOnAFullDisk", true, QStringLiteral("brokers.csv")},
        {"TheListOfLostHitsInAFolderThatIsGone", false, QStringLiteral("gone/brokers_未取得.csv")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeRunContext ctx;
        // Ten bytes are fewer than one row needs, so the first row already fails partway.
        auto device = std::make_unique<FullDevice>(10);
        FullDevice *disk = device.get();
        ctx.state.output.outputFile.attach(std::move(device));
        // The folder does not exist, so the list of lost hits cannot be created there. The output
        // itself is the attached device and does not depend on this path.
        if (!c.overviewComplete)
            ctx.state.output.outputPath = ctx.files.filePath(QStringLiteral("gone/brokers.csv"));
        // One prefecture of one hit: a lost hit is listed at its end.
        ctx.state.place.areaQueue = QStringList{QStringLiteral("12")};
        startCrawl(ctx);
        showPage(ctx.browser1, CrawlPages::searchPage());
        showPage(ctx.browser1, CrawlPages::resultList(1, 1, 1, 1, 1));
        showPage(ctx.browser2, CrawlPages::officePage(QStringLiteral("本店")));
        for (int load = 0; load < (c.overviewComplete ? 1 : 3); ++load)
            showPage(ctx.browser2, CrawlPages::overviewPage(c.overviewComplete));

        EXPECT_EQ(ctx.finishCodes, QList<StopCode>{StopCode::OutputFailed});
        EXPECT_EQ(ctx.state.stopCode, StopCode::OutputFailed);
        EXPECT_EQ(ctx.state.output.failedPath, ctx.files.filePath(c.expectedFile));
        EXPECT_FALSE(ctx.state.output.failedReason.isEmpty());
        // Stays false in the full-disk case although 10 bytes went out: a partly written row does
        // not count.
        EXPECT_FALSE(ctx.state.output.rowsWritten);
        // One office page and up to three overview loads make four at most.
        EXPECT_TRUE(ctx.browser2.navigations.size() <= 4) << "nothing more is asked for";
        // A lost hit puts nothing in the output itself, hence 0 in the second case.
        EXPECT_EQ(disk->written.size(), c.overviewComplete ? 10 : 0);
    }
}

} // namespace
