#pragma once

#include "check/CheckContext.h"
#include "check/PageReport.h"
#include "crawl/BrowserRequests.h"
#include "crawl/HarvestRun.h"

#include <QHash>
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

// The brokers whose pages a check reads: the first of the result list.
constexpr int CheckedHits = 3;

// The road of a run walked over the site's first pages, for a maintainer to
// run when the ministry changes its site and for a user before a long run:
// the search page, the search for one prefecture as a run fills it, the
// first result page, then the office and overview pages of its first
// brokers. The road's own steps ask for, reload, time and classify every
// page, with the run's pause; the check only reports each page the road
// awaited on the stream, saves it as a page copy in the folder and judges it
// by what the road made of it. It writes no list and keeps no place, and it
// never waits out a busy site: a page that fails through its reloads ends it.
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
    QString stepTitle() const;
    QString stepAddress() const;
    QString brokerPageAddress(const QString &action, const QString &withKey) const;
    QString copyName() const;
    // The page now awaited, and the one before it: a search page after a
    // result list is the search asked for again.
    QString stepKey() const;

    void pageSeen(const SeenPage &seen);
    void readResultList(PageKind kind, PageReport &report);
    void readOfficePage(const SeenPage &seen, PageReport &report);
    void readOverviewPage(const SeenPage &seen, PageReport &report);
    void report(PageReport &report, const QStringList &lines);
    void finish(StopCode code);

    QTextStream &m_out;
    QString m_copyFolder;
    CheckContext m_ctx;

    int m_pagesReported = 0;
    // The verdict of every page the road awaited, by the state that awaited
    // it and its hit: a page loaded again is judged by its last load.
    QHash<QString, bool> m_verdicts;
    bool m_layout2026 = false;
    // The page seen last, and whether it came as the road reads it: when
    // not, the same page seen next is the road's reload.
    QString m_lastKey;
    bool m_lastRead = true;
    std::optional<CheckOutcome> m_outcome;
};
