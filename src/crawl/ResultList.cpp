#include "crawl/ResultList.h"

#include "crawl/ResultPages.h"
#include "crawl/RunContext.h"
#include "extract/TextHelpers.h"
#include "platform/Trimmed.h"

#include <optional>

namespace {

// The site answers a search that finds nothing with its search form and
// this message instead of a list.
const QString NoDataMessage = QStringLiteral("該当するデータが存在しません");

// The figure of a hit-count line ("検索結果：1,234件"), if it reads as a
// count: a number from 0 to MaxHitCount.
std::optional<int> hitCountFigure(QString text)
{
    const QString label = QStringLiteral("検索結果");
    const int at = text.indexOf(label);
    if (at >= 0)
        text = text.mid(at);
    for (const QString &marker : {label, QStringLiteral("："), QStringLiteral(","), QStringLiteral("件")})
        text.remove(marker, Qt::CaseInsensitive);
    bool ok = false;
    const qlonglong figure = trimmed(text).toLongLong(&ok, 10);
    if (!ok || figure < 0 || figure > MaxHitCount)
        return std::nullopt;
    return int(figure);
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

// Decoded like the office page's name cell, so that "&" in an office name
// matches on both sides.
QString summaryCell(const QString &line)
{
    return cellText(trimmed(line));
}

} // namespace

ResultListReading parseResultList(RunContext &ctx, const QStringList &lines)
{
    HarvestRun &run = ctx.run();
    const int n = lines.size();
    if (stopAsked(run))
        return ResultListReading::Ignored;

    ctx.pause();

    run.licenseQueue.clear();
    run.hitSummaries.clear();
    run.queueIndex = 0;
    bool reportedNoHits = false;
    bool saysNoData = false;
    const int selectorPages = selectorPageCount(lines);

    for (int i = 0; i < n; ++i) {
        saysNoData = saysNoData || lines.at(i).contains(NoDataMessage);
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
        run.resultPageCount = selectorPages > 0 ? selectorPages : pagesForHits(run.hitCount);
        return ResultListReading::Hits;
    }
    return reportedNoHits || saysNoData ? ResultListReading::NoHits : ResultListReading::NotAList;
}
