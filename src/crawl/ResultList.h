#pragma once

#include <QStringList>

class RunContext;

// What a captured result page turned out to be.
enum class ResultListReading {
    Ignored,  // a stop was asked for: the page is not read
    Hits,     // licenseQueue holds its hits; resultPageCount is known
    NoHits,   // the site reports 0 hits, or that no data matches
    NotAList, // no hit and no hit count: an error page, or a list cut short
};

// Reads a captured result page into the run: the hit count (while it is still
// 0), the number of result pages, every hit's licence key and summary
// ("<authority cell>,<office name cell>"), with queueIndex back at 0.
ResultListReading parseResultList(RunContext &ctx, const QStringList &lines);
