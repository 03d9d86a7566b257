#pragma once

#include "extract/ResultListReader.h"

#include <QString>

// The page of the result list that holds hit `number` (from 1; the first
// page for 0).
int pageOfHit(int number);

// The first hit of the page that holds hit `number`: where the reading of a
// list begins when it is to begin at that hit (1 for 0).
int firstHitOfPage(int number);

// The script that chooses page n in the selector above the list; its change
// event submits the search again for that page.
QString pageChangeScript(int page);
