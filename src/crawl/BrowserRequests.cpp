#include "crawl/BrowserRequests.h"

#include "crawl/RunContext.h"
#include "platform/Browser.h"

Browser &browserOf(RunContext &ctx, BrowserId id)
{
    return id == BrowserId::Browser1 ? ctx.webBrowser1() : ctx.webBrowser2();
}

namespace {

BrowserWait &waitOf(RunContext &ctx, BrowserId id)
{
    return id == BrowserId::Browser1 ? ctx.run().browser1Wait : ctx.run().browser2Wait;
}

// The thread sleeps what is left of the pause under way.
void endPause(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    if (!run.pauseSinceMs)
        return;
    const qint64 left = run.pauseMs - (ctx.clockMs() - *run.pauseSinceMs);
    run.pauseSinceMs.reset();
    ctx.pauseFor(int(qMax<qint64>(0, left)));
}

void expectPage(RunContext &ctx, BrowserId id)
{
    endPause(ctx);
    BrowserWait &wait = waitOf(ctx, id);
    wait.loading = true;
    wait.capturing = false;
    ctx.armPageTimeout();
}

} // namespace

void beginPause(RunContext &ctx)
{
    ctx.run().pauseSinceMs = ctx.clockMs();
}

QString captureScript()
{
    return QStringLiteral("encodeURI(document.documentElement.outerHTML)");
}

void navigate(RunContext &ctx, BrowserId id, const QString &address)
{
    expectPage(ctx, id);
    browserOf(ctx, id).Navigate(address);
}

void navigatePost(RunContext &ctx, BrowserId id, const QString &address, const QByteArray &formBody)
{
    expectPage(ctx, id);
    browserOf(ctx, id).NavigatePost(address, formBody);
}

void navigateByScript(RunContext &ctx, const QString &script)
{
    expectPage(ctx, BrowserId::Browser1);
    ctx.webBrowser1().ExecuteScript(script);
}

void startCapture(RunContext &ctx, BrowserId id)
{
    waitOf(ctx, id).capturing = true;
    ctx.armPageTimeout();
    browserOf(ctx, id).ExecuteScript(captureScript());
}

bool acceptCompletion(RunContext &ctx, BrowserId id)
{
    BrowserWait &wait = waitOf(ctx, id);
    // A stopped load ends with a failed completion after the next load has
    // been asked for; a load that succeeds shows that it is not coming.
    if (wait.stopEchoOwed) {
        wait.stopEchoOwed = false;
        if (browserOf(ctx, id).lastNavigationFailed())
            return false;
    }
    wait.loading = false;
    // Whatever page a capture still under way would read is gone.
    wait.capturing = false;
    return true;
}

bool takeCapture(RunContext &ctx, BrowserId id)
{
    BrowserWait &wait = waitOf(ctx, id);
    if (!wait.capturing)
        return false;
    wait.capturing = false;
    return true;
}

void abandonRequest(RunContext &ctx, BrowserId id)
{
    BrowserWait &wait = waitOf(ctx, id);
    browserOf(ctx, id).Stop();
    // Only a load under way answers a stop, with a completion of its own.
    wait.stopEchoOwed = wait.loading;
    wait.loading = false;
    wait.capturing = false;
}

void clearBrowserWaits(HarvestRun &run)
{
    run.pauseSinceMs.reset();
    run.browser1Wait = BrowserWait();
    run.browser2Wait = BrowserWait();
}
