#pragma once

#include <QString>

class RunContext;
struct HarvestRun;

// The list of hits that ended without a row, beside the output:
// "宅建業者一覧.csv" → "宅建業者一覧_未取得.csv".
QString lostHitsPath(const QString &outputPath);

// Adds the current hit to the list, made with its header at the first hit
// (or continued, when a resumed run had one already). False when the line
// could not be written; failedPath and failedReason then say why.
bool recordLostHit(HarvestRun &run, const QString &reason);
