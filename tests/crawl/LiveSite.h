#pragma once

#include "CrawlDriver.h"

#include "crawl/ResultPages.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>

// The site of today played for a run over scripted browsers: its result
// list in its form, with its page selector and the range each page shows.
namespace LiveSite {

using CrawlPages::hitKey;

// A page of the result list as the site writes it today, inside its form:
// the hits `keys` from hit number `first` on, of hitCount at pageSize a page,
// the selector showing page `shown` chosen. Every hit is at the office 本店,
// at the address CrawlPages::officePage() gives it.
inline QString livePage(const QStringList &keys, int first, int hitCount, int pageSize, int shown)
{
    const int pages = pagesForHits(hitCount, pageSize);
    QString selector = QStringLiteral("<select id=\"pageListNo1\" name=\"pageListNo1\">\n");
    for (int p = 1; p <= pages; ++p)
        selector += QStringLiteral("<option value=\"%1\"%2>%1/%3</option>\n")
                        .arg(p)
                        .arg(p == shown ? QStringLiteral(" selected") : QString())
                        .arg(pages);
    selector += QStringLiteral("</select>\n");
    QString rows;
    for (int k = 0; k < keys.size(); ++k)
        rows += QStringLiteral("<tr>\n<td style=\"text-align:right;\">%1</td>\n<td>東京都</td>\n"
                               "<td title=\"licenseNo\">(1)第%2号</td>\n"
                               "<td><a href=\"javascript:void(0);\" onclick=\"js_ShowDetail('%3')\">業者</a></td>\n"
                               "<td>代表</td>\n<td>本店</td>\n<td>東京都新宿区新宿１－２－３</td>\n</tr>\n")
                    .arg(first + k)
                    .arg(keys.at(k).mid(2), keys.at(k));
    const QString range = keys.isEmpty()
        ? QString()
        : QStringLiteral("%1件目～%2件目までを表示\n").arg(first).arg(first + keys.size() - 1);
    return QStringLiteral("<html lang=\"ja\">\n<body>\n"
                          "<form id=\"tkModel\" name=\"tkModel\" method=\"post\" action=\"/TAKKEN/takkenKensaku.do\">\n"
                          "<input type=\"hidden\" name=\"kenCode\" value=\"13\">\n"
                          "<input type=\"text\" name=\"comNameKanjiOnly\" value=\"見本\">\n"
                          "<input type=\"hidden\" name=\"CMD\" value=\"selectPage\">\n"
                          "<input type=\"hidden\" name=\"sv_licenseNo\" value=\"\">\n"
                          "<div class=\"result clr\">\n<p>検索結果：%1件\n<br />\n%2</p>\n%3</div>\n"
                          "<table>\n%4</table>\n</form>\n</body>\n</html>")
        .arg(hitCount)
        .arg(range, selector, rows);
}

// Hits first to last of the register, by their keys.
inline QStringList keysOf(int first, int last)
{
    QStringList keys;
    for (int n = first; n <= last; ++n)
        keys << hitKey(n);
    return keys;
}

// The page of a register of hitCount hits numbered as hitKey() gives them.
inline QString registerPage(int page, int pageSize, int hitCount)
{
    const int first = (page - 1) * pageSize + 1;
    return livePage(keysOf(first, qMin(hitCount, first + pageSize - 1)), first, hitCount, pageSize, page);
}

inline const QString BareForm = CrawlPages::searchPage();
inline const QString GatewayTimeOut = QStringLiteral(
    "<html>\n<head><title>504 Gateway Time-out</title></head>\n<body>\n<center><h1>504 Gateway "
    "Time-out</h1></center>\n</body>\n</html>");

// Plays the site of today for a run over 東京都 until it ends. list gives the
// result page for the page asked for, at the run's page size, and the number
// of the search it belongs to (1 for the first); fault may answer any
// request in the site's place.
struct Site
{
    std::function<QString(int page, int pageSize, int search)> list;
    std::function<QString(CrawlState, const QString &key)> fault;
    QStringList officesAsked; // by key, in order
    QList<int> pagesAsked;    // result pages, in order; 1 for each search
    int searches = 0;

    void serve(FakeRunContext &ctx)
    {
        for (int guard = 0; guard < 2000; ++guard) {
            const CrawlState state = ctx.state.crawlState;
            if (state == CrawlState::Stopped)
                return;
            if (state == CrawlState::SiteBusy) {
                ctx.tick();
                continue;
            }
            const QString key = ctx.state.place.currentKey();
            if (state == CrawlState::SearchPage)
                ++searches;
            else if (state == CrawlState::ResultPage)
                pagesAsked << ctx.state.place.list.requestedResultPage;
            else if (state == CrawlState::OfficePage)
                officesAsked << key;
            QString html = fault ? fault(state, key) : QString();
            if (html.isEmpty()) {
                switch (state) {
                case CrawlState::SearchPage:
                    html = CrawlPages::searchPage();
                    break;
                case CrawlState::ResultPage:
                    html = list(ctx.state.place.list.requestedResultPage, ctx.state.place.pageSize, searches);
                    break;
                case CrawlState::OfficePage:
                    html = CrawlPages::officePage(QStringLiteral("本店"));
                    break;
                default:
                    html = CrawlPages::overviewPage(true);
                    break;
                }
            }
            const bool first = state == CrawlState::SearchPage || state == CrawlState::ResultPage;
            showPage(first ? ctx.browser1 : ctx.browser2, html);
        }
        FAIL() << "the run did not end";
    }
};

// The rows the run writes; attached before it starts.
inline const QBuffer *attachRows(FakeRunContext &ctx)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->open(QIODevice::WriteOnly);
    const QBuffer *rows = buffer.get();
    ctx.state.output.outputFile.attach(std::move(buffer));
    return rows;
}

// A run over 東京都 alone, on the site of today.
inline void startLive(FakeRunContext &ctx, int pageSize)
{
    ctx.siteAddresses = SiteAddresses::live(QStringLiteral("https://site.test"));
    ctx.state.place.pageSize = pageSize;
    ctx.state.place.areaQueue = QStringList{QStringLiteral("12")};
    startCrawl(ctx);
}

inline QStringList rowKeys(const QBuffer *rows)
{
    QStringList keys;
    for (const QByteArray &line : rows->data().split('\n')) {
        if (!line.isEmpty())
            keys << QString::fromLatin1(line.mid(1, 8));
    }
    return keys;
}

} // namespace LiveSite
