#include "crawl/StatusLine.h"

#include "crawl/BrowserRequests.h"
#include "crawl/CrawlView.h"
#include "crawl/RunContext.h"
#include "crawl/SearchPageDriver.h"

namespace {

QString statusHead(const QString &area)
{
    return area + QStringLiteral(" 宅建業者情報 : ");
}

QString hitCounts(const HarvestRun &run)
{
    return QString::number(run.place.list.detailCount) + QLatin1Char('/') + QString::number(run.place.hitCount)
        + QStringLiteral("件 ");
}

QString reloadNote(int reload)
{
    return QStringLiteral("再読み込み中 (%1/%2)...").arg(reload).arg(MaxReloads);
}

// A refresh loads the pages of only some hits: its time left counts the
// pages still to load (the result pages left, and two for each hit left in
// the share of hits fetched so far) at the pace of the pages loaded so far.
QString refreshTimeLeft(RunContext &ctx)
{
    const RunPlace &place = ctx.run().place;
    const int hitsRead = place.list.detailCount - place.brokerClockFrom + 1;
    if (place.pageLoadsSinceClock <= 0 || hitsRead <= 0)
        return QString();
    const double fetchedShare = double(place.hitsFetchedSinceClock) / hitsRead;
    const int hitsLeft = place.hitCount - place.list.detailCount;
    const qint64 loadsLeft = qint64(2 * hitsLeft * fetchedShare + 0.5)
        + qMax(0, place.list.resultPageCount - place.list.resultPage);
    return timeLeftText(ctx.clockMs() - place.brokerClockStartMs, place.pageLoadsSinceClock, int(loadsLeft));
}

QString timeLeft(RunContext &ctx)
{
    const HarvestRun &run = ctx.run();
    if (run.place.brokerClockFrom <= 0)
        return QString();
    if (run.refresh.active && !run.refresh.fetchAll)
        return refreshTimeLeft(ctx);
    return timeLeftText(ctx.clockMs() - run.place.brokerClockStartMs,
                        run.place.list.detailCount - run.place.brokerClockFrom,
                        run.place.hitCount - run.place.list.detailCount + 1);
}

// While office pages are not asked for, the rows go without the office's
// date and postal code; the user is told so.
QString officePagesNote(const HarvestRun &run)
{
    if (!run.health.officePages.skipped)
        return QString();
    return QStringLiteral(" ※事務所ページを読めないため、事務所の設置年月日・郵便番号なしで取得中");
}

// After large pages of the list failed, the run reads it 50 hits a page.
QString smallPagesNote(const HarvestRun &run)
{
    if (!run.place.pagesFellBack)
        return QString();
    return QStringLiteral(" ※一覧は%1件ずつ").arg(HitsPerPage);
}

} // namespace

void showProgress(RunContext &ctx)
{
    const HarvestRun &run = ctx.run();
    ctx.view().setStatus(statusHead(run.place.areaName) + hitCounts(run) + QStringLiteral("取得中...") + timeLeft(ctx)
                         + run.place.note + officePagesNote(run) + smallPagesNote(run) + run.output.placeWarning);
}

void showSmallPages(RunContext &ctx)
{
    ctx.view().setStatus(
        statusHead(queuedAreaName(ctx))
        + QStringLiteral("一覧の大きなページを読めないため、1ページ%1件で読み直します...").arg(HitsPerPage));
}

void showSearchReload(RunContext &ctx)
{
    // The search page may be reloaded before the form has named the
    // prefecture, so the name comes from the queue.
    ctx.view().setStatus(statusHead(queuedAreaName(ctx)) + reloadNote(ctx.run().health.searchRetryCount));
}

void showDetailReload(RunContext &ctx)
{
    const HarvestRun &run = ctx.run();
    ctx.view().setStatus(statusHead(run.place.areaName) + hitCounts(run) + reloadNote(run.health.retryCount));
}

void showBusyWait(RunContext &ctx, int secondsLeft)
{
    const HarvestRun &run = ctx.run();
    ctx.view().setStatus(QStringLiteral("サイトが混み合っています。%1秒後に再試行します (%2/%3)")
                             .arg(secondsLeft)
                             .arg(run.health.siteWaits)
                             .arg(run.busyWaits.size()));
}

QString timeLeftText(qint64 elapsedMs, int brokersDone, int hitsLeft)
{
    if (brokersDone <= 0 || hitsLeft <= 0 || elapsedMs < 0)
        return QString();
    constexpr qint64 MinuteMs = 60 * 1000;
    const qint64 leftMs = elapsedMs * hitsLeft / brokersDone;
    const qint64 minutes = qMax<qint64>(1, (leftMs + MinuteMs - 1) / MinuteMs);
    return QStringLiteral(" 残り約") + QString::number(minutes) + QStringLiteral("分");
}
