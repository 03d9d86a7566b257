#pragma once

struct RunPlace;
struct RunOutput;

// What the reading does with the result page it has, while a seek is under
// way (see Seek in ListPlace.h).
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
// reading goes on after it (the occurrence nearest its old number, should
// the list show it twice). Not found, the next page is looked at, then the
// page before. Gone from all three, the prefecture is read from its first
// hit (in the run's first prefecture, from where its reading began: the
// first hit of the start position's page), the hits of
// `output` passing as done, and the place's note says so. Without a hit to
// look for, the reading goes on at the number. The seek ends unless another
// page is asked for.
SeekStep resolveSeek(RunPlace &place, const RunOutput &output, int firstHit);
