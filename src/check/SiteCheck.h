#pragma once

#include "check/CheckContext.h"
#include "check/PageReport.h"
#include "crawl/BrowserRequests.h"
#include "extract/ListedHit.h"
#include "extract/OfficeExtract.h"
#include "extract/PageText.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

class Browser;

// How a site check ends, as the program's exit code.
enum class CheckOutcome {
    AsExpected = 0,        // every page read as a run reads it
    NotAsExpected = 1,     // a page came that a run would not read
    UnknownPrefecture = 2, // the prefecture named is none of the 47
    SiteUnreachable = 4,   // a page did not come, reloads and all, or came as the site failing
};

// The brokers whose pages a check reads: the first hits of the result list.
constexpr int CheckedHits = 3;

// A short walk over the site as a run takes it, for a maintainer to run when
// the ministry changes its site and for a user before a long run: the search
// page, the search for one prefecture as a run fills it, the first result
// page, then the office and overview pages of its first hits. Each page is
// reported on the stream, saved as a page copy in the folder, and judged by
// what a run would make of it. The check is paced like a run, with its pause
// between requests, its page time-out and its two reloads of a page that
// does not come.
class SiteCheck : public QObject
{
    Q_OBJECT
public:
    // copyFolder: an existing folder for the pages read; empty: none kept.
    SiteCheck(Browser &browser1, Browser &browser2, QTextStream &out, const QString &copyFolder,
              QObject *parent = nullptr);

    // The pause between requests, 500 ms as in a run; tests set it to 0.
    void setPauseMs(int ms) { m_ctx.run().pauseMs = ms; }

    // Starts with the search page, for the prefecture at index in the
    // prefecture list.
    void start(int prefectureIndex, const QString &prefectureName);

    bool isFinished() const { return m_outcome.has_value(); }
    CheckOutcome outcome() const { return m_outcome.value_or(CheckOutcome::SiteUnreachable); }

signals:
    void finished();

private:
    enum class Step { SearchPage, ResultList, OfficePage, OverviewPage };

    BrowserId awaitedBrowser() const;
    void askForPage();
    QString stepTitle() const;
    QString stepAddress() const;
    QString copyName() const;

    void navigationCompleted(BrowserId id);
    void scriptDelivered(BrowserId id, const QString &resultAsJson);
    void timedOut();
    void pageLost(const QString &why);
    void pageCame(const QString &page);

    bool readPage(const CapturedPage &page, PageKind kind, PageReport &report);
    void readResultList(const CapturedPage &page, PageKind kind, PageReport &report);
    void readOfficePage(const CapturedPage &page, PageKind kind, PageReport &report);
    void readOverviewPage(const CapturedPage &page, PageReport &report);
    void goOn();
    void report(PageReport &report, const CapturedPage &page);
    void finish(CheckOutcome outcome);

    CheckContext m_ctx;
    QTextStream &m_out;
    QString m_copyFolder;

    Step m_step = Step::SearchPage;
    int m_reloads = 0;
    int m_pagesReported = 0;
    bool m_allAsExpected = true;
    bool m_layout2026 = false;
    QList<ListedHit> m_hits;
    int m_hitIndex = 0;
    std::optional<ListedOffice> m_office;
    std::optional<CheckOutcome> m_outcome;
};
