// A refresh from the previous file: only what the list shows changed is
// fetched, and what changed is reported.

#include "TodaysRegister.h"

#include "crawl/HarvestRun.h"
#include "crawl/Refresh.h"
#include "extract/BrokerFile.h"
#include "extract/CsvFile.h"
#include "extract/RowChanges.h"
#include "platform/AnsiCodePage.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <tuple>

#include <optional>

namespace {

using CrawlPages::hitKey;

QBuffer *attachBuffer(CsvFile &file)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->open(QIODevice::WriteOnly);
    QBuffer *target = buffer.get();
    file.attach(std::move(buffer));
    return target;
}

// A run over 東京都 into memory; with a previous file, a refresh from it.
struct TokyoRun
{
    FakeRunContext ctx;
    QBuffer *csv = nullptr;
    QBuffer *report = nullptr;

    explicit TokyoRun(const std::optional<BrokerFile> &previous = std::nullopt, bool fetchAll = false,
                      int startPosition = 0, bool extraColumns = false)
    {
        begin(previous, fetchAll, startPosition, extraColumns);
        if (previous)
            ctx.state.refresh.reportFile.writeLine(changeReportHeader());
        startCrawl(ctx);
    }

    // Goes on with a refresh from `previous` that stopped, as a resumed run
    // does: its lines stand in the output and the report, its place is
    // looked for, and the previous rows its rows had are taken up.
    TokyoRun(const BrokerFile &previous, const TokyoRun &stopped)
    {
        begin(previous, false, 0);
        csv->write(stopped.csv->data().mid(csv->data().size()));
        report->write(stopped.report->data());
        const HarvestRun &before = stopped.ctx.state;
        ctx.state.output.doneHits = before.output.doneHits;
        ctx.state.output.lastRow = before.output.lastRow;
        ctx.state.place.list.markDone(before.place.list.hitsDone, *before.place.list.lastDone);
        ctx.state.place.list.seekAfter(before.place.list.hitsDone, before.place.list.lastDone, HitsPerPage);
        QList<DoneHit> hitsDone;
        for (const BrokerRow &row : stopped.file().rows)
            hitsDone << DoneHit{row[Column::LicenseKey], row[Column::OfficeName]};
        takeUpEarlierPart(ctx.state.refresh, hitsDone, stopped.file().rows);
        ctx.state.refresh.changed = before.refresh.changed;
        startCrawl(ctx);
    }

    void begin(const std::optional<BrokerFile> &previous, bool fetchAll, int startPosition, bool extraColumns = false)
    {
        csv = attachBuffer(ctx.state.output.outputFile);
        ctx.state.output.extraColumns = extraColumns;
        ctx.state.output.outputFile.writeLine(csvHeader(extraColumns));
        ctx.state.place.areaQueue = QStringList{QStringLiteral("12")};
        ctx.state.place.startPosition = startPosition;
        if (previous) {
            RunRefresh &refresh = ctx.state.refresh;
            refresh.active = true;
            refresh.fetchAll = fetchAll;
            refresh.begin(*previous);
            refresh.listReadWhole = startPosition == 0;
            report = attachBuffer(refresh.reportFile);
        }
    }

    BrokerFile file() const { return *readBrokerList(csv->data()).file; }
    QList<QStringList> reportLines() const
    {
        QList<QStringList> lines;
        for (const QByteArray &line : report->data().split('\n').mid(1)) {
            if (!line.isEmpty())
                lines << *parseCsvLine(fromAnsi(line.chopped(1)));
        }
        return lines;
    }
};

BrokerFile fullRun(const TodaysRegister &site, bool extraColumns = false)
{
    TokyoRun run(std::nullopt, false, 0, extraColumns);
    site.serve(run.ctx);
    EXPECT_EQ(run.ctx.finishCodes, QList<StopCode>{StopCode::None});
    return run.file();
}

// A month later: a licence gained, one gone, a new trade name and a new
// representative (the list shows both), a new telephone (it does not).
TodaysRegister monthLater()
{
    TodaysRegister r = TodaysRegister::numbered(60);
    r.brokers[6].tradeName = QStringLiteral("新見本不動産");
    r.brokers[7].representative = QStringLiteral("見本　花子");
    r.brokers[8].phone = QStringLiteral("03-9999-9999");
    r.brokers.removeAt(4);
    r.brokers.insert(2,
                     TodaysBroker{QStringLiteral("13900001"), QStringLiteral("新規不動産"),
                                  QStringLiteral("新規　一郎"), QStringLiteral("東京都港区1丁目"),
                                  QStringLiteral("03-1111-1111")});
    return r;
}

TEST(Refresh, AnUnchangedListIsWrittenFromThePreviousFileWithoutARequest)
{
    const TodaysRegister site = TodaysRegister::numbered(60);
    const BrokerFile previous = fullRun(site);
    TokyoRun refresh(previous);
    const QStringList asked = site.serve(refresh.ctx);

    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(refresh.ctx.finishCodes, QList<StopCode>{StopCode::None});
    EXPECT_EQ(refresh.file().lines, previous.lines) << "byte for byte";
    EXPECT_TRUE(refresh.reportLines().isEmpty());
    EXPECT_TRUE(refresh.ctx.pausedAfterScripts.size() <= 4) << "a pause for each page of the list, none for a row";
}

TEST(Refresh, OnlyWhatTheListShowsChangedIsFetchedAndReported)
{
    const TodaysRegister before = TodaysRegister::numbered(60);
    const BrokerFile previous = fullRun(before);
    const TodaysRegister after = monthLater();
    TokyoRun refresh(previous);
    const QStringList asked = after.serve(refresh.ctx);

    EXPECT_EQ(asked, (QStringList{QStringLiteral("13900001"), hitKey(7), hitKey(8)}));
    const BrokerFile file = refresh.file();
    ASSERT_EQ(file.rows.size(), 60);
    // The new telephone is not seen: the list does not show it.
    EXPECT_EQ(file.lines.at(8), previous.lines.at(8)) << "hit 9 of before";
    EXPECT_EQ(file.rows.at(2)[Column::TradeName], QStringLiteral("新規不動産"));
    EXPECT_EQ(file.rows.at(6)[Column::TradeName], QStringLiteral("新見本不動産"));

    // Changes as the list is read; what is new and what is gone at the end,
    // when a new row and a gone one can be told to be one licence that moved.
    const QList<QStringList> report = refresh.reportLines();
    ASSERT_EQ(report.size(), 4);
    EXPECT_EQ(report[0],
              (QStringList{QStringLiteral("変更"), hitKey(7), QStringLiteral("本店"), QStringLiteral("新見本不動産"),
                           QStringLiteral("商号名：見本不動産7→新見本不動産")}));
    EXPECT_EQ(report[1],
              (QStringList{QStringLiteral("変更"), hitKey(8), QStringLiteral("本店"), QStringLiteral("見本不動産8"),
                           QStringLiteral("代表者名：見本　太郎8→見本　花子")}));
    EXPECT_EQ(report[2],
              (QStringList{QStringLiteral("新規"), QStringLiteral("13900001"), QStringLiteral("本店"),
                           QStringLiteral("新規不動産"), QString()}));
    EXPECT_EQ(report[3],
              (QStringList{QStringLiteral("消滅"), hitKey(5), QStringLiteral("本店"), QStringLiteral("見本不動産5"),
                           QString()}));
    EXPECT_EQ(refresh.ctx.state.refresh.added(), 1);
    EXPECT_EQ(refresh.ctx.state.refresh.changed, 2);
    EXPECT_EQ(refresh.ctx.state.refresh.gone, 1);
}

TEST(Refresh, FetchingEveryHitGivesTheFileOfAFullRunAndSeesTheNewTelephone)
{
    const BrokerFile previous = fullRun(TodaysRegister::numbered(60));
    const TodaysRegister after = monthLater();
    TokyoRun refresh(previous, true);
    const QStringList asked = after.serve(refresh.ctx);

    EXPECT_EQ(asked.size(), 60);
    EXPECT_EQ(refresh.file().lines, fullRun(after).lines);
    const QList<QStringList> report = refresh.reportLines();
    ASSERT_EQ(report.size(), 5);
    EXPECT_EQ(report[2],
              (QStringList{QStringLiteral("変更"), hitKey(9), QStringLiteral("本店"), QStringLiteral("見本不動産9"),
                           QStringLiteral("電話番号：03-0000-0009→03-9999-9999")}));
}

TEST(Refresh, GoneRowsAreOnlyThoseOfTheSearchedPrefectures)
{
    const TodaysRegister site = TodaysRegister::numbered(3);
    BrokerFile previous = fullRun(site);
    struct Case
    {
        const char *name;
        QString address;
        bool gone;
    };
    const Case cases[] = {
        {"InTheSearchedPrefecture", QStringLiteral("東京都港区"), true},
        {"InAnotherPrefecture", QStringLiteral("大阪府大阪市"), false},
        {"WithoutAnAddress", QString(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BrokerFile withGone = previous;
        BrokerRow row = previous.rows.last();
        row[Column::LicenseKey] = QStringLiteral("13800001");
        row[Column::OfficeAddress] = c.address;
        withGone.rows << row;
        withGone.lines << CsvFile::lineBytes(row.toList());
        TokyoRun refresh(withGone);
        site.serve(refresh.ctx);
        EXPECT_EQ(refresh.reportLines().size(), c.gone ? 1 : 0);
    }
}

TEST(Refresh, ARunFromAStartPositionTellsNoRowGone)
{
    const BrokerFile previous = fullRun(TodaysRegister::numbered(120));
    TokyoRun refresh(previous, false, 101);
    TodaysRegister::numbered(120).serve(refresh.ctx);

    EXPECT_EQ(refresh.ctx.finishCodes, QList<StopCode>{StopCode::None});
    EXPECT_EQ(refresh.file().rows.size(), 20);
    EXPECT_TRUE(refresh.reportLines().isEmpty());
}

// The site writes some kanji as user-defined codes: a previous file written
// with the codes and a run writing their characters agree.
TEST(Refresh, TheGaijiChoiceAloneChangesNothing)
{
    TodaysRegister site = TodaysRegister::numbered(3);
    site.brokers[1].tradeName = QStringLiteral("見本") + QChar(0xE45F) + QStringLiteral("不動産"); // 塚 as F5F4
    TokyoRun codes;
    codes.ctx.state.output.gaijiToCharacters = false;
    site.serve(codes.ctx);
    const BrokerFile previous = codes.file();
    ASSERT_TRUE(previous.rows.at(1)[Column::TradeName].contains(QChar(0xE45F)));

    TokyoRun refresh(previous, true);
    site.serve(refresh.ctx);

    EXPECT_EQ(refresh.file().rows.at(1)[Column::TradeName], QStringLiteral("見本塚不動産"));
    EXPECT_TRUE(refresh.reportLines().isEmpty());
}

// A previous file with the extra columns: a row the list shows unchanged is
// its line up to 詳細ページURL, in the columns the run writes. The staff
// counts are compared where both files have them.
TEST(Refresh, ThePreviousFilesExtraColumnsAreTakenOverAndCompared)
{
    const TodaysRegister site = TodaysRegister::withStaff(60);
    const BrokerFile withColumns = fullRun(site, true);
    const BrokerFile without = fullRun(site);
    ASSERT_TRUE(withColumns.extraColumns);
    for (const bool extraColumns : {true, false}) {
        SCOPED_TRACE(extraColumns ? "TwentyTwoColumns" : "NineteenColumns");
        TokyoRun refresh(withColumns, false, 0, extraColumns);
        EXPECT_TRUE(site.serve(refresh.ctx).isEmpty());
        EXPECT_EQ(refresh.file().lines, (extraColumns ? withColumns : without).lines);
        EXPECT_TRUE(refresh.reportLines().isEmpty());
    }

    TodaysRegister moreStaff = site;
    moreStaff.brokers[9].staff = QStringLiteral("12");
    struct Case
    {
        const char *name;
        const BrokerFile &previous;
        QList<QStringList> report;
    };
    const Case cases[] = {
        {"BothFilesCount",
         withColumns,
         {{QStringLiteral("変更"), hitKey(10), QStringLiteral("本店"), QStringLiteral("見本不動産10"),
           QStringLiteral("総従事者数：3→12")}}},
        {"ThePreviousFileCountsNot", without, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TokyoRun refresh(c.previous, true, 0, true);
        moreStaff.serve(refresh.ctx);
        EXPECT_EQ(refresh.reportLines(), c.report);
    }
}

// A previous file of the given rows, as the program writes it.
BrokerFile previousFile(const QList<BrokerRow> &rows)
{
    CsvFile file;
    QBuffer *bytes = attachBuffer(file);
    file.writeLine(csvHeader());
    for (const BrokerRow &row : rows)
        file.writeLine(row.toList());
    return *readBrokerList(bytes->data()).file;
}

// The site moved its pages since the previous file was written: 詳細ページURL
// is the site's, so no row changed, and every row points where the site is
// today.
TEST(Refresh, TheOverviewAddressFollowsTheSite)
{
    const TodaysRegister site = TodaysRegister::numbered(60);
    const BrokerFile april = fullRun(site);
    QList<BrokerRow> moved = april.rows;
    for (BrokerRow &row : moved)
        row[Column::DetailAddress] = QStringLiteral("https://old.test/OLD/tkGaiyo.do?sv_licenseNo=")
            + row[Column::LicenseKey];
    for (const bool fetchAll : {false, true}) {
        SCOPED_TRACE(fetchAll ? "FetchAll" : "FromThePreviousFile");
        TokyoRun refresh(previousFile(moved), fetchAll);
        site.serve(refresh.ctx);

        EXPECT_EQ(refresh.file().rows, april.rows);
        EXPECT_TRUE(refresh.reportLines().isEmpty());
    }
}

// Each row as one text, readable in a failure.
QStringList rowTexts(const BrokerFile &file)
{
    QStringList texts;
    for (const BrokerRow &row : file.rows)
        texts << row.toList().join(QLatin1Char(','));
    return texts;
}

// Rows of one id: a licence with two offices of one name, or a row the
// previous file holds twice. Each previous row goes to one hit at most, also
// across a stop; a hit left without one is a new office, read from the site
// and reported new. None is reported gone or changed.
TEST(Refresh, RowsOfOneIdGiveNoFalseChange)
{
    // Hit `first` has a second office of its name, in another place, as the
    // next hit: hits 11 and 12, or 50 and 51 on either side of a page.
    auto twoOfficesAt = [](int first, bool designLayout) {
        TodaysRegister r = TodaysRegister::numbered(60);
        r.designLayout = designLayout;
        TodaysBroker second = r.brokers.at(first - 1);
        second.address = QStringLiteral("東京都八王子市1丁目");
        second.phone = QStringLiteral("042-000-0000");
        r.brokers.insert(first, second);
        return r;
    };
    auto designLayout = [](TodaysRegister r) {
        r.designLayout = true;
        return r;
    };
    const TodaysRegister plain = TodaysRegister::numbered(20);
    const QString newOffice = QStringLiteral("新規 ") + hitKey(11);
    struct Case
    {
        const char *name;
        TodaysRegister before; // the register of the previous file
        TodaysRegister after;  // the register the refresh reads
        // The office page of each hit shows that hit's own office, and is
        // read for it: two offices of one name have rows of their own.
        bool ownOffices;
        bool rowTwice;        // the previous file holds row 6 twice
        bool stopAtPage2;     // the refresh stops as it asks for page 2, and goes on
        QStringList reported; // "<kind> <key>", in order
    };
    const Case cases[] = {
        {"TwoOfficesOfOneName", twoOfficesAt(11, false), twoOfficesAt(11, false), false, false, false, {}},
        {"ARowTwiceInThePreviousFile", plain, plain, false, true, false, {}},
        {"AStopBetweenTwoOfficesOfOneName", twoOfficesAt(50, true), twoOfficesAt(50, true), true, false, true, {}},
        {"ANewOfficeOfAKnownName",
         designLayout(TodaysRegister::numbered(60)),
         twoOfficesAt(11, true),
         true,
         false,
         false,
         {newOffice}},
        {"ANewOfficeOfAKnownNameInTodaysLayout",
         TodaysRegister::numbered(60),
         twoOfficesAt(11, false),
         true,
         false,
         false,
         {newOffice}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto serve = [&c](const TodaysRegister &site, TokyoRun &run) {
            if (!c.ownOffices) {
                site.serve(run.ctx);
                return;
            }
            run.ctx.state.reuseBrokerPages = false;
            site.serve(run.ctx, [&](CrawlState state, const QString &) {
                return state == CrawlState::OfficePage
                    ? TodaysRegister::officePage(site.brokers.at(run.ctx.state.place.list.detailCount - 1))
                    : QString();
            });
        };
        auto fullRunOf = [&](const TodaysRegister &site) {
            TokyoRun run;
            serve(site, run);
            return run.file();
        };
        QList<BrokerRow> rows = fullRunOf(c.before).rows;
        if (c.rowTwice)
            rows.insert(5, rows.at(5));
        const BrokerFile previous = previousFile(rows);
        std::optional<TokyoRun> stopped;
        if (c.stopAtPage2) {
            stopped.emplace(previous);
            c.after.serve(stopped->ctx, {}, [&] { return stopped->ctx.state.place.list.requestedResultPage == 2; });
            ASSERT_EQ(stopped->file().rows.size(), 50);
        }
        TokyoRun refresh = stopped ? TokyoRun(previous, *stopped) : TokyoRun(previous);
        serve(c.after, refresh);

        EXPECT_EQ(rowTexts(refresh.file()), rowTexts(fullRunOf(c.after))) << "each hit its own row";
        QStringList reported;
        for (const QStringList &line : refresh.reportLines())
            reported << line.value(0) + QLatin1Char(' ') + line.value(1);
        EXPECT_EQ(reported, c.reported);
    }
}

// A broker whose licence moved (a new key, its name, representative and
// address the same) is one line of the report, also where the refresh stopped
// after its new row and went on; an office renamed under the same licence is
// no such move.
TEST(Refresh, ALicenceThatMovedIsOneLineAlsoAcrossAStop)
{
    const TodaysRegister before = TodaysRegister::numbered(60);
    const BrokerFile previous = fullRun(before);
    TodaysRegister after = before;
    TodaysBroker moved = after.brokers.takeAt(9);
    moved.key = QStringLiteral("00000010");
    after.brokers.insert(2, moved);
    after.brokers[20].office = QStringLiteral("本社");
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "StoppedAtPage2" : "Uninterrupted");
        std::optional<TokyoRun> stopped;
        if (stop) {
            stopped.emplace(previous);
            after.serve(stopped->ctx, {}, [&] { return stopped->ctx.state.place.list.requestedResultPage == 2; });
            ASSERT_EQ(stopped->file().rows.size(), 50);
        }
        TokyoRun refresh = stopped ? TokyoRun(previous, *stopped) : TokyoRun(previous);
        after.serve(refresh.ctx);

        EXPECT_EQ(refresh.file().lines, fullRun(after).lines);
        QStringList reported;
        for (const QStringList &line : refresh.reportLines())
            reported << QStringList{line.value(0), line.value(1), line.value(2)}.join(QLatin1Char(' '));
        EXPECT_EQ(reported,
                  (QStringList{QStringLiteral("免許換え 00000010 本店"), QStringLiteral("新規 13000021 本社"),
                               QStringLiteral("消滅 13000021 本店")}));
        EXPECT_EQ(
            refresh.reportLines().value(0).value(4),
            QStringLiteral("業者ID：13000010→00000010／免許番号：東京都知事免許　(1)第000010号→東京都知事免許　(1)"
                           "第000010号"));
        const RunRefresh &counts = refresh.ctx.state.refresh;
        EXPECT_EQ(std::tuple(counts.added(), counts.moved, counts.gone), std::tuple(1, 1, 1));
    }
}

// A representative whose name holds a character CP932 lacks: the page shows
// it, last month's file holds "?" in its place. A broker whose licence moved
// is still one line, and one unchanged is no change.
TEST(Refresh, ACharacterCp932LacksChangesNothingAndMovesWithTheLicence)
{
    TodaysRegister before = TodaysRegister::numbered(60);
    before.brokers[9].representative = QStringLiteral("𠮷田　太郎");
    before.brokers[20].representative = QStringLiteral("𠮷田　次郎");
    const BrokerFile previous = fullRun(before);
    ASSERT_EQ(previous.rows.at(9)[Column::Representative], QStringLiteral("?田　太郎"));
    TodaysRegister after = before;
    TodaysBroker moved = after.brokers.takeAt(9);
    moved.key = QStringLiteral("00000010");
    after.brokers.insert(2, moved);

    TokyoRun refresh(previous);
    after.serve(refresh.ctx);

    QStringList reported;
    for (const QStringList &line : refresh.reportLines())
        reported << line.value(0) + QLatin1Char(' ') + line.value(1);
    EXPECT_EQ(reported, QStringList{QStringLiteral("免許換え 00000010")});
}

// The site said once that nothing matches for a prefecture the previous file
// holds: asked again, its list gives the refresh of a site that never said it.
TEST(Refresh, OneEmptyAnswerIsAskedAgainBeforeEveryRowIsGone)
{
    const TodaysRegister site = TodaysRegister::numbered(60);
    const BrokerFile april = fullRun(site);
    TokyoRun refresh(april);
    int emptyAnswers = 0;
    site.serve(refresh.ctx, [&](CrawlState state, const QString &) {
        if (state != CrawlState::ResultPage || emptyAnswers > 0)
            return QString();
        ++emptyAnswers;
        return QStringLiteral("<html lang=\"ja\">\n<input id=\"kenCode\">\n"
                              "<div id=\"messageText\">該当するデータが存在しません。</div>\n</html>");
    });

    EXPECT_EQ(refresh.file().rows, april.rows);
    EXPECT_TRUE(refresh.reportLines().isEmpty());
    EXPECT_EQ(refresh.ctx.finishCodes, QList<StopCode>{StopCode::None});
}

} // namespace
