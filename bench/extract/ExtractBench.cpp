// Cost of reading one broker: decoding the captured pages, splitting them into
// lines and extracting the office and the row. A run does this thousands of
// times, so it has to stay far below the 500 ms pause between requests.

#include "extract/ListForm.h"
#include "extract/OfficeExtract.h"
#include "extract/OverviewExtract.h"
#include "extract/PageKind.h"
#include "extract/PageText.h"
#include "extract/ResultListReader.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// What the capture script does to a page: encodeURI over its UTF-8 bytes,
// delivered as a JSON string.
QString captureOf(const QString &html)
{
    static const QByteArray kept = "-_.!~*'();/?:@&=+$,#"_ba;
    QString encoded = u"\""_s;
    for (const char byte : html.toUtf8()) {
        const auto u = static_cast<unsigned char>(byte);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || kept.contains(byte))
            encoded += QLatin1Char(byte);
        else
            encoded += u'%' + QString::number(u, 16).toUpper().rightJustified(2, u'0');
    }
    return encoded + u'"';
}

QString pageHead(const QString &title)
{
    QString head = u"<html lang=\"ja\"><head>\n<meta charset=\"Shift_JIS\">\n<title>"_s + title
        + u"</title>\n<link rel=\"stylesheet\" href=\"/ZIZORO/css/common.css\">\n"
          u"<script type=\"text/javascript\" src=\"/ZIZORO/js/common.js\"></script>\n</head>\n<body>\n"
          u"<div id=\"header\"><h1>建設業者・宅建業者等企業情報検索システム</h1></div>\n"
          u"<div id=\"menu\">\n<ul>\n"_s;
    for (int k = 0; k < 60; ++k)
        head += u"  <li><a href=\"javascript:void(0)\" onclick=\"js_Menu('"_s + QString::number(k)
            + u"')\">メニュー項目 "_s + QString::number(k) + u"</a></li>\n"_s;
    return head + u"</ul>\n</div>\n"_s;
}

QString labelledRow(const QString &label, const QString &value)
{
    return u"<tr>\n  <th class=\"label\">"_s + label + u"</th>\n  <td class=\"value\">"_s + value + u"</td>\n</tr>\n"_s;
}

QString listTable(const QString &name, int entries)
{
    QString table = u"<table class=\"re_disp\"><tbody>\n<tr>\n  <td class=\"name\">"_s + name
        + u"</td>\n</tr>\n</tbody>\n</table>\n<table class=\"list\"><tbody>\n"_s;
    for (int k = 0; k < entries; ++k)
        table += u"  <td>（一社）テスト団体第"_s + QString::number(k) + u"号</td>\n"_s;
    return table + u"</tbody></table>\n"_s;
}

// About 60 KB of overview page: navigation, the labelled table, both lists,
// and the footer scripts the site carries.
QString overviewPage()
{
    QString page = pageHead(u"宅地建物取引業者 概要"_s);
    page += u"<div class=\"detail\">\n<table class=\"re_disp\">\n<tbody>\n"_s;
    page += labelledRow(u"免許証番号"_s, u"東京都知事（３）第０１２３４５号"_s);
    page += labelledRow(u"免許の有効期間"_s, u"令和3年1月1日から令和8年1月1日まで"_s);
    page += labelledRow(u"法人・個人の別"_s, u"法人"_s);
    page += labelledRow(u"最初の免許年月日"_s, u"平成10年4月1日"_s);
    page += labelledRow(u"商号又は名称"_s, u"<p class=\"phonetic\">カブシキガイシャ　テスト</p>株式会社テスト"_s);
    page += labelledRow(u"代表者の氏名"_s, u"<p class=\"phonetic\">ヤマダ　タロウ</p>山田　太郎"_s);
    page += labelledRow(u"主たる事務所の所在地"_s, u"東京都千代田区千代田１－１　テストビル２階"_s);
    page += labelledRow(u"電話番号"_s, u"03-0000-0000"_s);
    page += u"<tr>\n  <th>加入している宅地建物取引業保証協会</th>\n  <td>\n"
            u"    （公社）全国宅地建物取引業保証協会\n  </td>\n</tr>\n"_s;
    page += labelledRow(u"免許申請時の資本金"_s, u"1,000万円"_s);
    for (int k = 0; k < 40; ++k)
        page += labelledRow(u"行政処分等"_s + QString::number(k), u"該当なし"_s);
    page += u"</tbody>\n</table>\n"_s;
    page += listTable(u"兼業"_s, 20);
    page += listTable(u"所属団体"_s, 10);
    page += u"</div>\n"_s;
    int line = 0;
    while (page.toUtf8().size() < 60 * 1024)
        page += u"<script type=\"text/javascript\">var footerItem"_s + QString::number(line++)
            + u" = \"お問い合わせは国土交通省へ\";</script>\n"_s;
    return page + u"</body></html>"_s;
}

QString officePage(int offices)
{
    QString page = pageHead(u"事務所一覧"_s);
    page += u"<table class=\"re_disp\">\n<tbody>\n"_s;
    for (int k = 1; k <= offices; ++k) {
        page += u"<tr>\n  <th scope=\"row\">"_s + QString::number(k) + u"</th>\n  <td>第"_s + QString::number(k)
            + u"支店</td>\n  <td>従たる事務所</td>\n  <td>平成20年4月1日</td>\n"
              u"  <td>〒100-0001<br>東京都千代田区千代田１－"_s
            + QString::number(k) + u"</td>\n  <td>03-0000-0000</td>\n</tr>\n"_s;
    }
    return page + u"</tbody>\n</table>\n</body></html>"_s;
}

const QString &overviewCapture()
{
    static const QString capture = captureOf(overviewPage());
    return capture;
}

OverviewInput overviewInput(const CapturedPage &page)
{
    OverviewInput input;
    input.page = page;
    input.hit = {u"13012345"_s, {u"東京都知事"_s, u"本店"_s, std::nullopt}};
    input.office = ListedOffice{u"平成10年4月1日"_s, true, u"〒100-0001"_s, u"東京都千代田区千代田1-1"_s,
                                u"03-0000-0000"_s};
    input.site = {u"https://etsuran2.mlit.go.jp"_s, u"/ZIZORO"_s};
    return input;
}

bool givesRow(const OverviewInput &input)
{
    return !extractOverview(input)[Column::LicenseNumber].isEmpty();
}

void BM_DecodeCapture(benchmark::State &state)
{
    const QString &capture = overviewCapture();
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeCapture(capture));
    state.SetBytesProcessed(state.iterations() * capture.size());
}
BENCHMARK(BM_DecodeCapture);

void BM_SplitPageLines(benchmark::State &state)
{
    const QString page = *decodeCapture(overviewCapture());
    for (auto _ : state)
        benchmark::DoNotOptimize(splitPageLines(page));
    state.SetBytesProcessed(state.iterations() * page.size() * 2);
}
BENCHMARK(BM_SplitPageLines);

void BM_ExtractOverview(benchmark::State &state)
{
    const OverviewInput input = overviewInput(CapturedPage::fromText(*decodeCapture(overviewCapture())));
    if (!givesRow(input))
        state.SkipWithError("the generated page gives no row");
    for (auto _ : state)
        benchmark::DoNotOptimize(extractOverview(input));
}
BENCHMARK(BM_ExtractOverview);

// The whole overview step as the driver runs it on a captured result: the
// page decoded, split and cleaned once, its kind, its row and its labels.
void BM_OverviewFromCapture(benchmark::State &state)
{
    const QString &capture = overviewCapture();
    state.counters["capture_bytes"] = double(capture.size());
    for (auto _ : state) {
        const CapturedPage page = CapturedPage::fromText(*decodeCapture(capture));
        benchmark::DoNotOptimize(classifyPage(page));
        benchmark::DoNotOptimize(extractOverview(overviewInput(page)));
        benchmark::DoNotOptimize(labelsFound(page));
    }
}
BENCHMARK(BM_OverviewFromCapture);

// The office looked for is the last of 30, so every row is passed over.
void BM_ExtractOffice30(benchmark::State &state)
{
    const CapturedPage page = CapturedPage::fromText(*decodeCapture(captureOf(officePage(30))));
    const QString office = u"第30支店"_s;
    if (!extractOffice(page, office))
        state.SkipWithError("the generated page lacks the office");
    for (auto _ : state)
        benchmark::DoNotOptimize(extractOffice(page, office));
}
BENCHMARK(BM_ExtractOffice30);

// A result page of `hits` hits (50 unless given), in today's layout, inside
// the list's form.
QString resultPage(int hits = 50)
{
    QString page = pageHead(u"検索結果"_s);
    page += u"<form id=\"tkModel\" name=\"tkModel\" method=\"post\" action=\"/TAKKEN/takkenKensaku.do\">\n"
            u"<input type=\"hidden\" name=\"kenCode\" value=\"13\">\n<input type=\"hidden\" name=\"CMD\" value=\"\">\n"
            u"<input type=\"hidden\" name=\"sv_licenseNo\" value=\"\">\n"
            u"<div class=\"result clr\">\n<p style=\"float : left ;\">検索結果：26906件\n<br />\n"
            u"1件目～"_s
        + QString::number(hits) + u"件目までを表示\n</div>\n<table>\n<tr class=\"trev\">\n"_s;
    for (int k = 1; k <= hits; ++k) {
        const QString number = QString::number(k).rightJustified(6, u'0');
        page += u"<tr>\n\t<td style=\"text-align:right;\">"_s + QString::number(k)
            + u"</td>\n\t<td style=\"text-align:left;\">東京都</td>\n\t<td title=\"licenseNo\">(1)第"_s + number
            + u"号</td>\n\t<td><a href=\"javascript:void(0);\" onclick=\"js_ShowDetail('13"_s + number
            + u"')\">株式会社　見本不動産</a></td>\n\t<td>見本　太郎</td>\n\t<td>本店</td>\n"
              u"\t<td>東京都千代田区千代田１－１</td>\n</tr>\n"_s;
    }
    return page + u"</table>\n</form>\n</body></html>"_s;
}

// Every captured page is classified before it is read; it is cleaned of
// its scripts and comments before (BM_LinesOutsideScriptsAndComments).
void classified(benchmark::State &state, const QString &pageText, PageKind kind)
{
    const CapturedPage page = CapturedPage::fromText(pageText);
    if (classifyPage(page) != kind)
        state.SkipWithError("the generated page is of another kind");
    for (auto _ : state)
        benchmark::DoNotOptimize(classifyPage(page));
    state.counters["lines"] = double(page.lines().size());
}

void BM_ClassifyOverview(benchmark::State &state)
{
    classified(state, overviewPage(), PageKind::OverviewPage);
}
BENCHMARK(BM_ClassifyOverview);

void BM_ClassifyOffice30(benchmark::State &state)
{
    classified(state, officePage(30), PageKind::OfficePage);
}
BENCHMARK(BM_ClassifyOffice30);

void BM_ClassifyResultList(benchmark::State &state)
{
    classified(state, resultPage(), PageKind::ResultList);
}
BENCHMARK(BM_ClassifyResultList);

// All a run does with a result page as it comes: decoded, split and
// cleaned, classified, its hits and its form read. Pages of 50 to 5000
// hits; the lines a second tell whether the cost stays linear in the lines.
void BM_ReadResultPage(benchmark::State &state)
{
    const QString capture = captureOf(resultPage(int(state.range(0))));
    qsizetype lines = 0;
    for (auto _ : state) {
        const CapturedPage page = CapturedPage::fromText(*decodeCapture(capture));
        benchmark::DoNotOptimize(classifyPage(page));
        const ResultListPage list = readResultList(page);
        if (list.hits.size() != state.range(0))
            state.SkipWithError("the hits of the page were not all read");
        benchmark::DoNotOptimize(readListForm(page));
        lines = page.lines().size();
    }
    state.counters["lines"] = double(lines);
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_ReadResultPage)->Arg(50)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The pass that leaves out scripts and comments, made once for each
// captured page.
void BM_LinesOutsideScriptsAndComments(benchmark::State &state)
{
    const QStringList lines = splitPageLines(overviewPage());
    for (auto _ : state)
        benchmark::DoNotOptimize(linesOutsideScriptsAndComments(lines));
    state.counters["lines"] = double(lines.size());
}
BENCHMARK(BM_LinesOutsideScriptsAndComments);

// A damaged overview page: 8,000 cells naming the "兼業" list, none of whose
// tables is ever closed, then two entries. The row still has to come in well
// under a second.
QString sideBusinessFlood()
{
    QString page = u"<th>免許証番号</th>\n<td>福岡県知事免許　(1)第000001号</td>\n"_s;
    for (int k = 0; k < 8000; ++k)
        page += u"<td>兼業</td>\n"_s;
    return page + u"\n\n\n\n<td>建設業</td>\n<td>賃貸業</td>\n</html>"_s;
}

// A damaged page with a cell line of 100,000 "<" and no ">" anywhere after.
QString tagOpenerFlood()
{
    return u"<th>免許証番号</th>\n<td>福岡県知事免許　(1)第000001号</td>\n<td"_s + QString(100000, u'<')
        + u"\n</html>"_s;
}

// Cleaned and read, as a captured page is: the cleaning meets the damage too.
void garbledOverview(benchmark::State &state, const QString &page)
{
    const QStringList lines = splitPageLines(page);
    OverviewInput input = overviewInput(CapturedPage(lines));
    if (!givesRow(input))
        state.SkipWithError("the garbled page gives no row");
    for (auto _ : state) {
        input.page = CapturedPage(lines);
        benchmark::DoNotOptimize(extractOverview(input));
    }
    state.counters["lines"] = double(page.count(u'\n') + 1);
}

void BM_GarbledSideBusinessCells(benchmark::State &state)
{
    garbledOverview(state, sideBusinessFlood());
}
BENCHMARK(BM_GarbledSideBusinessCells)->Unit(benchmark::kMillisecond);

void BM_GarbledTagOpeners(benchmark::State &state)
{
    garbledOverview(state, tagOpenerFlood());
}
BENCHMARK(BM_GarbledTagOpeners)->Unit(benchmark::kMillisecond);

// The same flood as the name cell of an office row.
void BM_GarbledOfficeTagOpeners(benchmark::State &state)
{
    const QStringList lines = splitPageLines(u"<th>1</th>\n<td"_s + QString(100000, u'<')
                                             + u"\n<td></td>\n<td>d</td>\n<td>p<br>a</td>\n<td>t</td>\n</html>"_s);
    for (auto _ : state)
        benchmark::DoNotOptimize(extractOffice(CapturedPage(lines), u"本店"_s));
}
BENCHMARK(BM_GarbledOfficeTagOpeners)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
