#pragma once

#include "crawl/DetailPageDriver.h"
#include "crawl/HarvestRun.h"
#include "extract/PageKind.h"
#include "extract/SiteAddresses.h"

#include <QThread>

#include <optional>

class Browser;
class CrawlView;

// A page the road awaited, as it came: classified, and for a broker's page
// read; or no page, the load having failed or timed out.
struct SeenPage
{
    std::optional<PageKind> kind;       // none: no page came
    const CapturedPage *page = nullptr; // the page, when one came
    std::optional<PageOutcome> outcome; // an office or overview page: what it gave
    bool timedOut = false;              // no page, for it did not come in time
};

// Everything a crawl step reaches: the shared run state, both browsers, the
// window, and the way a run ends. The run controller implements it.
class RunContext
{
public:
    virtual ~RunContext() = default;

    virtual HarvestRun &run() = 0;
    virtual Browser &webBrowser1() = 0;
    virtual Browser &webBrowser2() = 0;
    virtual CrawlView &view() = 0;

    virtual void finishRun(StopCode code) = 0;
    virtual SiteAddresses site() const = 0;
    // Folder that receives the page copies ("db" beside the settings file).
    virtual QString pageCopyFolder() const = 0;

    // Blocks the thread for what is left of a pacing pause (see beginPause);
    // 0 when it has passed already.
    virtual void pauseFor(int ms)
    {
        if (ms > 0)
            QThread::msleep(static_cast<unsigned long>(ms));
    }

    // The wait for the page or script result just asked for. Every request
    // arms it again; when it expires first, the crawl hears of it as a
    // time-out. The end of the run clears it.
    virtual void armPageTimeout() = 0;
    virtual void disarmPageTimeout() = 0;

    // A monotonic clock in milliseconds, for the estimate of the time left
    // and the waits.
    virtual qint64 clockMs() const = 0;

    // A tick of the wait for a busy site after ms milliseconds; it comes to
    // the crawl as Arrival::Tick.
    virtual void armTick(int ms) = 0;
    virtual void disarmTick() = 0;

    // The run has reached a new place (a hit has ended, a prefecture has
    // begun): the controller keeps it, so that a run that stops for any
    // reason can go on from there.
    virtual void placeReached() = 0;

    // Every page the road awaited, or its failure, before the road acts on
    // it: the site check reports each one here. A run has nothing to add.
    virtual void pageSeen(const SeenPage &) {}
};
