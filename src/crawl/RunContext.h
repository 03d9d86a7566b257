#pragma once

#include "run/HarvestRun.h"

class Browser;
class RunView;

// Everything a crawl step reaches: the shared run state, both browsers, the
// window, and the way a run ends. The run controller implements it.
class RunContext
{
public:
    virtual ~RunContext() = default;

    virtual HarvestRun &run() = 0;
    virtual Browser &webBrowser1() = 0;
    virtual Browser &webBrowser2() = 0;
    virtual RunView &view() = 0;

    virtual void finishRun(int code) = 0;
    virtual QString siteBaseAddress() const = 0;
    // Folder that receives the page copies ("db" beside the executable).
    virtual QString pageCopyFolder() const = 0;

    // Blocks the thread for the run's pacing pause.
    virtual void pause() = 0;

    // The wait for the page or script result just asked for. Every request
    // arms it again; when it expires first, pageTimedOut() runs. The end of
    // the run clears it.
    virtual void armPageTimeout() = 0;
    virtual void disarmPageTimeout() = 0;

    // A monotonic clock in milliseconds, for the estimate of the time left.
    virtual qint64 clockMs() const = 0;
};
