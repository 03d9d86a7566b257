#pragma once

#include "CrawlDriver.h"

#include "extract/ResultListReader.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <functional>

// A register in the site's markup of today, one office per broker: its
// result list shows every cell a refresh compares, and its office and
// overview pages give rows that agree with the list.
struct TodaysBroker
{
    QString key;
    QString tradeName;
    QString representative;
    QString address; // as the list and the office page show it
    QString phone;   // the office page only
    QString office = QStringLiteral("本店");
    // The overview page only, each row left out while empty.
    QString validity = QString();
    QString staff = QString();

    QString licence() const { return QStringLiteral("(1)第%1号").arg(key.mid(2)); }
};

struct TodaysRegister
{
    QList<TodaysBroker> brokers;
    // The list in the design's layout: the office name is all a refresh can
    // compare.
    bool designLayout = false;

    static TodaysRegister numbered(int count)
    {
        TodaysRegister r;
        for (int n = 1; n <= count; ++n)
            r.brokers << TodaysBroker{CrawlPages::hitKey(n), QStringLiteral("見本不動産%1").arg(n),
                                      QStringLiteral("見本　太郎%1").arg(n),
                                      QStringLiteral("東京都新宿区%1丁目").arg(n),
                                      QStringLiteral("03-0000-%1").arg(n, 4, 10, QLatin1Char('0'))};
        return r;
    }

    // The same with the overview page's validity and staff counts.
    static TodaysRegister withStaff(int count)
    {
        TodaysRegister r = numbered(count);
        for (int k = 0; k < count; ++k) {
            r.brokers[k].validity = QStringLiteral("R05年04月01日からR10年03月%1日まで").arg(k % 28 + 1);
            r.brokers[k].staff = QString::number(k % 7 + 1);
        }
        return r;
    }

    int pages() const { return pagesForHits(int(brokers.size())); }

    const TodaysBroker *find(const QString &key) const
    {
        for (const TodaysBroker &b : brokers) {
            if (b.key == key)
                return &b;
        }
        return nullptr;
    }

    QString resultPage(int n) const
    {
        QString selector = QStringLiteral("<select id=\"pageListNo1\">\n");
        for (int p = 1; p <= pages(); ++p)
            selector += QStringLiteral("<option value=\"%1\">%1/%2</option>\n").arg(p).arg(pages());
        selector += QStringLiteral("</select>\n");
        QString rows;
        const int first = (n - 1) * HitsPerPage;
        for (int k = first; k < qMin(int(brokers.size()), first + HitsPerPage); ++k) {
            const TodaysBroker &b = brokers.at(k);
            rows += QStringLiteral("<tr>\n\t<td style=\"text-align:right;\">%1</td>\n"
                                   "\t<td style=\"text-align:left;\">東京都</td>\n"
                                   "\t<td style=\"text-align:left;\"%8>%2</td>\n"
                                   "\t<td style=\"text-align:left;\"><a href=\"javascript:void(0);\" "
                                   "onclick=\"js_ShowDetail('%3')\">%4</a></td>\n"
                                   "\t<td style=\"text-align:left;\">%5</td>\n"
                                   "\t<td style=\"text-align:left;\">%6</td>\n"
                                   "\t<td style=\"text-align:left;\">%7</td>\n</tr>\n")
                        .arg(k + 1)
                        .arg(b.licence(), b.key, b.tradeName, b.representative, b.office, b.address,
                             designLayout ? QString() : QStringLiteral(" title=\"licenseNo\""));
        }
        return QStringLiteral("<html lang=\"ja\">\n<body>\n<div class=\"result clr\">\n<p>検索結果：%1件\n</div>\n%2"
                              "<table>\n%3</table>\n</body>\n</html>")
            .arg(brokers.size())
            .arg(selector, rows);
    }

    static QString officePage(const TodaysBroker &b)
    {
        return QStringLiteral(
                   "<html lang=\"ja\">\n<body>\n<table>\n<tr>\n<th>1</th>\n<td>%1</td>\n<td>主たる事務所</td>\n"
                   "<td>平成10年4月1日</td>\n<td>〒160-0022<br>%2</td>\n<td>%3</td>\n</tr>\n</table>\n"
                   "</body>\n</html>")
            .arg(b.office, b.address, b.phone);
    }

    static QString overviewPage(const TodaysBroker &b)
    {
        QString rows;
        if (!b.validity.isEmpty())
            rows += QStringLiteral("<tr>\n\t<th>免許の有効期間</th>\n\t<td>%1</td>\n</tr>\n").arg(b.validity);
        if (!b.staff.isEmpty())
            rows += QStringLiteral("<tr>\n\t<th>総従事者数</th>\n\t<td>%1<span class=\"phonetic\">人</span></td>\n"
                                   "</tr>\n<tr>\n\t<th>うち、専任の宅地建物取引士の数</th>\n"
                                   "\t<td>1<span class=\"phonetic\">人</span></td>\n</tr>\n")
                        .arg(b.staff);
        return QStringLiteral("<html lang=\"ja\">\n<body>\n<table>\n<tr>\n\t<th>免許証番号</th>\n"
                              "\t<td>東京都知事免許　%1</td>\n</tr>\n<tr>\n\t<th>商号又は名称</th>\n"
                              "\t<td><p class=\"phonetic\">ミホン</p>%2</td>\n</tr>\n<tr>\n\t<th>代表者の氏名</th>\n"
                              "\t<td><p class=\"phonetic\">ミホン</p>%3</td>\n</tr>\n%4</table>\n</body>\n</html>")
            .arg(b.licence(), b.tradeName, b.representative, rows);
    }

    // Plays the site for a run over one prefecture until it ends or `until`
    // holds; `fault` may answer a request in the site's place (a page of "!"
    // is a failed load). Returns the office pages asked for, by key.
    QStringList serve(
        RunContext &ctx, const std::function<QString(CrawlState, const QString &)> &fault = {},
        const std::function<bool()> &until = [] { return false; }) const
    {
        QStringList asked;
        auto &browser1 = static_cast<ScriptedBrowser &>(ctx.webBrowser1());
        auto &browser2 = static_cast<ScriptedBrowser &>(ctx.webBrowser2());
        for (int guard = 0; guard < 5000 && !until(); ++guard) {
            const CrawlState state = ctx.run().crawlState;
            if (state == CrawlState::Stopped)
                break;
            if (state == CrawlState::SiteBusy) {
                // Waits are the scripted run's to count down; a run on its own
                // timers waits them out.
                if (auto *scripted = dynamic_cast<FakeRunContext *>(&ctx))
                    scripted->tick();
                else
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                continue;
            }
            const QString key = ctx.run().place.currentKey();
            QString html = fault ? fault(state, key) : QString();
            if (html.isEmpty()) {
                switch (state) {
                case CrawlState::SearchPage:
                    html = CrawlPages::searchPage();
                    break;
                case CrawlState::ResultPage:
                    html = resultPage(ctx.run().place.list.requestedResultPage);
                    break;
                case CrawlState::OfficePage:
                    asked << key;
                    html = officePage(*find(key));
                    break;
                default:
                    html = overviewPage(*find(key));
                    break;
                }
            }
            ScriptedBrowser &browser = state == CrawlState::SearchPage || state == CrawlState::ResultPage ? browser1
                                                                                                          : browser2;
            if (html == QLatin1String("!"))
                browser.completeNavigation(true);
            else
                showPage(browser, html);
        }
        return asked;
    }
};
