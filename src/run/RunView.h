#pragma once

#include <QString>
#include <QVector>

// The search conditions as the main window holds them.
struct SearchConditions
{
    QString name;              // edtName, as typed
    bool kana = false;         // rdName2 chosen
    int licenseIndex = -1;     // cmbLic
    QString licenseItemText;   // text of the selected cmbLic item
    QString numberFrom;        // edtNum1
    QString numberTo;          // edtNum2
    int sortIndex = 0;         // cmbSort
    QVector<bool> areaTicked;  // clstArea, one entry per row
    bool countTicked = false;  // chkCount
    QString countText;         // edtCount
};

// What a run needs of the main window. The window implements it; tests use a
// recording fake.
class RunView
{
public:
    virtual ~RunView() = default;

    virtual SearchConditions conditions() const = 0;
    // Text of row index of the prefecture list.
    virtual QString areaItemText(int index) const = 0;
    virtual void setCountText(const QString &text) = 0;

    // Locks the inputs, enables Cancel and gives it the focus.
    virtual void lockInputs() = 0;
    // Releases the inputs (the start-position field and its label excepted)
    // and disables Cancel.
    virtual void releaseInputs() = 0;
    virtual void disableCancel() = 0;

    // Status line; the text is on screen when the call returns.
    virtual void setStatus(const QString &text) = 0;
    // Status line back to the window-text colour.
    virtual void resetStatusColour() = 0;

    virtual void setProgressMax(int max) = 0;
    virtual int progressMax() const = 0;
    virtual void setProgressPosition(int position) = 0;
    virtual int progressPosition() const = 0;
    // Advances the bar by one step and repaints it at once.
    virtual void stepProgress() = 0;

    // Taskbar button progress; only called when the run's taskbarProgress is set.
    virtual bool taskbarProgressAvailable() const = 0;
    virtual void setTaskbarProgressMax(qint64 max) = 0;
    virtual qint64 taskbarProgressMax() const = 0;
    virtual void setTaskbarProgressValue(qint64 value) = 0;
    virtual qint64 taskbarProgressValue() const = 0;

    virtual void setBusyCursor() = 0;
    virtual void restoreCursor() = 0;
    virtual void flashWindow() = 0;

    virtual void saveSettings() = 0;
    // Ends the program once the current event has been handled.
    virtual void terminateApplication() = 0;
};
