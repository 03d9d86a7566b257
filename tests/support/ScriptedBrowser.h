#pragma once

#include "platform/Browser.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QStringList>

// A browser that records what it was asked to do; the test raises its events.
class ScriptedBrowser : public Browser
{
    Q_OBJECT
public:
    using Browser::Browser;

    void Navigate(const QString &address) override { navigations << address; }
    // A POST is recorded among the navigations by its address, its body beside it.
    void NavigatePost(const QString &address, const QByteArray &formBody) override
    {
        navigations << address;
        posts << qMakePair(address, formBody);
    }
    void ExecuteScript(const QString &script) override { scripts << script; }
    void Stop() override { ++stops; }
    bool lastNavigationFailed() const override { return failed; }

    void completeNavigation(bool failedLoad = false)
    {
        failed = failedLoad;
        emit NavigationCompleted();
    }
    void deliverScriptResult(const QString &json) { emit ExecuteScriptCompleted(json); }

    // The capture script's result for a page: encodeURI of the HTML as JSON.
    static QString captureOf(const QString &html);

    QStringList navigations;
    QList<QPair<QString, QByteArray>> posts;
    QStringList scripts;
    int stops = 0;
    bool failed = false;
};
