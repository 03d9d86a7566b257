#pragma once

struct RunPlace;

// What the reading does with the result page it has, while a seek is under
// way (see Seek in HarvestRun.h).
struct SeekStep
{
    enum Kind {
        ReadPage,   // read this page from firstQueueIndex; detailCount counts up to it
        AskForPage, // the reading goes on on `page`, from firstQueueIndex
        AreaDone,   // the prefecture's list ends before the hit to go on with
    } kind = ReadPage;
    int page = 0;
};

// Looks for the hit of the seek on the page the place holds. Found, the
// reading goes on after it; not found on this page, the next page is looked
// at; gone from both, the reading goes on at the hit's number, and the
// place's note says so. The seek ends unless the next page is asked for.
SeekStep resolveSeek(RunPlace &place);
