#include "crawl/ResultList.h"

#include "crawl/BrowserRequests.h"
#include "crawl/DetailPageDriver.h"
#include "crawl/ResultPages.h"
#include "crawl/RunContext.h"
#include "crawl/SearchPageDriver.h"
#include "crawl/TimeLeft.h"
#include "extract/PageText.h"
#include "extract/TextHelpers.h"
#include "platform/Browser.h"
#include "run/RunView.h"

#include <optional>

namespace {

// The figure of a hit-count line ("検索結果：1,234件"), if it reads as a number.
std::optional<int> hitCountFigure(QString text)
{
    const QString label = QStringLiteral("検索結果");
    const int at = text.indexOf(label);
    if (at >= 0)
        text = text.mid(at);
    for (const QString &marker : {label, QStringLiteral("："), QStringLiteral(","), QStringLiteral("件")})
        text.remove(marker, Qt::CaseInsensitive);
    bool ok = false;
    const int figure = trimmed(text).toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return figure;
}

// The key in "js_ShowDetail('13012345')", or nothing when the call is cut off.
std::optional<QString> detailKey(const QString &line)
{
    const int open = line.indexOf(QLatin1String("('"));
    if (open < 0)
        return std::nullopt;
    QString key = line.mid(open);
    const int close = key.indexOf(QLatin1Char(')'));
    if (close < 0)
        return std::nullopt;
    key.truncate(close);
    key.remove(QLatin1Char('('));
    key.remove(QLatin1Char('\''));
    return key;
}

QString summaryCell(const QString &line)
{
    return stripTags(trimmed(line));
}

// The clock of the time-left estimate starts with the prefecture's first
// broker (firstBroker, counted from 1).
void startClock(RunContext &ctx, int firstBroker)
{
    HarvestRun &run = ctx.run();
    if (run.brokerClockFrom > 0)
        return;
    run.brokerClockFrom = firstBroker;
    run.brokerClockStartMs = ctx.clockMs();
}

void startFirstBroker(RunContext &ctx)
{
    HarvestRun &run = ctx.run();
    run.searchRetryCount = 0;
    startClock(ctx, run.detailCount + 1);
    startBroker(ctx);
}

// The prefecture's first list has arrived: the run begins at the page that
// holds the start position, and the status line counts from there.
void chooseFirstPage(HarvestRun &run)
{
    if (run.resultPage > 0)
        return;
    run.resultPage = startResultPage(run.startPosition);
    run.detailCount = (run.resultPage - 1) * HitsPerPage;
}

// The page of hits is there; its brokers are read, unless browser 1 still
// has to move to the page wanted.
void readPage(RunContext &ctx, int selectorPages)
{
    HarvestRun &run = ctx.run();
    run.resultPageCount = selectorPages > 0 ? selectorPages : pagesForHits(run.hitCount);
    chooseFirstPage(run);
    if (run.resultPage > run.resultPageCount) {
        // The start position lies beyond the last hit.
        advanceArea(ctx);
        return;
    }
    if (run.requestedResultPage != run.resultPage) {
        goToResultPage(ctx, run.resultPage);
        return;
    }
    startFirstBroker(ctx);
}

QString statusHead(const QString &area)
{
    return area + QStringLiteral(" 宅建業者情報 : ");
}

QString hitCounts(const HarvestRun &run)
{
    return QString::number(run.detailCount) + QLatin1Char('/') + QString::number(run.hitCount) + QStringLiteral("件 ");
}

QString reloadNote(int reload)
{
    return QStringLiteral("再読み込み中 (%1/%2)...").arg(reload).arg(MaxReloads);
}

QString timeLeft(RunContext &ctx)
{
    const HarvestRun &run = ctx.run();
    if (run.brokerClockFrom <= 0)
        return QString();
    return timeLeftText(ctx.clockMs() - run.brokerClockStartMs, run.detailCount - run.brokerClockFrom,
                        run.hitCount - run.detailCount + 1);
}

} // namespace

void parseResultList(RunContext &ctx, const QStringList &lines)
{
    HarvestRun &run = ctx.run();
    // One-line captures are the echoes of the form scripts.
    const int n = lines.size();
    if (n < 2 || run.stopCode != StopCode::None)
        return;

    ctx.pause();

    run.licenseQueue.clear();
    run.hitSummaries.clear();
    run.queueIndex = 0;
    bool reportedNoHits = false;
    const int selectorPages = selectorPageCount(lines);

    for (int i = 0; i < n; ++i) {
        const QString line = trimmed(lines.at(i));
        const QStringView head = QStringView(line).left(3);
        if (head == QLatin1String("<di")) {
            if (!lines.at(i).contains(QLatin1String("result clr")) || i + 1 >= n)
                continue;
            const std::optional<int> figure = hitCountFigure(trimmed(lines.at(i + 1)));
            if (run.hitCount == 0 && figure) {
                run.hitCount = *figure;
                reportedNoHits = *figure == 0;
            }
        } else if (head == QLatin1String("<td")) {
            if (!lines.at(i).contains(QLatin1String("js_ShowDetail(")) || i < 3 || i + 2 >= n)
                continue;
            const std::optional<QString> key = detailKey(line);
            if (!key)
                continue;
            run.licenseQueue << *key;
            // The authority cell never holds a comma, so the office name is
            // everything after the first one, commas included.
            run.hitSummaries << summaryCell(lines.at(i - 2)) + QLatin1Char(',') + summaryCell(lines.at(i + 2));
        }
    }

    if (!run.licenseQueue.isEmpty()) {
        readPage(ctx, selectorPages);
        return;
    }
    // A search that found nothing is not a failure of the site.
    if (reportedNoHits) {
        advanceArea(ctx);
        return;
    }
    // An error page, or a list that lost its rows on the way.
    reloadSearch(ctx);
}

void showProgress(RunContext &ctx)
{
    const HarvestRun &run = ctx.run();
    ctx.view().setStatus(statusHead(run.areaName) + hitCounts(run) + QStringLiteral("取得中...") + timeLeft(ctx));
}

void showSearchReload(RunContext &ctx)
{
    // The search page may be reloaded before the form has named the
    // prefecture, so the name comes from the queue.
    ctx.view().setStatus(statusHead(queuedAreaName(ctx)) + reloadNote(ctx.run().searchRetryCount));
}

void showDetailReload(RunContext &ctx)
{
    const HarvestRun &run = ctx.run();
    ctx.view().setStatus(statusHead(run.areaName) + hitCounts(run) + reloadNote(run.retryCount));
}
