#include "SitePages.h"

#include "SiteCodePage.h"
#include "SiteWords.h"

namespace SitePages {

namespace {

// A transparent 1x1 GIF inline, so the pages cause no requests besides their own.
const QString pixel = QStringLiteral("data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");

QString head(const QString &title, const QString &script = QString())
{
    QString html = QStringLiteral("<!DOCTYPE html>\n"
                                  "<html lang=\"ja\">\n"
                                  "<head>\n"
                                  "<meta charset=\"Shift_JIS\">\n"
                                  "<title>%1</title>\n"
                                  // No favicon request either.
                                  "<link rel=\"icon\" href=\"data:,\">\n")
                       .arg(title);
    if (!script.isEmpty())
        html += QStringLiteral("<script>\n") + script + QStringLiteral("</script>\n");
    return html + QStringLiteral("</head>\n<body>\n");
}

const QString foot = QStringLiteral("</body>\n</html>\n");

QString img(const QString &attributes)
{
    return QStringLiteral("<img src=\"%1\" %2>").arg(pixel, attributes);
}

QString option(const QString &value, const QString &label, bool selected = false)
{
    return QStringLiteral("<option value=\"%1\"%2>%3</option>\n")
        .arg(value, selected ? QStringLiteral(" selected") : QString(), label);
}

QString pageHeader()
{
    // Five of the thirteen pictures in front of the search button.
    return QStringLiteral("<div id=\"header\">\n") + img(QStringLiteral("alt=\"国土交通省\" width=\"200\" height=\"40\""))
        + QStringLiteral("\n<ul class=\"nav\">\n<li>") + img(QStringLiteral("alt=\"\" width=\"16\" height=\"16\""))
        + QStringLiteral("トップ</li>\n<li>") + img(QStringLiteral("alt=\"\" width=\"16\" height=\"16\""))
        + QStringLiteral("検索</li>\n<li>") + img(QStringLiteral("alt=\"\" width=\"16\" height=\"16\""))
        + QStringLiteral("ヘルプ</li>\n<li>") + img(QStringLiteral("alt=\"\" width=\"16\" height=\"16\""))
        + QStringLiteral("お問い合わせ</li>\n</ul>\n</div>\n");
}

QString helpIcon()
{
    return img(QStringLiteral("alt=\"？\" class=\"help\" width=\"14\" height=\"14\""));
}

QString authorityOptions()
{
    QString html = option(QString(), QStringLiteral("（指定なし）"), true) + option(QStringLiteral("-1"), QStringLiteral("信託会社等"))
        + option(QStringLiteral("00"), authorityName(QStringLiteral("00")));
    for (const QString &code : prefectureCodes())
        html += option(code, prefectureName(code));
    for (int code = 51; code <= 64; ++code)
        html += option(QString::number(code), QStringLiteral("北海道（%1）").arg(bureauName(QString::number(code))));
    return html;
}

QString prefectureOptions()
{
    QString html = option(QString(), QStringLiteral("選択してください"), true);
    for (const QString &code : prefectureCodes())
        html += option(code, prefectureName(code));
    return html;
}

QString searchForm()
{
    return QStringLiteral(
               "<form id=\"searchForm\" name=\"searchForm\" method=\"post\" action=\"/ZIZORO/zizoroKensaku.do\" "
               "accept-charset=\"Shift_JIS\">\n"
               "<table class=\"search\">\n<tbody>\n<tr>\n<th>")
        + helpIcon()
        + QStringLiteral(
               "商号又は名称</th>\n<td>\n"
               "<label><input type=\"radio\" id=\"rdoSelectKana\" name=\"rdoSelectName\" value=\"kana\" checked>全角カナ</label>\n"
               "<input type=\"text\" id=\"comNameKanaOnly\" name=\"comNameKanaOnly\" maxlength=\"60\">\n"
               "<label><input type=\"radio\" id=\"rdoSelectKanji\" name=\"rdoSelectName\" value=\"kanji\">漢字</label>\n"
               "<input type=\"text\" id=\"comNameKanjiOnly\" name=\"comNameKanjiOnly\" maxlength=\"60\">\n"
               "</td>\n</tr>\n<tr>\n<th>")
        + helpIcon() + QStringLiteral("免許行政庁</th>\n<td>\n<select id=\"licenseNoKbn\" name=\"licenseNoKbn\">\n")
        + authorityOptions() + QStringLiteral("</select>\n</td>\n</tr>\n<tr>\n<th>") + helpIcon()
        + QStringLiteral("免許番号</th>\n<td>\n"
                         "<input type=\"text\" id=\"licenseNoFrom\" name=\"licenseNoFrom\" maxlength=\"6\">～"
                         "<input type=\"text\" id=\"licenseNoTo\" name=\"licenseNoTo\" maxlength=\"6\">\n"
                         "</td>\n</tr>\n<tr>\n<th>")
        + helpIcon() + QStringLiteral("所在地</th>\n<td>\n")
        + img(QStringLiteral("alt=\"必須\" class=\"required\" width=\"30\" height=\"14\""))
        + QStringLiteral("\n<select id=\"kenCode\" name=\"kenCode\">\n") + prefectureOptions()
        + QStringLiteral("</select>\n</td>\n</tr>\n<tr>\n<th>") + helpIcon()
        + QStringLiteral("並び順</th>\n<td>\n<select id=\"sortValue\" name=\"sortValue\">\n")
        + option(QStringLiteral("1"), QStringLiteral("免許行政庁"), true) + option(QStringLiteral("2"), QStringLiteral("免許証番号"))
        + option(QStringLiteral("3"), QStringLiteral("商号又は名称")) + option(QStringLiteral("4"), QStringLiteral("代表者名"))
        + option(QStringLiteral("5"), QStringLiteral("所在地"))
        + QStringLiteral(
               "</select>\n"
               "<label><input type=\"radio\" id=\"rdoSelectSho\" name=\"rdoSelectSort\" value=\"asc\" checked>昇順</label>\n"
               "<label><input type=\"radio\" id=\"rdoSelectKo\" name=\"rdoSelectSort\" value=\"desc\">降順</label>\n"
               "</td>\n</tr>\n<tr>\n<th>")
        + helpIcon() + QStringLiteral("表示件数</th>\n<td>\n<select id=\"dispCount\" name=\"dispCount\">\n")
        + option(QStringLiteral("10"), QStringLiteral("10件"), true) + option(QStringLiteral("20"), QStringLiteral("20件"))
        + option(QStringLiteral("50"), QStringLiteral("50件"))
        + QStringLiteral("</select>\n</td>\n</tr>\n</tbody></table>\n<div class=\"buttons\">\n")
        + img(QStringLiteral("alt=\"\" class=\"line\" width=\"600\" height=\"2\"")) + QLatin1Char('\n')
        // The fourteenth picture of the page: the search button.
        + img(QStringLiteral("id=\"btnSearch\" alt=\"検索\" onclick=\"js_Search()\" style=\"cursor:pointer\" width=\"100\" height=\"30\""))
        + QLatin1Char('\n')
        + img(QStringLiteral("id=\"btnClear\" alt=\"クリア\" onclick=\"js_Clear()\" style=\"cursor:pointer\" width=\"100\" height=\"30\""))
        + QStringLiteral("\n</div>\n</form>\n");
}

QString pageFooter()
{
    return QStringLiteral("<div id=\"footer\">\n") + img(QStringLiteral("alt=\"\" width=\"120\" height=\"20\""))
        + QStringLiteral("\nCopyright (C) Ministry of Land, Infrastructure, Transport and Tourism\n</div>\n");
}

QString cell(const QString &text)
{
    return QStringLiteral("<td>") + htmlEscaped(text) + QStringLiteral("</td>\n");
}

QString officeAddressCell(const SiteOffice &office)
{
    if (office.postalCode.isEmpty())
        return cell(office.address);
    return QStringLiteral("<td>") + htmlEscaped(office.postalCode) + QStringLiteral("<br>") + htmlEscaped(office.address)
        + QStringLiteral("</td>\n");
}

QString labelRow(const QString &label, const QString &valueCell)
{
    return QStringLiteral("<tr>\n<th class=\"w20\">") + label + QStringLiteral("</th>\n") + valueCell
        + QStringLiteral("</tr>\n");
}

QString phoneticCell(const QString &reading, const QString &name)
{
    return QStringLiteral("<td><p class=\"phonetic\">") + htmlEscaped(reading) + QStringLiteral("</p>") + htmlEscaped(name)
        + QStringLiteral("</td>\n");
}

// A list such as 兼業: its title cell, then five lines on, the entries, one
// cell per line, up to the table's end.
QString listTable(const QString &title, const QString &head, const QStringList &entries)
{
    QString html = QStringLiteral("<table class=\"re_list\">\n<tbody>\n<tr>\n<td class=\"title\">") + title
        + QStringLiteral("</td>\n</tr>\n<tr>\n<td class=\"head\">") + head + QStringLiteral("</td>\n</tr>\n");
    for (const QString &entry : entries)
        html += QStringLiteral("<tr>\n") + cell(entry) + QStringLiteral("</tr>\n");
    return html + QStringLiteral("</tbody></table>\n");
}

QString overviewTable(const SiteBroker &broker)
{
    return QStringLiteral("<table class=\"re_summ\">\n<tbody>\n")
        + labelRow(QStringLiteral("免許証番号"), cell(broker.licenceText()))
        + labelRow(QStringLiteral("免許の有効期間"), cell(broker.validity))
        + labelRow(QStringLiteral("商号又は名称"), phoneticCell(broker.tradeReading, broker.tradeName))
        + labelRow(QStringLiteral("代表者の氏名"), phoneticCell(broker.representativeReading, broker.representative))
        + labelRow(QStringLiteral("主たる事務所の所在地"), cell(broker.mainAddress))
        + labelRow(QStringLiteral("電話番号"), cell(broker.phone))
        + labelRow(QStringLiteral("法人・個人の別"), cell(broker.kind))
        + labelRow(QStringLiteral("免許申請時の資本金"), cell(broker.capital))
        + labelRow(QStringLiteral("最初の免許年月日"), cell(broker.firstLicence))
        // The association's name stands indented on a line of its own.
        + labelRow(QStringLiteral("加入している宅地建物取引業保証協会"),
                   QStringLiteral("<td>\n\t\t\t\t\t\t") + htmlEscaped(broker.guarantee) + QStringLiteral("\n</td>\n"))
        + labelRow(QStringLiteral("事務所の数"), cell(QString::number(broker.offices.size())))
        + QStringLiteral("</tbody></table>\n");
}

} // namespace

QString searchPage(bool complete)
{
    const QString script = QStringLiteral("function js_Search() {\n"
                                          "    document.getElementById('searchForm').submit();\n"
                                          "}\n"
                                          "function js_Clear() {\n"
                                          "    document.getElementById('searchForm').reset();\n"
                                          "}\n");
    QString html = head(QStringLiteral("宅地建物取引業者 検索"), script) + pageHeader()
        + QStringLiteral("<div id=\"contents\">\n<h1>宅地建物取引業者 検索</h1>\n");
    html += complete ? searchForm() : QStringLiteral("<p>ただいま混み合っています。</p>\n");
    return html + QStringLiteral("</div>\n") + pageFooter() + foot;
}

QString resultTemplate()
{
    const QString script = QStringLiteral(
        "function js_ShowDetail(licenseNo) {\n"
        "    window.location.href = '/ZIZORO/tkGaiyo.do?sv_licenseNo=' + encodeURIComponent(licenseNo);\n"
        "}\n"
        "function js_ChangePage(select) {\n"
        "    document.getElementById('pageNo').value = select.value;\n"
        "    document.getElementById('resultForm').submit();\n"
        "}\n");
    return head(QStringLiteral("宅地建物取引業者 検索結果"), script) + pageHeader()
        + QStringLiteral(
               "<div id=\"contents\">\n"
               "<h1>宅地建物取引業者 検索結果</h1>\n"
               "<form id=\"resultForm\" name=\"resultForm\" method=\"post\" action=\"/ZIZORO/zizoroKensaku.do\" "
               "accept-charset=\"Shift_JIS\">\n"
               "@FORM@<input type=\"hidden\" id=\"pageNo\" name=\"pageNo\" value=\"@PAGE@\">\n"
               "</form>\n"
               "<div class=\"result clr\">\n"
               "検索結果：@COUNT@件\n"
               "<input type=\"hidden\" id=\"resultCount\" name=\"resultCount\" value=\"@TOTAL@\">\n"
               "</div>\n"
               "<div class=\"pager\">\n"
               "@PAGER1@</div>\n"
               "<table class=\"re_disp\">\n"
               "<tbody>\n"
               "<tr>\n"
               "<th>No.</th>\n"
               "<th>免許行政庁</th>\n"
               "<th>免許証番号</th>\n"
               "<th>商号又は名称</th>\n"
               "<th>代表者名</th>\n"
               "<th>事務所名</th>\n"
               "<th>所在地</th>\n"
               "</tr>\n"
               "@ROWS@</tbody></table>\n"
               "<div class=\"pager\">\n"
               "@PAGER2@</div>\n"
               "</div>\n")
        + pageFooter() + foot;
}

QString resultRow(const SiteBroker &broker, const SiteOffice &office)
{
    return cell(broker.authority) + cell(broker.licenceNumber)
        + QStringLiteral("<td class=\"name\"><a href=\"javascript:void(0)\" onclick=\"js_ShowDetail('%1')\">")
              .arg(broker.key)
        + htmlEscaped(broker.tradeName) + QStringLiteral("</a></td>\n") + cell(broker.representative)
        + cell(office.name) + cell(office.address) + QStringLiteral("</tr>\n");
}

QString officePage(const SiteBroker &broker, bool complete)
{
    QString html = head(QStringLiteral("宅地建物取引業者 事務所一覧")) + pageHeader()
        + QStringLiteral("<div id=\"contents\">\n<h2>事務所一覧</h2>\n<p class=\"name\">") + htmlEscaped(broker.tradeName)
        + QStringLiteral("</p>\n<table class=\"re_disp\">\n<tbody>\n"
                         "<tr>\n<th class=\"no\">No.</th>\n<th>事務所名</th>\n<th>区分</th>\n<th>設置年月日</th>\n"
                         "<th>所在地</th>\n<th>電話番号</th>\n</tr>\n");
    if (complete) {
        for (int i = 0; i < broker.offices.size(); ++i) {
            const SiteOffice &office = broker.offices.at(i);
            html += QStringLiteral("<tr>\n<th class=\"no\">%1</th>\n").arg(i + 1) + cell(office.name) + cell(office.kind)
                + cell(office.established) + officeAddressCell(office) + cell(office.phone) + QStringLiteral("</tr>\n");
        }
    }
    return html + QStringLiteral("</tbody></table>\n</div>\n") + pageFooter() + foot;
}

QString overviewPage(const SiteBroker &broker, bool complete)
{
    QString html = head(QStringLiteral("宅地建物取引業者 詳細")) + pageHeader()
        + QStringLiteral("<div id=\"contents\">\n<h2>業者詳細</h2>\n");
    if (!complete)
        return html + QStringLiteral("<p>ただいま処理中です。</p>\n</div>\n") + pageFooter() + foot;
    return html + overviewTable(broker) + listTable(QStringLiteral("兼業"), QStringLiteral("兼業の種類"), broker.sideBusinesses)
        + listTable(QStringLiteral("所属団体"), QStringLiteral("団体名"), broker.organisations) + QStringLiteral("</div>\n")
        + pageFooter() + foot;
}

QString systemErrorPage()
{
    return head(QStringLiteral("エラー")) + pageHeader()
        + QStringLiteral("<div id=\"contents\">\n<p class=\"error\">システムエラーが発生しました</p>\n</div>\n")
        + pageFooter() + foot;
}

} // namespace SitePages
