#pragma once

#include "crawl/ListPlace.h"
#include "extract/BrokerFile.h"
#include "extract/CsvFile.h"
#include "extract/ListForm.h"
#include "extract/ListedHit.h"
#include "extract/OfficeExtract.h"
#include "extract/PageText.h"
#include "extract/ResultListReader.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// The page a browser is expected to deliver next.
enum class CrawlState {
    SearchPage = 0,
    ResultPage = 1,
    OverviewPage = 11,
    OfficePage = 12,
    SiteBusy = 50, // no page: the run waits before it asks the site again
    Stopped = 99,
};

// Why a run is to end; None while nothing asks for an end.
enum class StopCode {
    None = 0,
    Cancel = 2,
    WindowClosing = 5,
    OutputFailed = 7, // a line did not reach the output or the list of lost hits
    SiteChanged = 8,  // brokers' overview pages came whole in a form no reader knows
    SiteUnreachable = 9,
};

// What the run awaits from one browser. A request that was given up (a
// time-out) can still send its events late; these flags keep them from being
// taken for the page asked for next.
struct BrowserWait
{
    bool loading = false;      // a page was asked for and its navigation has not ended
    bool capturing = false;    // the capture script runs and its result has not come
    bool stopEchoOwed = false; // a load was stopped mid-way; its failed end is still to come
};

// A hit that ended without a row, as the list of lost hits records it.
struct LostHit
{
    QString areaName;
    int number = 0; // its number in the prefecture's list
    DoneHit hit;
    QString reason;
    std::optional<QString> identity; // as the list showed it (listedIdentity)
};

// Where the run stands: the prefecture, the page of its result list, the hit.
struct RunPlace
{
    QStringList areaQueue; // item indexes of the ticked prefectures, as decimal text
    int areaIndex = 0;
    QString areaName; // the prefecture being searched, for the status line

    // Where the first prefecture of the run begins: the start position (0
    // when the box is not ticked).
    int startPosition = 0;

    int hitCount = 0; // hits the current prefecture's first result page reports

    // Hits a page of the result list holds as the run asks for it: the
    // setting at first, the site's own size where it gives fewer, and
    // HitsPerPage once large pages failed (pagesFellBack). It holds for the
    // rest of the run, prefectures after included.
    int pageSize = HitsPerPage;
    bool pagesFellBack = false;

    // Where the reading of the current prefecture's result list stands.
    ListPlace list;
    // A word on where the reading went on, shown after the progress.
    QString note;

    // The fields of the result list's form, as its detail links post them
    // for a broker's pages; from the last list that had hits.
    QList<FormField> listForm;

    QStringList licenseQueue;       // licence keys of the current result page
    QList<HitSummary> hitSummaries; // what the list shows of each, parallel to licenseQueue
    int queueIndex = 0;

    // The current hit's office as its office page lists it; none before the
    // page is read, or when it does not list it.
    std::optional<ListedOffice> officeRows;
    // The current hit's office page could not be used (or was not asked
    // for): its row goes without the office's date and postal code.
    bool officeUnread = false;

    // Pace of the current prefecture, for the time left.
    qint64 brokerClockStartMs = 0; // clockMs() when its first broker started
    int brokerClockFrom = 0;       // detailCount of that broker; 0 until it has started
    int pageLoadsSinceClock = 0;   // pages asked of the site since then
    int hitsFetchedSinceClock = 0; // hits whose pages were asked for since then

    // A prefecture begins: its result list is yet to be read and timed.
    void resetArea();

    // The first hit the run reads of the current prefecture: in the first
    // one, the first hit of the page that holds the start position. A
    // reading again from the start begins there too, so that no hit the run
    // read is passed over.
    int firstHitOfArea() const;

    QString currentKey() const { return licenseQueue.value(queueIndex); }
    std::optional<QString> currentIdentity() const { return identityAt(queueIndex); }
    std::optional<QString> identityAt(int index) const;
    ListedHit currentHit() const { return {currentKey(), hitSummaries.value(queueIndex)}; }
    DoneHit currentDoneHit() const { return {currentKey(), hitSummaries.value(queueIndex).officeName}; }
};

// What the run asks for again when a wait for a busy site is over.
enum class Retry {
    Search,         // the search, for the result page wanted
    OfficePage,     // the current hit's office page
    OfficePageOnce, // the current hit's office page, one try after a notice
    OverviewPage,   // the current hit's overview page
    Streak,         // the hits lost one after another, from the first of them
};

// How the site has been answering: the reloads of the page now awaited, the
// waits made since it last answered properly, the hits lost one after
// another. A new run starts with a site in good health.
struct SiteHealth
{
    int retryCount = 0;       // reloads made of the detail page now awaited
    int searchRetryCount = 0; // reloads of the search made for the result page now wanted
    // Every attempt at the search page or result list that failed since the
    // list last came brought a whole page, but of no known kind: once the
    // waits are used up, the site has changed those pages.
    enum class SearchFailures { None, OnlyUnknownPages, Other } searchFailures = SearchFailures::None;
    int lostInARow = 0; // hits that ended without a row since the last row read from the site

    // Hits lost one after another: listed once a row or the end of the
    // prefecture shows that they were the brokers' and not the site's.
    QList<LostHit> pendingLost;
    // A hit whose page the site would not show through every wait: lost once
    // the site shows its result list again.
    std::optional<LostHit> suspect;
    // Brokers whose pages failed are being checked (a suspect, or a streak
    // tried again): only a row shows that the site answers again.
    bool checkingBrokers = false;

    // Office pages that could not be used while the overview pages read: the
    // site changed its office page, or stopped showing it. After a few
    // brokers in a row the run stops asking for them, and tries one again
    // every so many hits.
    struct OfficePages
    {
        int unusableInARow = 0;  // brokers whose office page was unusable and overview page read
        bool skipped = false;    // office pages are not asked for
        int hitsSinceTry = 0;    // hits read without one since they were skipped or last tried
        bool trying = false;     // the current hit's office page is the one tried again
        bool waitedOnce = false; // the current hit's notice has had its wait
    } officePages;

    // The site answered with its bare search form: the session the request
    // was made under had ended. The search page starts a new one, and the
    // request is made again: for a broker's page, the page named here; for
    // the result list, the search. So many ends in a row, each met again at
    // once, mean a site that no longer keeps sessions as it did.
    int sessionEndsInARow = 0;
    std::optional<CrawlState> afterNewSession;

    // Brokers in a row whose overview page, reloads and all, came as a page
    // of no kind that holds a row, while the list answered: the site changed.
    int changedOverviewsInARow = 0;
    QString changedOverviewKey; // the broker counted last

    // Waiting out a busy site: the waits made since the site last answered
    // properly, and what to ask for again when the wait now under way
    // (CrawlState::SiteBusy) is over.
    int siteWaits = 0;
    Retry retry = Retry::Search;
    qint64 waitEndsMs = 0;
};

// What the run writes: the broker list, the list of hits that ended without
// a row ("<output>_未取得.csv", made at the first one), and what could not be
// written.
struct RunOutput
{
    QString outputPath;
    CsvFile outputFile;
    bool rowsWritten = false;

    int lostHits = 0;
    CsvFile lostHitsFile;
    // The broker and office of the last row written; none before the first.
    std::optional<DoneHit> lastRow;
    // The hits of the output and of the list of lost hits, those of an
    // earlier part of a resumed run included.
    DoneHits doneHits;
    // The same by their listed identity, where the list showed an address:
    // a hit the list shows again on another page is told by it.
    DoneHits doneIdentities;

    // The file that could not be written, and the system's reason.
    QString failedPath;
    QString failedReason;
    // A page copy that could not be written is told once per run.
    bool pageCopyFailureShown = false;
    // Shown after the progress while the place of the run cannot be kept.
    QString placeWarning;
    // The site's gaiji are written as their ordinary characters.
    bool gaijiToCharacters = true;
    // Every row has the extra columns after 詳細ページURL.
    bool extraColumns = false;
    // Rows whose 免許有効期間 named no last day, for the end message, and
    // the first such value.
    int expiriesUnread = 0;
    QString expiryUnreadExample;
    // The labelled columns the overview pages read so far had, and how many
    // were read: a label no page had was renamed or dropped by the site.
    ColumnSet overviewLabels;
    int overviewPagesRead = 0;
    // The run ended because the site's session kept ending (SiteChanged).
    bool sessionsKeptEnding = false;
    // Rows written without their office page, which could not be read.
    int rowsWithoutOffice = 0;
    // A copy of the last page that no reader knew, and which page it stood
    // for ("業者の概要ページ", "検索ページ", "検索結果の一覧"); told when such
    // pages end the run.
    QString unknownPagePath;
    QString unknownPageName;

    // A run begins to write to path: nothing written or lost yet.
    void begin(const QString &path);
    // The row as the gaiji choice writes it.
    BrokerRow asWritten(const BrokerRow &row) const;
    // Writes a row to the output in the columns chosen. False, the file and
    // the reason noted, when it could not.
    bool writeRow(const BrokerRow &row);
    // Writes a row of a previous file from its line there: the bytes before
    // 詳細ページURL as they stand, the rest as row has it (lineRewritten).
    bool writePreviousLine(const QByteArray &line, const BrokerRow &row);
    // Notes the file that could not be written, or opened, and why. Always
    // false, for the caller to return.
    bool fail(const QString &path, const QString &reason);
};

// A refresh from the previous file of the same search: a hit whose row the
// list shows unchanged is written from the previous file, without a request;
// what changed goes to the change report ("<output>_変更.csv").
struct RunRefresh
{
    bool active = false;
    bool fetchAll = false; // every hit is fetched, and still compared
    QString previousPath;
    BrokerFile previous;
    // The rows of each hit of the previous file, by DoneHit::id(): a licence
    // may list two offices of one name, and a file may hold a row twice.
    QHash<QString, QList<int>> rowsOf;
    QVector<bool> listed; // rows whose hit this run's list has shown
    // Rows a hit of this run has had: written from the previous file, or
    // taken by the row read from the site (equal to it, or changed from it).
    // A resumed run takes them up again from its output.
    QVector<bool> served;
    // The start position left hits unread (it lies beyond the first page of
    // the run's first prefecture): no row can be told gone.
    bool listReadWhole = true;
    // A prefecture's list came short of its hit count, through its second
    // reading: some hits were never shown, so no row can be told gone.
    bool listShort = false;

    QString reportPath;
    CsvFile reportFile;
    // The hits' rows that no previous row is had by, in list order: new,
    // or, where a gone row is of the same broker, a licence moved. Their
    // lines are written at the end, when what is gone is known.
    QList<BrokerRow> addedRows;
    int changed = 0; // changed, renewals aside
    int renewed = 0;
    int moved = 0; // gone rows and added rows of one broker under another licence
    int gone = 0;  // gone: rows no hit showed that are no licence moved
    // New: the added rows that are no licence moved.
    int added() const { return int(addedRows.size()) - moved; }

    // Takes the previous file; nothing is listed yet.
    void begin(BrokerFile file);
    // The previous file's rows of the hit, in file order.
    QList<int> rowsFor(const DoneHit &hit) const { return rowsOf.value(hit.id()); }
    // The hit was shown by the list: none of its previous rows is gone.
    void markListed(const DoneHit &hit);
};

// The state of one harvest run, shared by the run controller, both browser
// drivers and the extractors. It lives as long as the main window.
struct HarvestRun
{
    CrawlState crawlState = CrawlState::SearchPage;
    StopCode stopCode = StopCode::None;

    RunPlace place;
    SiteHealth health;
    RunOutput output;
    RunRefresh refresh;

    BrowserWait browser1Wait;
    BrowserWait browser2Wait;

    // What browser 1 shows, as far as the road read it: another page of the
    // list is chosen on a list, and a search is sent from the form. A new
    // session for a broker's page leaves it on the form.
    enum class Browser1Shows { Other, SearchForm, ResultList } browser1Shows = Browser1Shows::Other;

    // The office page and overview page of the broker read last, as
    // captured, kept while both came complete: a next hit of the same broker
    // is read from them (see reuseBrokerPages).
    struct KeptPages
    {
        QString key;
        CapturedPage officePage;
        CapturedPage overviewPage;
    } keptPages;

    bool taskbarProgress = false;

    // The pause that paces requests to the site; tests set it to 0.
    int pauseMs = 500;
    // When the pause under way began (on RunContext::clockMs), none when no
    // pause is under way: it ends before the next request (see beginPause).
    std::optional<qint64> pauseSinceMs;
    // The seconds of each wait for a busy site in turn.
    QList<int> busyWaits;

    // A hit of the broker read just before is built from that broker's kept
    // pages instead of loading them again. The harvest benchmark turns it off
    // to measure a run that loads every page.
    bool reuseBrokerPages = true;

    // A site check walks the road only so far: the first result page, and
    // the pages of this many brokers more; a broker's page that fails through
    // its reloads ends it, for a check has no waits. None: a run.
    std::optional<int> checkBrokersLeft;
};

// A cancel or a closing window has asked the run to end.
inline bool stopAsked(const HarvestRun &run)
{
    return run.stopCode != StopCode::None;
}
