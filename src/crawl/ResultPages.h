#pragma once

#include <QString>
#include <QStringList>

// The site lists at most 50 hits a page.
constexpr int HitsPerPage = 50;

// The largest hit count a result page can report. The whole register holds
// about 130,000 brokers; a larger figure comes from a garbled page and is no
// count at all.
constexpr int MaxHitCount = 9'999'999;

// The number of pages that the page selector of a result page offers (its
// options read "n/N"); 0 when the page has no selector, or the figure is
// larger than any hit count could need.
int selectorPageCount(const QStringList &lines);

// Pages for a hit count, when the selector is missing; at least 1.
int pagesForHits(int hitCount);

// The result page that holds hit startPosition (1 when it is 0).
int startResultPage(int startPosition);

// The script that chooses page n in the selector above the list; its change
// event submits the search again for that page.
QString pageChangeScript(int page);
