#pragma once

#include <QString>

// Small pages in the site's markup, as the browsers would show them.
namespace CrawlPages {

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
</html>)PAGE").arg(office);
}

// An overview page; without a licence number it counts as incomplete.
inline QString overviewPage(bool withLicenseNumber)
{
    const QString number = withLicenseNumber ? QStringLiteral("<td>東京都知事(3)第012345号</td>") : QStringLiteral("<td></td>");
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
</html>)PAGE").arg(number);
}

} // namespace CrawlPages
