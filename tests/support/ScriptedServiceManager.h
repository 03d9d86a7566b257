#pragma once

#include "platform/UserServiceManager.h"

#include <QList>
#include <QTimer>

#include <functional>

// A user service manager whose timer is a value the test sets. It answers
// from the event loop, later, as a real one does.
class ScriptedServiceManager : public UserServiceManager
{
public:
    void readTimer() override
    {
        ++reads;
        ++pending;
        QTimer::singleShot(0, this, [this] {
            --pending;
            emit timerRead(state);
        });
    }

    void setTimerEnabled(bool enabled) override
    {
        requests << enabled;
        if (onSet)
            onSet(enabled);
        ++pending;
        QTimer::singleShot(0, this, [this, enabled] {
            --pending;
            if (setAnswer == ManagerAnswer::Answered && takesEffect) {
                state.enabled = enabled;
                state.waiting = enabled;
            }
            emit timerSet(setAnswer, setMessage);
        });
    }

    UserTimerState state;
    // How a change is answered, and whether an answered change is made.
    ManagerAnswer setAnswer = ManagerAnswer::Answered;
    QString setMessage;
    bool takesEffect = true;

    QList<bool> requests;
    int reads = 0;
    // Calls not answered yet.
    int pending = 0;
    // Runs when a change is asked for, before it is answered.
    std::function<void(bool enabled)> onSet;
};
