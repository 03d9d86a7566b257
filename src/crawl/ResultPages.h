#pragma once

#include "extract/ResultListReader.h"

#include <QString>

// The page of the result list that holds hit `number` (from 1; the first
// page for 0) at pageSize hits a page.
int pageOfHit(int number, int pageSize);

// Where the reading of a prefecture begins for a start position ("件目付近
// から", about the N-th hit): the first hit of the page of 50, the largest
// page the site's form offers, that holds it (1 for 0). It does not follow
// the size of the pages a run asks for, so that a start position always
// means the same hits.
int firstHitOfStartPage(int startPosition);

// The script that sets the hits a page that the search page's form sends:
// a value the form's list does not offer is added to it, so that the site's
// own submit carries it.
QString pageSizeScript(int pageSize);

// The script that chooses page n in the selector above the list, the page
// size sent with it; its change event submits the search again for that
// page.
QString pageChangeScript(int page, int pageSize);
