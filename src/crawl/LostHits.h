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

// Adds one line for `count` hits of the prefecture that its list, read
// twice, never showed (it reported hitCount), and counts them all with the
// lost hits. The line names no hit: the list never showed which.
bool recordMissingHits(HarvestRun &run, const QString &areaName, int count, int hitCount);
