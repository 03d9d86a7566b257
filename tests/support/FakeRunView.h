/*
 * Stands in for the main window with plain public fields: a setter called by a run writes a field,
 * the matching getter hands it back, and a test reads or presets the same field directly. Nothing
 * is drawn and no event loop is needed. Calls whose repetition matters are counted, while most
 * other fields keep just the latest value, so a test that needs the course of a run looks at the
 * status history.
 */
#pragma once

#include "run/RunView.h"

#include <QStringList>

// A main window as a run sees it, recording every change.
class FakeRunView : public RunView
{
public:
    // Ticks are found by position, one for each of 47 areas, so the vector has its full length
    // from the start, with none ticked.
    FakeRunView() { conditionsValue.areaTicked = QVector<bool>(47, false); }

    SearchConditions conditions() const override { return conditionsValue; }
    OutputChoices outputChoices() const override { return choices; }
    QString areaItemText(int index) const override;
    // Goes into the same conditions that conditions() returns, so a run that reads them again sees
    // the new text.
    void setCountText(const QString &text) override { conditionsValue.countText = text; }
    // Replaces everything, the ticks and the count text included; the tick vector then has
    // whatever length the caller gave it.
    void setConditions(const SearchConditions &conditions) override { conditionsValue = conditions; }
    void setOutputChoices(const OutputChoices &outputChoices) override { choices = outputChoices; }

    void lockInputs() override
    {
        locked = true;
        cancelEnabled = true;
    }
    // The count tells a release from inputs that were never locked, which the two flags alone
    // cannot show.
    void releaseInputs() override
    {
        locked = false;
        cancelEnabled = false;
        ++releases;
    }
    void disableCancel() override { cancelEnabled = false; }
    bool inputsLocked() const override { return locked; }

    void setStatus(const QString &text) override
    {
        status = text;
        statusHistory << text;
    }
    void resetStatusColour() override {}

    void setProgressMax(int max) override { progressMaxValue = max; }
    int progressMax() const override { return progressMaxValue; }
    void setProgressPosition(int position) override { progress = position; }
    int progressPosition() const override { return progress; }
    // Stops at the maximum, as setProgressPosition() does not: at 100 of 100 a step stays at 100,
    // and from a position set to 150 it falls back to 100.
    void stepProgress() override { progress = qMin(progress + 1, progressMaxValue); }

    bool taskbarProgressAvailable() const override { return taskbar; }
    void setTaskbarProgressMax(qint64 max) override { taskbarMax = max; }
    qint64 taskbarProgressMax() const override { return taskbarMax; }
    void setTaskbarProgressValue(qint64 value) override { taskbarValue = value; }
    qint64 taskbarProgressValue() const override { return taskbarValue; }

    void setBusyCursor() override { busy = true; }
    void restoreCursor() override { busy = false; }
    void flashWindow() override { ++flashes; }
    void saveSettings() override { ++settingsSaves; }
    void terminateApplication() override { ++terminations; }

    SearchConditions conditionsValue;
    OutputChoices choices;
    bool locked = false;
    bool cancelEnabled = false;
    int releases = 0;
    QString status;
    QStringList statusHistory;
    int progressMaxValue = 100;
    int progress = 0;
    bool taskbar = true;
    qint64 taskbarMax = 0;
    qint64 taskbarValue = 0;
    bool busy = false;
    int flashes = 0;
    int settingsSaves = 0;
    int terminations = 0;
};
