#pragma once

#include "extract/ListedHit.h"
#include "extract/PageText.h"

#include <QList>
#include <QStringList>

#include <optional>
#include <utility>

// The largest page of hits the site's own form offers, and what a run asks
// for after large pages failed.
constexpr int HitsPerPage = 50;

// The largest hit count a result page can report. The whole register holds
// about 130,000 brokers; a larger figure comes from a garbled page and is no
// count at all.
constexpr int MaxHitCount = 9'999'999;

// What a result page shows.
struct ResultListPage
{
    QList<ListedHit> hits; // in the order of the list
    // The figure of the page's hit-count line ("検索結果：1,234件"): the first
    // that is not 0, else 0 when the page reports 0 hits; none when no line
    // reads as a count.
    std::optional<int> hitCount;
    int selectorPages = 0; // pages the page selector offers; 0 without one
    int selectedPage = 0;  // the page the selector shows chosen; 0 without one
    // The hits the page says it shows, "1件目～50件目までを表示"; none
    // where it does not say.
    std::optional<std::pair<int, int>> shownRange;
    bool saysNoData = false; // "該当するデータが存在しません" stands in the page
};

// Reads the hits, the hit count and the page selector of a result page.
// What its scripts and comments hold is not read: a row or a count left in
// a comment is none of the list's.
ResultListPage readResultList(const CapturedPage &page);

// Whether the page has a detail-link line of a result list at a place where
// its row's cells can be read: a hit.
bool listsAHit(const CapturedPage &page);

// The number of pages that the page selector of a result page offers (its
// options read "n/N"); 0 when the page has no selector, or the figure is
// larger than any hit count could need.
int selectorPageCount(const CapturedPage &page);

// Pages for a hit count at pageSize hits a page, when the selector is
// missing; at least 1.
int pagesForHits(int hitCount, int pageSize = HitsPerPage);
