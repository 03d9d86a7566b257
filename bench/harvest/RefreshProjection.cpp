#include "RefreshProjection.h"

#include <QJsonArray>

#include <cmath>

namespace {

double number(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toDouble();
}

// The growth of a figure from the smaller result page to the larger, per row.
double perRow(const QJsonArray &sizes, const char *key)
{
    if (sizes.size() < 2)
        return 0;
    const QJsonObject small = sizes.first().toObject();
    const QJsonObject large = sizes.last().toObject();
    const double rows = number(large, "rows") - number(small, "rows");
    // Noise on a flat line is not a saving per row.
    return rows > 0 ? qMax(0.0, (number(large, key) - number(small, key)) / rows) : 0;
}

// pages - 1 pages of pageSize rows and a last one of what is left.
template <typename PageCost>
double overPages(int hits, int pageSize, PageCost cost)
{
    const int full = hits / pageSize;
    const int rest = hits - full * pageSize;
    return full * cost(double(pageSize)) + (rest > 0 ? cost(double(rest)) : 0.0);
}

int pagesOf(int hits, int pageSize)
{
    return (hits + pageSize - 1) / pageSize;
}

} // namespace

double ResultPageModel::pageMs(double rows, double written) const
{
    return perPageMs + rows * (loadRowMs + captureRowMs) + qMax(pauseMs, rows * readRowMs + written * previousRowMs);
}

RefreshCosts::RefreshCosts(const RunFigures &run, int pause)
    : serving(run.serving)
    , pauseMs(pause)
{
    const QJsonObject &m = run.measured;
    const QJsonObject timeline = m.value(QStringLiteral("timeline")).toObject();
    const double hits = qMax(1, run.list.hits);
    const double changed = run.refresh ? run.refresh->changes.hits : 0;
    startMs = number(timeline, "firstResultStartMs");
    startFloorMs = serving.searchMs + pauseMs;
    const double lastRowMs = number(timeline, "lastRowMs");
    endMs = qMax(0.0, number(m, "wallMs") - lastRowMs);
    // A changed hit counts from the request of its office page to its row
    // on the disk; hits of its broker after it are read from the same pages.
    // The pause after its overview page is waited out by the request after
    // it, whatever that is, but for the run's last request.
    const double fetchedMs = number(timeline, "fetchedRowMs");
    const bool endedOnOverview = run.loads.lastPage == QLatin1String("overview");
    const double pausesAfterMs = (run.loads.overview - (endedOnOverview ? 1 : 0)) * pauseMs;
    perChangedHitMs = changed > 0 ? (fetchedMs + run.loads.overview * pauseMs) / changed : 0;
    changedHitFloorMs = changed > 0
        ? (run.loads.office * (serving.officeMs + pauseMs) + run.loads.overview * (serving.overviewMs + pauseMs))
            / changed
        : 0;
    detailLoadsPerChangedHit = changed > 0 ? (run.loads.office + run.loads.overview) / changed : 0;
    // The rest of the run is the result pages', but for the pause after the
    // last one, which no request waited out when the run ended on it.
    resultPagesMs = lastRowMs - startMs - fetchedMs - pausesAfterMs + (endedOnOverview ? 0 : pauseMs);
    resultPages = qMax(1, run.loads.result);
    rowsPerPage = hits / resultPages;
    pageSize = int(number(m, "pageSizeRead"));

    const QJsonArray sizes = m.value(QStringLiteral("resultPages")).toObject().value(QStringLiteral("sizes")).toArray();
    page.loadRowMs = perRow(sizes, "loadMs");
    page.captureRowMs = perRow(sizes, "captureMs");
    page.readRowMs = perRow(sizes, "readMs");
    page.pauseMs = pauseMs;
    // The thread's CPU from a page loaded to its capture handled, less the
    // page's reading, is the rows written from the previous file within it:
    // they are written back to back, and the pause after them is slept.
    const double writtenPerPage = (hits - changed) / resultPages;
    const QJsonObject small = sizes.first().toObject();
    const double readMs = number(small, "readMs") + (rowsPerPage - number(small, "rows")) * page.readRowMs;
    const double steps = number(timeline, "resultSteps");
    const double stepRows = number(timeline, "resultStepRows");
    page.previousRowMs = stepRows > 0 ? qMax(0.0, (number(timeline, "resultStepCpuMs") - steps * readMs) / stepRows)
                                      : 0;
    page.perPageMs = measuredPageMs() - (page.pageMs(rowsPerPage, writtenPerPage) - page.perPageMs);
}

ListProjection projectRefresh(const RefreshCosts &costs, int hits, int changed, int pageSize)
{
    const double unchangedShare = hits > 0 ? 1.0 - double(changed) / hits : 1.0;
    ListProjection list;
    list.pages = pagesOf(hits, pageSize);
    list.requests = 1 + list.pages + int(std::lround(changed * costs.detailLoadsPerChangedHit));
    list.wallMs = costs.startMs
        + overPages(hits, pageSize, [&](double rows) { return costs.page.pageMs(rows, rows * unchangedShare); })
        + changed * costs.perChangedHitMs + costs.endMs;
    list.floorMs = costs.startFloorMs + overPages(hits, pageSize, [&](double rows) { return costs.pageFloorMs(rows); })
        + changed * costs.changedHitFloorMs;
    return list;
}

int countryListPagesAtLeast(int pageSize)
{
    return qMax(CountryPrefectures, pagesOf(CountryHits, pageSize));
}

int countryListPagesAtMost(int pageSize)
{
    return pagesOf(CountryHits, pageSize) + CountryPrefectures;
}

int countryListPages(int pageSize)
{
    const int halfFull = int(std::lround(double(CountryHits) / pageSize + CountryPrefectures / 2.0));
    return qBound(countryListPagesAtLeast(pageSize), halfFull, countryListPagesAtMost(pageSize));
}

ListProjection projectCountryList(const RefreshCosts &costs, int pageSize)
{
    ListProjection list;
    list.pages = countryListPages(pageSize);
    list.requests = CountryPrefectures + list.pages;
    const double rows = double(CountryHits) / list.pages;
    list.wallMs = CountryPrefectures * costs.startMs + list.pages * costs.page.pageMs(rows, 0);
    list.floorMs = CountryPrefectures * costs.startFloorMs + list.pages * costs.pageFloorMs(rows);
    return list;
}
