#pragma once

#include "crawl/ListPlace.h"

struct RunPlace;

// What the reading does with the result page it has, while a seek is under
// way (see Seek in ListPlace.h).
struct SeekStep
{
    enum Kind {
        ReadPage,     // read this page from firstQueueIndex; detailCount counts up to it
        AskForPage,   // the reading goes on on `page`, from firstQueueIndex
        AreaDone,     // the prefecture's list ends before the hit to go on with
        FromTheStart, // the hit is not found near its place: see readFromTheStart
    } kind = ReadPage;
    int page = 0;
};

// Looks for the hit of the seek on the page the place holds. Found, the
// reading goes on after it (the occurrence nearest its old number, should
// the list show it twice). Not found, the next page is looked at, then the
// page before. Gone from all three: FromTheStart. Without a hit to look for,
// the reading goes on at the number. The seek ends unless another page is
// asked for, or the list is to be read from the start.
SeekStep resolveSeek(RunPlace &place);

// The hit to go on after is gone, or moved further than a page: the
// prefecture is read from `firstHit` (in the run's first prefecture, where
// its reading began: the first hit of the start position's page), the hits
// `done` passing as done, and the place's note says so.
SeekStep readFromTheStart(RunPlace &place, const DoneHits &done, int firstHit);
