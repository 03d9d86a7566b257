#pragma once

#include <QString>

struct HarvestRun;
struct LostHit;

// The list of hits that ended without a row, beside the output:
// "宅建業者一覧.csv" → "宅建業者一覧_未取得.csv".
QString lostHitsPath(const QString &outputPath);

// Adds the hit to the list, made with its header at the first one (a resumed
// run opens its list before). False when the line could not be written;
// failedPath and failedReason then say why.
bool recordLostHit(HarvestRun &run, const LostHit &hit);
