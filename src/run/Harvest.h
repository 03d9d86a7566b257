#pragma once

#include "crawl/RunContext.h"
#include "run/RunView.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class Browser;
class Prompts;
class RunView;

// One harvest run from Start to its end, over the shared run state. It owns
// the wiring of both browsers' events to the crawl steps.
class Harvest : public QObject, public RunContext
{
    Q_OBJECT
public:
    // executableDir: the folder that holds "db" (settings and page copies).
    Harvest(Browser &browser1, Browser &browser2, RunView &view, Prompts &prompts,
            const QString &executableDir, QObject *parent = nullptr);

    // Prepares the run state when the main window is created.
    void FormCreate();
    // Start: validates the conditions, creates the file, sends browser 1 to the search page.
    void btnActionClick();
    // Cancel: the first confirmed press asks the run to end, the second ends it.
    void btnCancelClick();
    // The main window is about to close. During a run the user is asked
    // first; false when the close is refused. Otherwise the run is told to
    // end (it ends at its next completed navigation) and its lists are
    // released; the caller then keeps the settings and closes.
    bool windowClosing();

    // RunContext
    HarvestRun &run() override { return m_run; }
    Browser &webBrowser1() override { return m_browser1; }
    Browser &webBrowser2() override { return m_browser2; }
    CrawlView &view() override { return m_view; }
    void finishRun(StopCode code) override;
    SiteAddresses site() const override;
    QString pageCopyFolder() const override;
    void pause() override;
    void armPageTimeout() override;
    void disarmPageTimeout() override;
    qint64 clockMs() const override { return m_clock.elapsed(); }

private:
    bool readStartPosition(const SearchConditions &conditions);
    bool chooseOutputPath();
    // The chosen file could not be replaced or created.
    void reportFileInUse();
    void reportCompletedRun();
    void releaseWindow();

    HarvestRun m_run;
    Browser &m_browser1;
    Browser &m_browser2;
    RunView &m_view;
    Prompts &m_prompts;
    QString m_executableDir;
    // One wait at a time: each request of the crawl restarts it.
    QTimer m_pageTimer;
    QElapsedTimer m_clock;
    // finishRun is showing the outcome; events that come meanwhile change nothing.
    bool m_finishing = false;
};
