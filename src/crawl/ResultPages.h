#pragma once

#include "extract/ResultListReader.h"

#include <QString>

// The result page that holds hit startPosition (1 when it is 0).
int startResultPage(int startPosition);

// The script that chooses page n in the selector above the list; its change
// event submits the search again for that page.
QString pageChangeScript(int page);
