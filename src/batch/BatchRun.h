#pragma once

#include "batch/BatchPlan.h"
#include "batch/BatchPrompts.h"
#include "batch/BatchView.h"
#include "batch/MonthlyTimer.h"
#include "batch/ProgressLine.h"
#include "run/Harvest.h"

#include <QObject>

#include <functional>

class Browser;

// One harvest run driven from the command line: Start pressed with the
// plan's conditions, the outcome written to standard output and turned into
// the exit code.
class BatchRun : public QObject
{
    Q_OBJECT
public:
    // whenItGoesOn: the sentence that says when a monthly run that stopped
    // goes on (the monthly timer's next start).
    BatchRun(Browser &browser1, Browser &browser2, const QString &dataFolder, const BatchPlan &plan,
             const QStringList &prefectures, ProgressLine progress = ProgressLine::standardError(),
             std::function<QString()> whenItGoesOn = nextMonthlyRunText);

    // Starts the run and returns its exit code once it has ended (BatchExit).
    int exec();
    // A signal asks the run to stop as キャンセル does, the place kept.
    void stop();

    Harvest &harvest() { return m_harvest; }

private:
    void runEnded(StopCode code);
    void reportCompleted();
    int exitCodeOf(StopCode code) const;
    QString stoppedMonthText(StopCode code);

    BatchPlan m_plan;
    ProgressLine m_progress;
    BatchView m_view;
    BatchPrompts m_prompts;
    Harvest m_harvest;
    std::function<QString()> m_whenItGoesOn;
};
