// Runs that go on for hours: where a run goes on after it stopped, what the
// site's failures cost, and that a stop costs no row.

#include "CrawlDriver.h"

#include "crawl/LostHits.h"
#include "crawl/ResultPages.h"
#include "extract/BrokerFile.h"
#include "extract/CsvFile.h"
#include "extract/ResultListReader.h"
#include "platform/AnsiCodePage.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

using CrawlPages::hitKey;

const QString Base = QStringLiteral("https://site.test/ZIZORO/");

// The register of one prefecture as its result list shows it: one office
// ("本店") per key, 50 hits a page.
struct Register
{
    QStringList keys;

    static Register numbered(int hits)
    {
        Register r;
        for (int n = 1; n <= hits; ++n)
            r.keys << hitKey(n);
        return r;
    }
    int pages() const { return pagesForHits(int(keys.size())); }

    QString page(int n) const
    {
        QString selector = QStringLiteral("<select id=\"pageListNo1\">\n");
        for (int p = 1; p <= pages(); ++p)
            selector += QStringLiteral("<option value=\"%1\">%1/%2</option>\n").arg(p).arg(pages());
        selector += QStringLiteral("</select>\n");
        QString table;
        const int first = (n - 1) * HitsPerPage;
        for (int k = first; k < qMin(int(keys.size()), first + HitsPerPage); ++k)
            table += QStringLiteral("<tr>\n<td>%1</td>\n<td>東京都知事</td>\n<td>(1)第000000号</td>\n"
                                    "<td><a href=\"javascript:js_ShowDetail('%2')\">業者</a></td>\n"
                                    "<td>代表</td>\n<td>本店</td>\n<td>東京都</td>\n</tr>\n")
                         .arg(k + 1)
                         .arg(keys.at(k));
        return QStringLiteral(
                   "<html lang=\"ja\">\n<body>\n<div class=\"result clr\">\n検索結果：%1件\n</div>\n%2<table>\n%3"
                   "</table>\n</body>\n</html>")
            .arg(keys.size())
            .arg(selector, table);
    }
};

const QString SystemError = QStringLiteral(
    "<html lang=\"ja\"><body><div id=\"information_body\">システムエラーが発生しました</div></body></html>");

// Plays the site for a run over one prefecture (東京都): every page asked
// for is answered as `answer` says, until the run ends or `until` holds.
struct SiteScript
{
    FakeRunContext &ctx;
    Register site;
    // The page for a request: the search page, the result page n, or a
    // broker's office (office true) or overview page; empty for the site's
    // own answer. A page of "!" is a failed load.
    std::function<QString(CrawlState state, const QString &key, int page)> answer;

    QString siteAnswer(CrawlState state, const QString &key, int page) const
    {
        switch (state) {
        case CrawlState::SearchPage:
            return CrawlPages::searchPage();
        case CrawlState::ResultPage:
            return site.page(page);
        case CrawlState::OfficePage:
            return CrawlPages::officePage(QStringLiteral("本店"));
        default:
            return CrawlPages::overviewPage(true).replace(QStringLiteral("012345"), key);
        }
    }

    void run(const std::function<bool()> &until = [] { return false; })
    {
        for (int guard = 0; guard < 2000 && ctx.finishCodes.isEmpty() && !until(); ++guard) {
            const CrawlState state = ctx.state.crawlState;
            if (state == CrawlState::SiteBusy) {
                ctx.tick();
                continue;
            }
            const QString key = ctx.state.place.currentKey();
            const int page = ctx.state.place.list.requestedResultPage;
            QString html = answer ? answer(state, key, page) : QString();
            if (html.isEmpty())
                html = siteAnswer(state, key, page);
            ScriptedBrowser &browser = state == CrawlState::SearchPage || state == CrawlState::ResultPage
                ? ctx.browser1
                : ctx.browser2;
            if (html == QLatin1String("!"))
                browser.completeNavigation(true);
            else
                showPage(browser, html);
        }
    }
};

QStringList rowKeys(const QBuffer &csv)
{
    QStringList keys;
    for (const QByteArray &line : csv.data().split('\n')) {
        if (!line.isEmpty())
            keys << QString::fromLatin1(line.mid(1, 8));
    }
    return keys;
}

QBuffer *memoryOutput(FakeRunContext &ctx)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->open(QIODevice::WriteOnly);
    QBuffer *csv = buffer.get();
    ctx.state.output.outputFile.attach(std::move(buffer));
    return csv;
}

QByteArray lostHitsBytes(const FakeRunContext &ctx)
{
    QFile file(lostHitsPath(ctx.state.output.outputPath));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList hitKeys(int first, int last)
{
    QStringList keys;
    for (int n = first; n <= last; ++n)
        keys << hitKey(n);
    return keys;
}

// A resumed run had done the first hits of `before` (their rows are in the
// output, the last of them kept with the place); meanwhile the register
// changed to `now`. Whatever moved, every hit of the list that is not in the
// output gets its row after the place, none twice. A run from a start
// position had read from the first hit of that position's page.
TEST(ResumeByHit, TheRunFindsItsPlaceWhereverTheListMovedIt)
{
    struct Case
    {
        const char *name;
        Register before;
        int done; // hits of `before` the stopped run had done
        Register now;
        QStringList written; // the rows the resumed run writes, in order
        bool note;           // the status line says the hit was not found
        int startPosition = 0;
    };
    const Register hundredTwenty = Register::numbered(120);
    const Register threeHundred = Register::numbered(300);
    auto changed = [](Register r, const std::function<void(QStringList &)> &change) {
        change(r.keys);
        return r;
    };
    auto gained = [](int count) {
        return [count](QStringList &keys) {
            for (int k = 0; k < count; ++k)
                keys.insert(0, QStringLiteral("139%1").arg(k, 5, 10, QLatin1Char('0')));
        };
    };
    auto lost = [](int first, int last) {
        return [first, last](QStringList &keys) { keys.remove(first - 1, last - first + 1); };
    };
    const QStringList gainedKeys = changed(Register(), gained(110)).keys;
    Register twice = hundredTwenty;
    twice.keys.insert(70, hitKey(70)); // two offices of one name, hits 70 and 71
    const Case cases[] = {
        {"Unchanged", hundredTwenty, 70, hundredTwenty, hitKeys(71, 120), false},
        {"ALicenceGainedBeforeIt", hundredTwenty, 70, changed(hundredTwenty, gained(1)), hitKeys(71, 120), false},
        // Hit 70 stands on the next page.
        {"MovedForwardAPage", hundredTwenty, 70, changed(hundredTwenty, gained(31)), hitKeys(71, 120), false},
        // Hit 70 stands on the page before.
        {"MovedBackAPage", hundredTwenty, 70, changed(hundredTwenty, lost(1, 25)), hitKeys(71, 120), false},
        // Hit 200 stood on page 4 and stands on page 1 of 3: the list is read
        // from the start, the hits done pass.
        {"MovedBackMoreThanAPage", threeHundred, 200, changed(threeHundred, lost(1, 170)), hitKeys(201, 300), true},
        // Hit 70 stands on page 4: the gained hits are read too.
        {"MovedForwardMoreThanAPage", hundredTwenty, 70, changed(hundredTwenty, gained(110)),
         gainedKeys + hitKeys(71, 120), true},
        {"ItIsGone", hundredTwenty, 70, changed(hundredTwenty, lost(70, 70)), hitKeys(71, 120), true},
        // Hit 110 stood on page 3; the list has one page now.
        {"TheListShrankBelowItsPage", hundredTwenty, 110, changed(hundredTwenty, lost(1, 80)), hitKeys(111, 120),
         false},
        {"ADuplicateIdOneDone", twice, 70, twice, QStringList{hitKey(70)} + hitKeys(71, 120), false},
        {"ADuplicateIdBothDone", twice, 71, twice, hitKeys(71, 120), false},
        // Read from hit 51 on; hit 100 is gone and 30 licences before it:
        // hits 101 to 105 now stand before the start position.
        {"FromAStartPositionTheHeadGone", hundredTwenty, 100,
         changed(changed(hundredTwenty, lost(100, 100)), lost(1, 30)), hitKeys(101, 120), true, 75},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeRunContext ctx;
        QBuffer *csv = memoryOutput(ctx);
        ctx.state.place.areaQueue = QStringList{QStringLiteral("12")};
        ctx.state.place.startPosition = c.startPosition;
        const int firstDone = c.startPosition > 0 ? (pageOfHit(c.startPosition, HitsPerPage) - 1) * HitsPerPage : 0;
        for (int k = firstDone; k < c.done; ++k)
            countDone(ctx.state.output.doneHits, DoneHit{c.before.keys.at(k), QStringLiteral("本店")});
        const DoneHit last{c.before.keys.at(c.done - 1), QStringLiteral("本店")};
        ctx.state.place.list.markDone(c.done, last);
        ctx.state.place.list.seekAfter(c.done, last, HitsPerPage);
        startCrawl(ctx);
        SiteScript{ctx, c.now, {}}.run();

        EXPECT_EQ(rowKeys(*csv), c.written);
        EXPECT_EQ(ctx.finishCodes, QList<StopCode>{StopCode::None});
        EXPECT_EQ(ctx.window.status.contains(QStringLiteral("前回の業者が一覧にないため")), c.note)
            << ctx.window.status.toStdString();
    }
}

// A page captured after a stop was asked for is not read: the run ends at
// once, and the hit is neither written nor listed as lost.
TEST(StopDuringAPage, TheHitStaysUndone)
{
    struct Case
    {
        const char *name;
        CrawlState state;
        bool complete;
    };
    const Case cases[] = {
        {"OfficePage", CrawlState::OfficePage, true},
        {"SoundOverviewPage", CrawlState::OverviewPage, true},
        // Its last attempt would have listed the broker as lost.
        {"OverviewPageOnItsLastAttempt", CrawlState::OverviewPage, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeRunContext ctx;
        QBuffer *csv = memoryOutput(ctx);
        reach(ctx, Await::OfficeNavigation);
        if (c.state == CrawlState::OverviewPage) {
            showPage(ctx.browser2, CrawlPages::officePage(QStringLiteral("本店")));
            if (!c.complete) {
                showPage(ctx.browser2, CrawlPages::overviewPage(false));
                showPage(ctx.browser2, CrawlPages::overviewPage(false));
            }
        }
        ctx.browser2.completeNavigation();
        ctx.state.stopCode = StopCode::Cancel;
        ctx.browser2.deliverScriptResult(ScriptedBrowser::captureOf(c.state == CrawlState::OfficePage
                                                                        ? CrawlPages::officePage(QStringLiteral("本店"))
                                                                        : CrawlPages::overviewPage(c.complete)));

        EXPECT_EQ(ctx.finishCodes, QList<StopCode>{StopCode::Cancel});
        EXPECT_TRUE(rowKeys(*csv).isEmpty());
        EXPECT_TRUE(ctx.state.health.pendingLost.isEmpty());
        EXPECT_TRUE(lostHitsBytes(ctx).isEmpty());
        EXPECT_EQ(ctx.state.place.list.hitsDone, 0);
    }
}

// Only the site's own page of the broker gives its office. Its failure page
// is the site failing, with waits; a notice gets one wait, the first, and one
// more try; the form gets none. A page that cannot be used costs the row its
// office's date and postal code, never the row.
TEST(OfficePage, APageThatCannotBeUsedCostsTheOfficeNotTheRow)
{
    const QString notice = QStringLiteral(
        "<html lang=\"ja\"><body><p>ただいまアクセスが集中しております。</p></body></html>");
    struct Case
    {
        const char *name;
        QString page;
        QString afterTheWait; // what the office page is after the one wait; empty: no wait
        bool officeRead;
    };
    const Case cases[] = {
        {"BusyNotice", notice, notice, false},
        {"BusyNoticeThatClears", notice, CrawlPages::officePage(QStringLiteral("本店")), true},
        {"OneLinePage", QStringLiteral("<html><body>Service Unavailable</body></html>"), notice, false},
        {"IdleSessionSentToTheForm", CrawlPages::searchPage(), QString(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeRunContext ctx;
        QBuffer *csv = memoryOutput(ctx);
        reach(ctx, Await::OfficeNavigation);
        for (int load = 0; load < 3; ++load)
            showPage(ctx.browser2, c.page);
        if (!c.afterTheWait.isEmpty()) {
            ASSERT_EQ(ctx.state.crawlState, CrawlState::SiteBusy);
            EXPECT_EQ(ctx.state.health.retry, Retry::OfficePageOnce);
            while (ctx.state.crawlState == CrawlState::SiteBusy)
                ctx.tick();
            ASSERT_EQ(ctx.state.crawlState, CrawlState::OfficePage);
            showPage(ctx.browser2, c.afterTheWait);
        }
        ASSERT_EQ(ctx.state.crawlState, CrawlState::OverviewPage);
        showPage(ctx.browser2, CrawlPages::overviewPage(true));

        const std::optional<BrokerFile> file =
            readBrokerList(toAnsi(CsvFile::formatLine(csvHeader())) + "\r\n" + csv->data()).file;
        ASSERT_TRUE(file);
        ASSERT_EQ(file->rows.size(), 1);
        EXPECT_EQ(file->rows[0][Column::OfficePostalCode].isEmpty(), !c.officeRead);
        EXPECT_EQ(ctx.state.output.rowsWithoutOffice, c.officeRead ? 0 : 1);
        EXPECT_EQ(ctx.state.health.siteWaits, 0) << "the waits for a failing site are not touched";
    }
}

// A site failure page in place of the office page is the site failing: its
// waits follow.
TEST(OfficePage, TheSitesFailurePageIsWaitedFor)
{
    FakeRunContext ctx;
    memoryOutput(ctx);
    reach(ctx, Await::OfficeNavigation);
    for (int load = 0; load < 3; ++load)
        showPage(ctx.browser2, SystemError);

    EXPECT_EQ(ctx.state.crawlState, CrawlState::SiteBusy);
    EXPECT_EQ(ctx.state.health.retry, Retry::OfficePage);
}

// Office pages that cannot be used, broker after broker: the run stops
// asking for them, asks for one again every hundred hits, and reads them
// again once one reads. Every hit gets its row.
TEST(OfficePage, OfficePagesThatCannotBeUsedAreNoLongerAskedFor)
{
    struct Case
    {
        const char *name;
        int readableFrom; // the first hit whose office page reads again (0: none)
        int officeRequests;
        int rowsWithoutOffice;
    };
    const Case cases[] = {
        // Three brokers with three loads each, then one try at hit 103.
        {"AlwaysTheForm", 0, 3 * 3 + 1, 120},
        // The try at hit 103 reads: hits 104 to 120 are read with theirs.
        {"BackPartway", 60, 3 * 3 + 1 + 17, 102},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeRunContext ctx;
        QBuffer *csv = memoryOutput(ctx);
        ctx.state.place.areaQueue = QStringList{QStringLiteral("12")};
        startCrawl(ctx);
        int officeRequests = 0;
        bool noteShown = false;
        SiteScript{ctx, Register::numbered(120),
                   [&](CrawlState state, const QString &key, int) {
                       if (ctx.window.status.contains(QStringLiteral("事務所ページを読めないため")))
                           noteShown = true;
                       if (state != CrawlState::OfficePage)
                           return QString();
                       ++officeRequests;
                       const bool readable = c.readableFrom > 0 && key.mid(2).toInt() >= c.readableFrom;
                       return readable ? QString() : CrawlPages::searchPage();
                   }}
            .run();

        EXPECT_EQ(ctx.finishCodes, QList<StopCode>{StopCode::None});
        EXPECT_EQ(rowKeys(*csv).size(), 120);
        EXPECT_EQ(officeRequests, c.officeRequests);
        EXPECT_EQ(ctx.state.output.rowsWithoutOffice, c.rowsWithoutOffice);
        EXPECT_TRUE(noteShown);
        EXPECT_TRUE(lostHitsBytes(ctx).isEmpty());
    }
}

// Overview pages that come whole but as pages no reader knows, while the
// list answers, are the site changed: the run ends after the third broker,
// with no hit listed as lost and its place before the first of them, and the
// last such page kept.
TEST(OverviewPage, PagesOfAnUnknownFormEndTheRunWithinAFewBrokers)
{
    QTemporaryDir copies;
    FakeRunContext ctx;
    ctx.copyFolder = copies.path();
    QBuffer *csv = memoryOutput(ctx);
    ctx.state.place.areaQueue = QStringList{QStringLiteral("12")};
    startCrawl(ctx);
    int overviewRequests = 0;
    SiteScript{ctx, Register::numbered(120),
               [&](CrawlState state, const QString &key, int) {
                   if (state != CrawlState::OverviewPage || key.mid(2).toInt() <= 5)
                       return QString();
                   ++overviewRequests;
                   return QStringLiteral("<html lang=\"ja\">\n<body>\n<div class=\"gaiyo\">%1</div>\n</body>\n</html>")
                       .arg(key);
               }}
        .run();

    EXPECT_EQ(ctx.finishCodes, QList<StopCode>{StopCode::SiteChanged});
    EXPECT_EQ(rowKeys(*csv).size(), 5);
    EXPECT_EQ(ctx.state.place.list.hitsDone, 5);
    EXPECT_EQ(overviewRequests, 3 * 3) << "three brokers, three loads each, no wait";
    EXPECT_TRUE(lostHitsBytes(ctx).isEmpty());
    EXPECT_EQ(ctx.state.output.unknownPagePath, copies.filePath(QStringLiteral("読めない概要ページ.txt")));
    EXPECT_TRUE(QFileInfo::exists(ctx.state.output.unknownPagePath));
}

// A result page N of several that the site keeps failing: the search that
// brings page 1 again does not count as the site answering.
TEST(BusySite, APageThatKeepsFailingEndsTheRunAfterTheLastWait)
{
    FakeRunContext ctx;
    QBuffer *csv = memoryOutput(ctx);
    ctx.state.place.areaQueue = QStringList{QStringLiteral("12")};
    startCrawl(ctx);
    SiteScript script{ctx, Register::numbered(120), [](CrawlState state, const QString &, int page) {
                          return state == CrawlState::ResultPage && page == 2 ? QStringLiteral("!") : QString();
                      }};
    QStringList waits; // "(1/2)", "(2/2)"
    script.run([&] {
        const QString which = ctx.window.status.right(5);
        if (ctx.state.crawlState == CrawlState::SiteBusy && !waits.contains(which))
            waits << which;
        return false;
    });

    EXPECT_EQ(ctx.finishCodes, QList<StopCode>{StopCode::SiteUnreachable});
    EXPECT_EQ(rowKeys(*csv).size(), 50) << "the rows before it are kept";
    EXPECT_EQ(ctx.state.place.list.hitsDone, 50) << "and the place after them";
    EXPECT_EQ(waits.size(), 2);
}

TEST(BusySite, ABrokerWhosePagesTheSiteNeverShowsIsListedAndTheRunGoesOn)
{
    struct Case
    {
        const char *name;
        CrawlState page;
        bool siteAnswersItsList;
        int rows;
    };
    const Case cases[] = {
        {"OverviewPageAlwaysTheErrorPage", CrawlState::OverviewPage, true, 4},
        {"OfficePageAlwaysTheErrorPage", CrawlState::OfficePage, true, 4},
        {"TheWholeSiteFails", CrawlState::OverviewPage, false, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeRunContext ctx;
        ctx.state.place.areaQueue = QStringList{QStringLiteral("12")};
        QBuffer *csv = memoryOutput(ctx);
        startCrawl(ctx);
        bool broken = false;
        SiteScript{ctx, Register::numbered(5),
                   [&](CrawlState state, const QString &key, int) {
                       if (state == c.page && key == hitKey(3))
                           broken = true;
                       if (state == c.page && key == hitKey(3))
                           return SystemError;
                       if (broken && !c.siteAnswersItsList && state == CrawlState::ResultPage)
                           return SystemError;
                       return QString();
                   }}
            .run();

        EXPECT_EQ(rowKeys(*csv).size(), c.rows);
        if (c.siteAnswersItsList) {
            EXPECT_EQ(ctx.finishCodes, QList<StopCode>{StopCode::None});
            EXPECT_TRUE(lostHitsBytes(ctx).contains(toAnsi(hitKey(3))));
            EXPECT_TRUE(lostHitsBytes(ctx).contains(toAnsi(QStringLiteral("サイトがこの業者のページを表示しません"))));
            EXPECT_EQ(ctx.state.output.lostHits, 1);
        } else {
            EXPECT_EQ(ctx.finishCodes, QList<StopCode>{StopCode::SiteUnreachable});
            EXPECT_EQ(ctx.state.place.list.hitsDone, 2) << "the broker is tried again when the run goes on";
            EXPECT_TRUE(lostHitsBytes(ctx).isEmpty());
        }
    }
}

// Every broker's page failing while the list still answers is the site
// failing, not the brokers: the run ends and lists none of them as lost.
TEST(BusySite, AnOutageOfEveryBrokersPageEndsTheRunAndLosesNone)
{
    FakeRunContext ctx;
    ctx.state.place.areaQueue = QStringList{QStringLiteral("12")};
    QBuffer *csv = memoryOutput(ctx);
    startCrawl(ctx);
    SiteScript{ctx, Register::numbered(60),
               [&](CrawlState state, const QString &key, int) {
                   const bool down = key > hitKey(5);
                   return state == CrawlState::OverviewPage && down ? SystemError : QString();
               }}
        .run();

    EXPECT_EQ(ctx.finishCodes, QList<StopCode>{StopCode::SiteUnreachable});
    EXPECT_EQ(rowKeys(*csv).size(), 5);
    EXPECT_TRUE(lostHitsBytes(ctx).isEmpty());
    EXPECT_EQ(ctx.state.place.list.hitsDone, 5) << "the run goes on at hit 6";
}

// "No data" for a later page, or for the search again of a prefecture whose
// list had hits, is the site failing, not the end of the prefecture.
TEST(BusySite, NoDataAfterHitsIsAFailure)
{
    const QString noData = QStringLiteral("<html lang=\"ja\">\n<form>\n<select id=\"kenCode\"></select>\n</form>\n"
                                          "<div id=\"messageText\">該当するデータが存在しません。</div>\n</html>");
    FakeRunContext ctx;
    QBuffer *csv = memoryOutput(ctx);
    ctx.state.place.areaQueue = QStringList{QStringLiteral("12")};
    startCrawl(ctx);
    int noDataAnswers = 0;
    SiteScript{ctx, Register::numbered(60),
               [&](CrawlState state, const QString &, int page) {
                   if (state == CrawlState::ResultPage && page == 2 && noDataAnswers < 3) {
                       ++noDataAnswers;
                       return noData;
                   }
                   return QString();
               }}
        .run();

    EXPECT_EQ(noDataAnswers, 3);
    EXPECT_EQ(ctx.finishCodes, QList<StopCode>{StopCode::None});
    EXPECT_EQ(rowKeys(*csv).size(), 60) << "page 2 was read after the wait";
}

TEST(BusySite, WaitsThatRunOutAfterACancelEndTheRunAsACancel)
{
    FakeRunContext ctx;
    reach(ctx, Await::OfficeNavigation);
    for (int load = 0; load < 3; ++load)
        ctx.browser2.completeNavigation(true);
    for (int wait = 0; wait < ctx.state.busyWaits.size(); ++wait) {
        ASSERT_EQ(ctx.state.crawlState, CrawlState::SiteBusy);
        while (ctx.state.crawlState == CrawlState::SiteBusy)
            ctx.tick();
        if (wait + 1 < ctx.state.busyWaits.size())
            ctx.browser2.completeNavigation(true);
    }
    // Confirmed while the last attempt loads; that attempt fails too.
    ctx.state.stopCode = StopCode::Cancel;
    ctx.browser2.completeNavigation(true);

    EXPECT_EQ(ctx.finishCodes, QList<StopCode>{StopCode::Cancel});
    EXPECT_EQ(ctx.state.stopCode, StopCode::Cancel);
}

} // namespace
