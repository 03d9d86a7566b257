#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// A hit that has ended for good: its row is written, or it is listed as lost.
struct DoneHit
{
    QString key;
    QString officeName;

    bool operator==(const DoneHit &other) const { return key == other.key && officeName == other.officeName; }

    // The same hit, whether its office name is written with the site's gaiji
    // or with their ordinary characters.
    QString id() const;
};

// The hits of the output and of the list of lost hits, by id, with how often
// each stands there (a licence may list two offices of one name).
using DoneHits = QHash<QString, int>;

// A hit as the list of today shows it: its id with the address its row
// shows, written as the output holds them (gaiji as their ordinary
// characters, what CP932 lacks as "?"), so that a row read back from the
// output has the same. Two offices of one name have two; a row the list
// shows twice has one. None where the list shows no address (the design's
// layout).
std::optional<QString> listedIdentity(const DoneHit &hit, const std::optional<QString> &address);

inline void countDone(DoneHits &hits, const DoneHit &hit)
{
    ++hits[hit.id()];
}

// The list is read again to go on after a given hit: a resumed run, a broker
// whose pages the site never shows, a streak of lost hits tried again. The
// register may have changed meanwhile, so the hit is looked for on the page
// that held it, then on the next and on the one before; when it is on none
// of them, the prefecture is read from its first hit, and every hit already
// done passes without a request (see ListPlace::passing).
struct Seek
{
    bool active = false;
    int hitsDone = 0;             // the hits before the one to go on with
    std::optional<DoneHit> after; // the last of them; none: go by number alone
    QList<int> pagesLooked;       // result pages already searched for it, the first its own
};

// Where the reading of the current prefecture's result list stands. A
// prefecture begins with a value of its own (reset()).
//
// The list has pageSize hits a page (RunPlace::pageSize, which may change
// during a run); hits are numbered from 1 in list order, and the place is
// kept in hits, never in pages.
// - resultPage is the page whose hits licenseQueue holds: hit k of the queue
//   is hit (resultPage - 1) * pageSize + k + 1. A list that arrives is read
//   only when requestedResultPage, the page browser 1 was last asked for, is
//   resultPage; otherwise resultPage is asked for.
// - firstQueueIndex is where the reading of resultPage begins when it
//   arrives; detailCount is then (resultPage - 1) * pageSize +
//   firstQueueIndex.
// - detailCount is the number of the hit being read (0 before the first):
//   while a hit is read it is (resultPage - 1) * pageSize + queueIndex + 1.
//   It counts up once per hit, never per page load.
// - hitsDone <= detailCount: the hits that have ended for good, lastDone the
//   last of them. A run that stops goes on after lastDone (a Seek), so these
//   two are what the kept place holds of the list; placeOwed says that they
//   moved since the place was last kept.
// - While seek.active, resultPage is the page the hit is looked for on, and
//   detailCount and firstQueueIndex are set once it is settled.
struct ListPlace
{
    int resultPage = 0; // 0 until the prefecture's first list arrives
    int requestedResultPage = 0;
    int resultPageCount = 0;
    bool hitsSeen = false; // a list of the prefecture had hits
    // A refresh asked a second time after the site said nothing matches.
    bool nothingMatchedAskedAgain = false;
    int firstQueueIndex = 0;
    int detailCount = 0;

    int hitsDone = 0;
    std::optional<DoneHit> lastDone;
    bool placeOwed = false;

    Seek seek;
    // The prefecture is read again from its start because the hit to go on
    // after had gone: the done hits not yet passed, by id. A hit found here
    // passes as done, once per time it was done; any other is read.
    std::optional<DoneHits> passing;

    // The hit count the latest page of the list reported.
    int lastHitCount = 0;
    // A page of the list came that was not the one asked for, and it was
    // asked for once more.
    bool otherPageAskedAgain = false;
    // The listed identities of the hits of resultPage read up to the
    // current one, with how often each stood there.
    DoneHits pageIds;
    // Hits the list showed again after they were done on another page of
    // it: each stands in the place of a hit that the list did not show.
    int repeats = 0;
    // The list did not add up to its hit count, and is read a second time.
    bool readAgain = false;

    void reset() { *this = ListPlace(); }

    // Hit `number` (from 1) has ended for good.
    void markDone(int number, const DoneHit &hit)
    {
        hitsDone = number;
        lastDone = hit;
    }

    // The list is to be read again, to go on after `after`, hit number
    // hitsDone; without it, by number alone. The page that held it, at
    // pageSize hits a page, is asked for first.
    void seekAfter(int hitsDoneBefore, const std::optional<DoneHit> &after, int pageSize);

    // Pages of another size are asked for from now on: the page to read,
    // and where on it, follow, so that the reading goes on at the same hit.
    void resizePages(int oldSize, int newSize);

    // The number of the hit that the reading of resultPage begins with, at
    // pageSize hits a page.
    int firstHitToRead(int pageSize) const { return (resultPage - 1) * pageSize + firstQueueIndex + 1; }

    // Whether the hit passes as done in a reading from the start; it is then
    // counted off.
    bool passAsDone(const DoneHit &hit);
};
