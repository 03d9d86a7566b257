#pragma once

#include "batch/BatchOutlets.h"
#include "batch/BatchPlan.h"
#include "batch/BatchPrompts.h"
#include "batch/BatchView.h"
#include "run/Harvest.h"
#include "run/RunState.h"

#include <QObject>

#include <functional>
#include <optional>

class Browser;

// One harvest run driven from the command line: Start pressed with the
// plan's conditions, the outcome written to standard output and turned into
// the exit code.
class BatchRun : public QObject
{
    Q_OBJECT
public:
    BatchRun(Browser &browser1, Browser &browser2, const QString &dataFolder, const BatchPlan &plan,
             const QStringList &prefectures, BatchOutlets outlets = BatchOutlets());

    // Starts the run and returns its exit code once it has ended (BatchExit).
    int exec();
    // Presses Start: false when no run began (its message has been written).
    bool start();
    // A signal asks the run to stop as キャンセル does, the place kept.
    void stop();

    Harvest &harvest() { return m_harvest; }
    // The exit code of the run that ended; none while it runs.
    std::optional<int> exitCode() const { return m_exitCode; }

private:
    void runEnded(StopCode code);
    // The lines the end writes to standard output.
    QStringList reportCompleted();
    // What the window may follow: the run's state in db/running.json.
    void publishProgress();
    void publishEnd(StopCode code, int exitCode, const QStringList &lines);
    int exitCodeOf(StopCode code) const;
    // Why the run stopped and, for a monthly run, when it goes on.
    QString stoppedMonthText(StopCode code);

    BatchPlan m_plan;
    BatchOutlets m_outlets;
    BatchView m_view;
    BatchPrompts m_prompts;
    Harvest m_harvest;
    std::optional<int> m_exitCode;
    RunStatePublisher m_publisher;
    PublishedRun m_published;
    bool m_publishing = false;
    qint64 m_rowsWritten = 0;
};
