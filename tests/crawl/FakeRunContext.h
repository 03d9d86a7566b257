#pragma once

#include "FakeRunView.h"
#include "ScriptedBrowser.h"

#include "crawl/BrowserRequests.h"
#include "crawl/CaptureHandlers.h"
#include "crawl/CrawlRoad.h"
#include "crawl/RunContext.h"

#include <QBuffer>
#include <QList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Readable texts and codes in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(StopCode code, std::ostream *os)
{
    *os << "StopCode " << int(code);
}

// The hits' summaries as "<authority>,<office name>", one text each.
inline QStringList summaryTexts(const QList<HitSummary> &summaries)
{
    QStringList texts;
    for (const HitSummary &summary : summaries)
        texts << summary.authority + QLatin1Char(',') + summary.officeName;
    return texts;
}

// The office found, its fields joined by commas: "D,P,A,T", or "D,T" when its
// address cell was not split; empty when none was found.
inline QString officeText(const std::optional<ListedOffice> &office)
{
    if (!office)
        return QString();
    if (!office->addressSplit)
        return office->established + QLatin1Char(',') + office->telephone;
    return QStringList{office->established, office->postalCode, office->address, office->telephone}.join(
        QLatin1Char(','));
}

// A run as the crawl steps see it: two scripted browsers wired to the capture
// handlers as the run controller wires the real ones, a recording window, and
// a finishRun that only records its code and stops the crawl, a page time-out
// that the test lets expire, and a clock that the test moves on.
class FakeRunContext : public RunContext
{
public:
    FakeRunContext()
    {
        state.pauseMs = 0;
        // Rows go to memory unless a test hands in a device of its own.
        auto rows = std::make_unique<QBuffer>();
        rows->open(QIODevice::WriteOnly);
        state.output.outputFile.attach(std::move(rows));
        state.output.outputPath = files.filePath(QStringLiteral("brokers.csv"));
        state.busyWaits = {30, 60};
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
    CrawlView &view() override { return window; }

    void finishRun(StopCode code) override
    {
        finishCodes << code;
        state.crawlState = CrawlState::Stopped;
        timeoutArmed = false;
    }
    // The design's site unless a test moves it.
    SiteAddresses site() const override { return siteAddresses; }
    QString pageCopyFolder() const override { return copyFolder; }

    // Records how many scripts browser 1 had been given when the pause came
    // (the crawl's ends before its next request).
    void pauseFor(int) override { pausedAfterScripts << browser1.scripts.size(); }

    void armPageTimeout() override
    {
        timeoutArmed = true;
        ++timeoutArms;
    }
    void disarmPageTimeout() override { timeoutArmed = false; }
    qint64 clockMs() const override { return nowMs; }
    void armTick(int ms) override { tickInMs = ms; }
    void disarmTick() override { tickInMs = 0; }
    void placeReached() override { places << qMakePair(state.place.areaIndex, state.place.list.detailCount); }

    // The clock moves on to the tick armed, which then comes.
    void tick()
    {
        ASSERT_GT(tickInMs, 0);
        nowMs += tickInMs;
        tickInMs = 0;
        waitTicked(*this);
    }

    // The wait runs out, as the run's timer would let it.
    void expirePageTimeout()
    {
        ASSERT_TRUE(timeoutArmed);
        timeoutArmed = false;
        pageTimedOut(*this);
    }

    SiteAddresses siteAddresses = SiteAddresses::design(QStringLiteral("https://site.test"));
    QTemporaryDir files; // beside the output: the list of lost hits
    HarvestRun state;
    ScriptedBrowser browser1;
    ScriptedBrowser browser2;
    FakeRunView window;
    QList<StopCode> finishCodes;
    QList<int> pausedAfterScripts;
    QString copyFolder;
    bool timeoutArmed = false;
    int timeoutArms = 0;
    qint64 nowMs = 0;
    int tickInMs = 0;
    // (areaIndex, detailCount) at every place the run reached.
    QList<QPair<int, int>> places;
};

// The page arrives in browser 1 as the capture it was asked for, whatever the
// state awaits.
inline void deliverCapture(FakeRunContext &ctx, const QStringList &lines)
{
    ctx.state.browser1Wait.capturing = true;
    arrive(ctx, BrowserId::Browser1, Arrival::Captured, lines.join(QLatin1Char('\n')));
}
