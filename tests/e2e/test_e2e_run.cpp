/*
 * Runs the application from its window against the fixture's site and checks both ends: the
 * requests the site logged, and the files, messages and control states the user gets. Answers to
 * message boxes and file dialogs are queued in QtPrompts before the click that brings them up. Two
 * tests let runToEnd carry the run through and look at the results afterwards; the last one
 * presses Start itself, because it has to look at the window while the run is still going.
 */
#include "E2eFixture.h"

#include "platform/AnsiCodePage.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

using EndToEnd = E2eFixture;

// Keeps the order in which the requests came, so a caller can match them by index to the
// prefectures it ticked.
QList<SiteRequest> requestsTo(const QList<SiteRequest> &all, SitePage page)
{
    QList<SiteRequest> matching;
    for (const SiteRequest &request : all) {
        if (request.page == page)
            matching << request;
    }
    return matching;
}

TEST_F(EndToEnd, SearchFormCarriesTheConditionsAndTheFirstHitIsVisited)
{
    const QList<SiteHit> tokyo = site->data().hitsIn(QStringLiteral("13"));
    ASSERT_FALSE(tokyo.isEmpty());
    // A hit holds its broker's index in brokers(). Taking the name from Tokyo's first hit makes
    // sure that the search finds at least that one.
    const QString name = site->data().brokers().at(tokyo.first().broker).tradeName;

    tickPrefectures({QStringLiteral("東京都"), QStringLiteral("大阪府")});
    control<QLineEdit>("edtName")->setText(name);
    QtPrompts::queueAnswer(MessageAnswer::No);
    ASSERT_TRUE(runToEnd(QStringLiteral("conditions.csv")));

    const QList<SiteRequest> all = site->requests();
    const QList<SiteRequest> searches = requestsTo(all, SitePage::Result);
    // One search for each ticked prefecture; a second result page for either would raise the
    // count.
    ASSERT_EQ(searches.size(), 2);
    const QString codes[] = {QStringLiteral("13"), QStringLiteral("27")};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(searches[i].field(QStringLiteral("comNameKanjiOnly")), name);
        EXPECT_EQ(searches[i].field(QStringLiteral("kenCode")), codes[i]);
        // The page size a run asks for, beyond the form's own list.
        EXPECT_EQ(searches[i].field(QStringLiteral("dispCount")), QStringLiteral("1000"));
        // No licence number was entered, so none may be sent. A null QString equals an empty one,
        // so an empty field passes.
        EXPECT_EQ(searches[i].field(QStringLiteral("licenseNoFrom")), QString());
    }

    const QList<SiteRequest> offices = requestsTo(all, SitePage::Office);
    ASSERT_FALSE(offices.isEmpty());
    EXPECT_EQ(offices.first().licenseKey, tokyo.first().key);

    // The total after the slash is left out of the comparison, as it depends on how many brokers
    // match the name.
    bool progressShown = false;
    for (const QString &text : std::as_const(statusSeen))
        progressShown |= text.startsWith(QStringLiteral("東京都 宅建業者情報 : 1/"));
    EXPECT_TRUE(progressShown) << statusSeen.join(QLatin1Char('|')).toStdString();
}

TEST_F(EndToEnd, ThreePrefecturesGiveTheKeptBrokerList)
{
    tickPrefectures({QStringLiteral("北海道"), QStringLiteral("東京都"), QStringLiteral("沖縄県")});
    QtPrompts::queueAnswer(MessageAnswer::No);
    ASSERT_TRUE(runToEnd(QStringLiteral("brokers.csv")));

    ASSERT_FALSE(QtPrompts::shownMessages().isEmpty());
    EXPECT_EQ(QtPrompts::shownMessages().last().title, QStringLiteral("処理確認"));
    expectSameAsKept(fileBytes(outputPath(QStringLiteral("brokers.csv"))), QStringLiteral("three_prefectures.csv"));

    // The broker whose overview page never came whole has no row: the end
    // message says so, with the warning icon, and the list beside the file
    // names exactly that hit.
    const QtPrompts::Shown &end = QtPrompts::shownMessages().last();
    EXPECT_EQ(end.flags, MessageFlags::WarningQuestion);
    const QString lostList = outputPath(QStringLiteral("brokers_未取得.csv"));
    EXPECT_TRUE(end.text.contains(QStringLiteral("1件"))) << end.text.toStdString();
    EXPECT_TRUE(end.text.contains(lostList)) << end.text.toStdString();
    const QList<QByteArray> lost = fileBytes(lostList).split('\n');
    ASSERT_EQ(lost.size(), 3) << "a header, one hit, the end of the last line";
    // The list is compared as raw bytes, so the expected text has to be put into the ANSI code
    // page first.
    EXPECT_TRUE(lost[1].startsWith(toAnsi(QStringLiteral("\"東京都\",\"")))) << lost[1].toStdString();
    EXPECT_TRUE(lost[1].contains("\"13000906\""));

    // Pages that came incomplete were loaded again, at most three times each.
    const QList<SiteRequest> all = site->requests();
    // Matches page and key together, since the office and overview pages of one broker are loaded
    // and repeated separately.
    auto loads = [&](SitePage page, const QString &key) {
        int count = 0;
        for (const SiteRequest &request : all)
            count += request.page == page && request.licenseKey == key;
        return count;
    };
    // Only 13000906 is on the list of lost hits, so the others came whole on their last load:
    // 13000901 on the second, 13000903 and 13000905 on the third. 13000906 used up its three loads
    // without success.
    EXPECT_EQ(loads(SitePage::Office, QStringLiteral("13000901")), 2);
    EXPECT_EQ(loads(SitePage::Office, QStringLiteral("13000903")), 3);
    EXPECT_EQ(loads(SitePage::Overview, QStringLiteral("13000905")), 3);
    EXPECT_EQ(loads(SitePage::Overview, QStringLiteral("13000906")), 3);

    // The number is padded to three digits, file_001.txt to file_005.txt, and a sixth file must
    // not be there.
    for (int n = 1; n <= 5; ++n)
        EXPECT_TRUE(
            QFileInfo::exists(folder.path() + QStringLiteral("/db/file_%1.txt").arg(n, 3, 10, QLatin1Char('0'))));
    EXPECT_FALSE(QFileInfo::exists(folder.path() + QStringLiteral("/db/file_006.txt")));
}

} // namespace

namespace {

TEST_F(EndToEnd, StartLocksTheWindowAndAsksForTheSearchPage)
{
    tickPrefectures({QStringLiteral("沖縄県")});
    // Hold the search page so that the run waits at its first step.
    FaultMatch searchPage;
    searchPage.page = SitePage::Search;
    // The count of 1 limits the delay to a single request.
    site->setFault(searchPage, Fault::Delay, 1);
    QtPrompts::queueSaveFileName(outputPath(QStringLiteral("locked.csv")));
    QTest::mouseClick(control<QAbstractButton>("btnAction"), Qt::LeftButton);

    // No events are processed between the click and these checks, so the controls must be locked
    // by the time the click returns.
    for (const char *name : {"edtName", "cmbLic", "clstArea", "chkArea", "btnAction", "btnClear"})
        EXPECT_FALSE(control<QWidget>(name)->isEnabled()) << name;
    EXPECT_TRUE(control<QAbstractButton>("btnCancel")->isEnabled());
    EXPECT_EQ(control<QLabel>("lblStatus")->text(), QStringLiteral("ページ情報を取得中です。しばらくお待ちください。"));

    QElapsedTimer clock;
    clock.start();
    // Processes events until the site has logged a request. After 20 seconds it gives up, and the
    // ASSERT below fails instead of the test hanging.
    while (site->requests().isEmpty() && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(site->requests().isEmpty());
    EXPECT_EQ(site->requests().first().method, QStringLiteral("GET"));
    EXPECT_EQ(site->requests().first().path, QStringLiteral("/ZIZORO/zizoroKensaku.do"));

    // Two confirmed presses end the run at once.
    QtPrompts::queueAnswer(MessageAnswer::Yes);
    // Each press of the cancel button takes one queued answer, so both must be queued before the
    // first click.
    QtPrompts::queueAnswer(MessageAnswer::Yes);
    QTest::mouseClick(control<QAbstractButton>("btnCancel"), Qt::LeftButton);
    QTest::mouseClick(control<QAbstractButton>("btnCancel"), Qt::LeftButton);
    EXPECT_TRUE(control<QAbstractButton>("btnAction")->isEnabled());
    // A single line end means that the file holds its header and no broker rows.
    EXPECT_EQ(fileBytes(outputPath(QStringLiteral("locked.csv"))).count('\n'), 1);
}

} // namespace
