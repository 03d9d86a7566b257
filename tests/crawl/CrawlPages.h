#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Small pages in the site's markup, as the browsers would show them.
namespace CrawlPages {

// The search page: a form with the prefecture list every search sets.
inline QString searchPage()
{
    return QStringLiteral(
        "<html lang=\"ja\">\n<body>\n<form>\n<select id=\"kenCode\"></select>\n</form>\n</body>\n</html>");
}

// A result list with two hits of the same broker's office "本店".
inline QString resultPage()
{
    return QStringLiteral(R"PAGE(<html lang="ja"><head><title>検索結果</title></head>
<body>
<div class="result clr">
検索結果：2件
</div>
<table>
<tr>
<td>1</td>
<td>東京都知事</td>
<td>(3)第012345号</td>
<td><a href="javascript:js_ShowDetail('13012345')">株式会社テスト</a></td>
<td>山田　太郎</td>
<td>本店</td>
<td>東京都新宿区</td>
</tr>
<tr>
<td>2</td>
<td>東京都知事</td>
<td>(1)第054321号</td>
<td><a href="javascript:js_ShowDetail('13054321')">有限会社サンプル</a></td>
<td>佐藤　花子</td>
<td>本店</td>
<td>東京都港区</td>
</tr>
</table>
</body>
</html>)PAGE");
}

// An office page listing the office named office.
inline QString officePage(const QString &office)
{
    return QStringLiteral(R"PAGE(<html lang="ja">
<body>
<table>
<tr>
<th>1</th>
<td>%1</td>
<td>専任</td>
<td>平成10年4月1日</td>
<td>〒160-0022<br>東京都新宿区新宿１－２－３</td>
<td>03-1234-5678</td>
</tr>
</table>
</body>
</html>)PAGE")
        .arg(office);
}

// An overview page; without a licence number it counts as incomplete.
inline QString overviewPage(bool withLicenseNumber)
{
    const QString number = withLicenseNumber ? QStringLiteral("<td>東京都知事(3)第012345号</td>")
                                             : QStringLiteral("<td></td>");
    return QStringLiteral(R"PAGE(<html lang="ja">
<body>
<table>
<tr>
<th>免許証番号</th>
%1
</tr>
<tr>
<th>商号又は名称</th>
<td><p class="phonetic">カブシキガイシャテスト</p>株式会社テスト</td>
</tr>
</table>
</body>
</html>)PAGE")
        .arg(number);
}

// The licence key of hit number n in resultList().
inline QString hitKey(int n)
{
    return QStringLiteral("13%1").arg(n, 6, 10, QLatin1Char('0'));
}

// One page of a result list: hits first to first + rows - 1 of hitCount, each
// at the office "本店", and the page selector of `pages` options above the
// table (none when pages is 0).
inline QString resultList(int first, int rows, int hitCount, int pages, int page)
{
    QString selector;
    if (pages > 0) {
        selector = QStringLiteral("<select id=\"pageListNo1\" onchange=\"js_ChangePage(this)\">\n");
        for (int n = 1; n <= pages; ++n)
            selector += QStringLiteral("<option value=\"%1\"%2>%1/%3</option>\n")
                            .arg(n)
                            .arg(n == page ? QStringLiteral(" selected") : QString())
                            .arg(pages);
        selector += QStringLiteral("</select>\n");
    }
    QString table;
    for (int n = first; n < first + rows; ++n)
        table += QStringLiteral("<tr>\n<td>%1</td>\n<td>東京都知事</td>\n<td>(1)第%2号</td>\n"
                                "<td><a href=\"javascript:js_ShowDetail('%3')\">業者%1</a></td>\n"
                                "<td>代表</td>\n<td>本店</td>\n<td>東京都</td>\n</tr>\n")
                     .arg(n)
                     .arg(hitKey(n).mid(2))
                     .arg(hitKey(n));
    return QStringLiteral("<html lang=\"ja\">\n<body>\n<div class=\"result "
                          "clr\">\n検索結果：%1件\n</div>\n%2<table>\n%3</table>\n</body>\n</html>")
        .arg(hitCount)
        .arg(selector, table);
}

// A broker's office page listing its offices, each with a telephone number
// of its own ("03-0000-000n" for the n-th).
inline QString officePageOf(const QStringList &offices)
{
    QString rows;
    for (int n = 0; n < offices.size(); ++n)
        rows += QStringLiteral("<tr>\n<th>%1</th>\n<td>%2</td>\n<td>専任</td>\n<td>平成10年4月1日</td>\n"
                               "<td>〒160-0022<br>東京都新宿区%1丁目</td>\n<td>03-0000-000%1</td>\n</tr>\n")
                    .arg(n + 1)
                    .arg(offices.at(n));
    return QStringLiteral("<html lang=\"ja\">\n<body>\n<table>\n") + rows
        + QStringLiteral("</table>\n</body>\n</html>");
}

// A result list whose rows are the given (key, office name) hits, all on one
// page, with hitCount hits in all.
inline QString resultListOf(const QList<QPair<QString, QString>> &hits, int hitCount)
{
    QString table;
    for (int n = 0; n < hits.size(); ++n)
        table += QStringLiteral("<tr>\n<td>%1</td>\n<td>東京都知事</td>\n<td>(1)第000000号</td>\n"
                                "<td><a href=\"javascript:js_ShowDetail('%2')\">業者</a></td>\n"
                                "<td>代表</td>\n<td>%3</td>\n<td>東京都</td>\n</tr>\n")
                     .arg(n + 1)
                     .arg(hits.at(n).first, hits.at(n).second);
    return QStringLiteral("<html lang=\"ja\">\n<body>\n<div class=\"result "
                          "clr\">\n検索結果：%1件\n</div>\n<table>\n%2</table>\n</body>\n</html>")
        .arg(hitCount)
        .arg(table);
}

} // namespace CrawlPages
