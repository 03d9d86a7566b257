#pragma once

#include "crawl/CrawlView.h"
#include "crawl/HarvestRun.h"
#include "crawl/RunContext.h"

#include <QElapsedTimer>
#include <QTimer>

// What the crawl's requests and search-form scripts reach during a site
// check: both browsers, the run state with one prefecture queued and the
// window's default conditions, the run's pause and page time-out. A check
// writes no rows, keeps no place and never waits out a busy site, so those
// parts of a run do nothing here.
class CheckContext : public RunContext, private CrawlView
{
public:
    CheckContext(Browser &browser1, Browser &browser2);

    // The search is for the prefecture at index in the prefecture list.
    void setPrefecture(int index, const QString &name);

    // Fires when the page or script result last asked for has not come.
    QTimer &pageTimer() { return m_pageTimer; }

    HarvestRun &run() override { return m_run; }
    Browser &webBrowser1() override { return m_browser1; }
    Browser &webBrowser2() override { return m_browser2; }
    CrawlView &view() override { return *this; }
    void finishRun(StopCode) override {}
    SiteAddresses site() const override { return SiteAddresses::configured(); }
    QString pageCopyFolder() const override { return QString(); }
    void pause() override;
    void armPageTimeout() override;
    void disarmPageTimeout() override { m_pageTimer.stop(); }
    qint64 clockMs() const override { return m_clock.elapsed(); }
    void armTick(int) override {}
    void disarmTick() override {}
    void placeReached() override {}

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
    QTimer m_pageTimer;
    QElapsedTimer m_clock;
};
