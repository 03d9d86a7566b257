#pragma once

#include "crawl/CrawlView.h"

// What a run needs of the main window beyond what the crawl shows in it. The
// window implements it; tests use a recording fake.
class RunView : public CrawlView
{
public:
    virtual void setCountText(const QString &text) = 0;
    // Puts the conditions into the controls, as a resumed run had them.
    virtual void setConditions(const SearchConditions &conditions) = 0;
    // Puts the output choices into the controls, as a resumed run had them.
    virtual void setOutputChoices(const OutputChoices &choices) = 0;

    // Locks the inputs, enables Cancel and gives it the focus.
    virtual void lockInputs() = 0;
    // Releases the inputs (the start-position field and its label excepted)
    // and disables Cancel.
    virtual void releaseInputs() = 0;
    virtual void disableCancel() = 0;
    // Whether the inputs are locked: the sign of a run under way.
    virtual bool inputsLocked() const = 0;

    // Status line back to the window-text colour.
    virtual void resetStatusColour() = 0;

    virtual void setProgressMax(int max) = 0;
    virtual int progressMax() const = 0;
    virtual void setProgressPosition(int position) = 0;
    virtual int progressPosition() const = 0;

    virtual bool taskbarProgressAvailable() const = 0;
    virtual void setTaskbarProgressMax(qint64 max) = 0;
    virtual qint64 taskbarProgressMax() const = 0;

    virtual void setBusyCursor() = 0;
    virtual void restoreCursor() = 0;
    virtual void flashWindow() = 0;

    virtual void saveSettings() = 0;
    // Ends the program once the current event has been handled.
    virtual void terminateApplication() = 0;
};
