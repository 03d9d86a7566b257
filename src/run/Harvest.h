#pragma once

#include "crawl/RunContext.h"
#include "run/ResumeFile.h"
#include "run/RunView.h"

#include "extract/BrokerFile.h"
#include "extract/Workbook.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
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
    // dataFolder: the folder that holds "db" (settings, page copies and
    // the place of a run under way).
    Harvest(Browser &browser1, Browser &browser2, RunView &view, Prompts &prompts, const QString &dataFolder,
            QObject *parent = nullptr);

    // Prepares the run state when the main window is created.
    void FormCreate();
    // Start: offers to go on with a run that did not complete; otherwise
    // validates the conditions, creates the file, sends browser 1 to the
    // search page.
    void btnActionClick();
    // Cancel: the first confirmed press asks the run to end, the second ends it.
    void btnCancelClick();
    // Cancel without the question, as a signal to the process asks: the
    // place is kept.
    void stopRun();
    // The main window is about to close. During a run the user is asked
    // first; false when the close is refused. Otherwise the run is told to
    // end (it ends at its next completed navigation) and its lists are
    // released; the caller then keeps the settings and closes.
    bool windowClosing();

    // The name the output of the next new run takes once that run is
    // complete, its lists beside following it; until then it is written
    // under the name the save dialog gives. A resumed run takes it from its
    // place. Empty: the output keeps its name.
    void setFinalPath(const QString &path) { m_nextFinalPath = path; }

    // What a refresh found, as the end message says it: new, changed, and
    // gone where the run could tell; empty for a run that is no refresh.
    QString refreshSummary() const;

    // The workbook of the run that completed last could not be written:
    // the file and the system's reason. Its list is complete all the same.
    const std::optional<WorkbookFailure> &workbookFailure() const { return m_workbookFailure; }
    // The workbook the run that completed last wrote; empty when it wrote none.
    QString workbookWritten() const { return m_workbookWritten; }
    // What that run left at its working names when it took its final names:
    // what it did not write and could not clear (a folder where its workbook
    // would go).
    const QStringList &leftAtWorkingNames() const { return m_leftAtWorkingNames; }

    // RunContext
    HarvestRun &run() override { return m_run; }
    Browser &webBrowser1() override { return m_browser1; }
    Browser &webBrowser2() override { return m_browser2; }
    CrawlView &view() override { return m_view; }
    void finishRun(StopCode code) override;
    SiteAddresses site() const override;
    QString pageCopyFolder() const override;
    void armPageTimeout() override;
    void disarmPageTimeout() override;
    qint64 clockMs() const override { return m_clock.elapsed(); }
    void armTick(int ms) override;
    void disarmTick() override;
    void placeReached() override;

signals:
    // The run has ended and its outcome has been shown; not for a run that
    // ends because the window closes.
    void runEnded(StopCode code);
    // The rows the place is about to count are on the disk; the place is
    // saved next. A test kills the program here, and after placeSaved.
    void rowsOnDisk(qint64 outputLength);
    void placeSaved();

private:
    // Start (HarvestStart.cpp).
    bool offerResume();
    std::optional<ResumePlace> loadPlace();
    void reportPlaceSetAside(const ResumeFile::Loaded &loaded);
    bool resume(const ResumePlace &place);
    bool openFilesToGoOn(const ResumePlace &place);
    bool readStartPosition(const SearchConditions &conditions);
    std::optional<QString> askOutputPath();
    bool clearOutputPath(const QString &path);

    // A refresh from the previous file (HarvestRefresh.cpp).
    // The file last month is read from, for the previous file the user
    // chose: a stopped refresh into that file itself left it unfinished, and
    // last month is then the copy kept at that refresh's start. None, the
    // user told why, for the unfinished file of any other stopped run. So an
    // unfinished file is never read as last month, nor kept as it beside
    // itself (keepPreviousBeside finds the copy in place).
    std::optional<QString> lastMonthSource(const QString &previousPath);
    // The previous file, refused (the user told) when it cannot be read or
    // holds no broker.
    std::optional<BrokerFile> readPreviousFile(const QString &path);
    static QString keptPreviousPath(const QString &outputPath);
    // A refresh into the previous file itself: last month is kept beside it
    // first, and read from there (readFrom).
    bool keepPreviousBeside(const QString &outputPath, const QString &previousPath, QString &readFrom);
    bool beginRefresh(std::optional<BrokerFile> previous, const QString &readFrom);
    bool goOnWithRefresh(const ResumePlace &place, const QList<DoneHit> &doneBefore,
                         const QList<BrokerRow> &rowsBefore);
    // The end message with what the run found beside its rows: what a
    // refresh found changed, and the labels no overview page had.
    QString withRunSummary(const QString &text) const;
    bool createOutput();
    // A complete run whose output has a final name takes it, with the lists
    // and the workbook it wrote; the run's paths follow. False when a file
    // could not be moved.
    bool takeFinalNames();
    // A complete run with the workbook chosen writes it beside its list,
    // under the list's working name, before the names are taken.
    void writeRunWorkbook();
    void lockForRun();
    void unlockAfterFailedStart();
    void beginCrawl(int areaIndex, const ResumePlace *resumed = nullptr);
    void checkPlaceCanBeKept();

    ResumePlace currentPlace() const;
    void markPlaceNotKept();
    void reportCompletedRun();
    void reportLostHits();
    void offerToOpenFile(const QString &text, unsigned flags);
    void releaseWindow();

    HarvestRun m_run;
    Browser &m_browser1;
    Browser &m_browser2;
    RunView &m_view;
    Prompts &m_prompts;
    QString m_dataFolder;
    ResumeFile m_resumeFile;
    // The conditions and choices the run under way began with, kept with
    // its place.
    SearchConditions m_runConditions;
    OutputChoices m_runChoices;
    // The final name of the run under way's output (see setFinalPath), and
    // that of the next new run.
    QString m_finalPath;
    QString m_nextFinalPath;
    // The place of a stopped run that Start did not go on with: its output
    // is unfinished, whatever the new run does.
    std::optional<ResumePlace> m_stoppedRun;
    // A completed run whose place could be neither removed nor emptied: it
    // is not offered again.
    bool m_placeCompleted = false;
    // One wait at a time: each request of the crawl restarts it.
    QTimer m_pageTimer;
    // The countdown of a wait for a busy site.
    QTimer m_tickTimer;
    QElapsedTimer m_clock;
    std::optional<WorkbookFailure> m_workbookFailure;
    QString m_workbookWritten;
    QStringList m_leftAtWorkingNames;
    // finishRun is showing the outcome; events that come meanwhile change nothing.
    bool m_finishing = false;
};
