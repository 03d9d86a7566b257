#pragma once

#include "run/RunView.h"

#include <QStringList>

#include <functional>

class ProgressLine;

// What a run shows, for a run without a window: the conditions are those
// the command line made; the status line goes to standard error.
class BatchView : public RunView
{
public:
    BatchView(ProgressLine &progress, const QStringList &prefectures);

    SearchConditions conditions() const override { return m_conditions; }
    OutputChoices outputChoices() const override { return m_choices; }
    QString areaItemText(int index) const override { return m_prefectures.value(index); }
    void setStatus(const QString &text) override;
    void stepProgress() override;
    void setTaskbarProgressValue(qint64) override {}
    qint64 taskbarProgressValue() const override { return 0; }

    void setCountText(const QString &text) override { m_conditions.countText = text; }
    void setConditions(const SearchConditions &conditions) override { m_conditions = conditions; }
    void setOutputChoices(const OutputChoices &choices) override { m_choices = choices; }
    void lockInputs() override { m_locked = true; }
    void releaseInputs() override { m_locked = false; }
    void disableCancel() override {}
    bool inputsLocked() const override { return m_locked; }
    void resetStatusColour() override {}
    void setProgressMax(int max) override
    {
        m_progressMax = max;
        if (m_changed)
            m_changed();
    }
    int progressMax() const override { return m_progressMax; }
    void setProgressPosition(int position) override { m_progressPosition = qBound(0, position, m_progressMax); }
    int progressPosition() const override { return m_progressPosition; }
    bool taskbarProgressAvailable() const override { return false; }
    void setTaskbarProgressMax(qint64) override {}
    qint64 taskbarProgressMax() const override { return 0; }
    void setBusyCursor() override {}
    void restoreCursor() override {}
    void flashWindow() override {}
    // The settings file is the window's: a batch run leaves it as it is.
    void saveSettings() override {}
    void terminateApplication() override;

    // Called after each change of the status line or the bar: the run's
    // state is published from there.
    void setChanged(std::function<void()> changed) { m_changed = std::move(changed); }
    QString status() const { return m_status; }

private:
    ProgressLine &m_progress;
    QStringList m_prefectures;
    SearchConditions m_conditions;
    OutputChoices m_choices;
    bool m_locked = false;
    int m_progressMax = 100;
    int m_progressPosition = 0;
    QString m_status;
    std::function<void()> m_changed;
};
