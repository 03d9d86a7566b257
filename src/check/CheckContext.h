#pragma once

#include "crawl/CrawlView.h"
#include "crawl/HarvestRun.h"
#include "crawl/RunContext.h"

#include <QElapsedTimer>
#include <QTimer>

#include <functional>

// What the road of a run reaches when a site check walks it: both browsers,
// the run state with one prefecture queued and the window's default
// conditions, the run's pause and page time-out. A check keeps no place, and
// the rows and lost hits the road writes go to memory, never to a file; the
// road never waits in a check (its list of waits is empty).
class CheckContext : public RunContext, private CrawlView
{
public:
    // seen hears of every page the road awaited, finished of the end of the
    // walk, once.
    CheckContext(Browser &browser1, Browser &browser2, std::function<void(const SeenPage &)> seen,
                 std::function<void(StopCode)> finished);

    // The search is for the prefecture at index in the prefecture list.
    void setPrefecture(int index, const QString &name);

    // Fire when the page or script result last asked for has not come, and
    // for a tick of a wait.
    QTimer &pageTimer() { return m_pageTimer; }
    QTimer &tickTimer() { return m_tickTimer; }

    HarvestRun &run() override { return m_run; }
    const HarvestRun &runState() const { return m_run; }
    Browser &webBrowser1() override { return m_browser1; }
    Browser &webBrowser2() override { return m_browser2; }
    CrawlView &view() override { return *this; }
    void finishRun(StopCode code) override;
    SiteAddresses site() const override { return SiteAddresses::configured(); }
    QString pageCopyFolder() const override { return QString(); }
    void armPageTimeout() override;
    void disarmPageTimeout() override { m_pageTimer.stop(); }
    qint64 clockMs() const override { return m_clock.elapsed(); }
    void armTick(int ms) override { m_tickTimer.start(ms); }
    void disarmTick() override { m_tickTimer.stop(); }
    void placeReached() override {}
    void pageSeen(const SeenPage &page) override { m_seen(page); }

private:
    SearchConditions conditions() const override;
    OutputChoices outputChoices() const override { return OutputChoices(); }
    QString areaItemText(int index) const override;
    void setStatus(const QString &) override {}
    void stepProgress() override {}
    void setTaskbarProgressValue(qint64) override {}
    qint64 taskbarProgressValue() const override { return 0; }

    Browser &m_browser1;
    Browser &m_browser2;
    HarvestRun m_run;
    int m_prefectureIndex = -1;
    QString m_prefectureName;
    std::function<void(const SeenPage &)> m_seen;
    std::function<void(StopCode)> m_finished;
    bool m_ended = false;
    QTimer m_pageTimer;
    QTimer m_tickTimer;
    QElapsedTimer m_clock;
};
