#pragma once

#include "FakeRunView.h"
#include "ScriptedBrowser.h"

#include "crawl/CaptureHandlers.h"
#include "crawl/RunContext.h"

#include <QList>

// A run as the crawl steps see it: two scripted browsers wired to the capture
// handlers as the run controller wires the real ones, a recording window, and
// a finishRun that only records its code and stops the crawl.
class FakeRunContext : public RunContext
{
public:
    FakeRunContext()
    {
        state.pauseMs = 0;
        QObject::connect(&browser1, &Browser::NavigationCompleted, [this] { webBrowser1NavigationCompleted(*this); });
        QObject::connect(&browser2, &Browser::NavigationCompleted, [this] { webBrowser2NavigationCompleted(*this); });
        QObject::connect(&browser1, &Browser::ExecuteScriptCompleted,
                         [this](const QString &json) { webBrowser1ExecuteScript(*this, json); });
        QObject::connect(&browser2, &Browser::ExecuteScriptCompleted,
                         [this](const QString &json) { webBrowser2ExecuteScript(*this, json); });
    }

    HarvestRun &run() override { return state; }
    Browser &webBrowser1() override { return browser1; }
    Browser &webBrowser2() override { return browser2; }
    RunView &view() override { return window; }

    void finishRun(int code) override
    {
        finishCodes << code;
        state.crawlState = CrawlState::Stopped;
    }
    QString siteBaseAddress() const override { return QStringLiteral("https://site.test"); }
    QString pageCopyFolder() const override { return copyFolder; }

    // Records how many scripts browser 1 had been given when the pause came.
    void pause() override { pausedAfterScripts << browser1.scripts.size(); }

    HarvestRun state;
    ScriptedBrowser browser1;
    ScriptedBrowser browser2;
    FakeRunView window;
    QList<int> finishCodes;
    QList<int> pausedAfterScripts;
    QString copyFolder;
};
