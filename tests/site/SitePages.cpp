/*
 * Writes the design's pages, and the office and overview pages in two markups, as text that is
 * still to be encoded. Small helpers make cells and rows and escape the broker's texts; the public
 * functions set them between head(), pageHeader(), pageFooter() and foot(). The result list is
 * different: its templates carry placeholders, and its rows are made one by one to go in at
 * @ROWS@. Line breaks and the order of pictures are part of the output, because entries are found
 * by counting lines and buttons by counting pictures. A false complete flag gives a page with its
 * frame but without its data.
 */
#include "SitePages.h"

#include "SiteCodePage.h"
#include "SitePageParts.h"
#include "SiteWords.h"

namespace SitePages {

using namespace SitePageParts;

namespace {

QString optionsOf(const Choices &choices)
{
    QString html;
    // The string is empty only before the first option is added, so exactly that option is
    // selected; an empty list gives an empty string.
    for (const auto &choice : choices)
        html += option(choice.first, choice.second, html.isEmpty());
    return html;
}

QString searchForm()
{
    // Thirteen pictures precede the search button: five in the header, six help icons, the 必須 mark
    // and the line. Here search is fourteenth and clear fifteenth, whereas on the live form the
    // fourteenth picture is clear, so the order of the two must not be swapped.
    return QStringLiteral(
               "<form id=\"searchForm\" name=\"searchForm\" method=\"post\" action=\"/ZIZORO/zizoroKensaku.do\" "
               "accept-charset=\"Shift_JIS\">\n"
               "<table class=\"search\">\n<tbody>\n<tr>\n<th>")
        + helpIcon()
        + QStringLiteral("商号又は名称</th>\n<td>\n"
                         "<label><input type=\"radio\" id=\"rdoSelectKana\" name=\"rdoSelectName\" value=\"kana\" "
                         "checked>全角カナ</label>\n"
                         "<input type=\"text\" id=\"comNameKanaOnly\" name=\"comNameKanaOnly\" maxlength=\"60\">\n"
                         "<label><input type=\"radio\" id=\"rdoSelectKanji\" name=\"rdoSelectName\" "
                         "value=\"kanji\">漢字</label>\n"
                         "<input type=\"text\" id=\"comNameKanjiOnly\" name=\"comNameKanjiOnly\" maxlength=\"60\">\n"
                         "</td>\n</tr>\n<tr>\n<th>")
        + helpIcon() + QStringLiteral("免許行政庁</th>\n<td>\n<select id=\"licenseNoKbn\" name=\"licenseNoKbn\">\n")
        + optionsOf(authorityChoices()) + QStringLiteral("</select>\n</td>\n</tr>\n<tr>\n<th>") + helpIcon()
        + QStringLiteral("免許番号</th>\n<td>\n"
                         "<input type=\"text\" id=\"licenseNoFrom\" name=\"licenseNoFrom\" maxlength=\"6\">～"
                         "<input type=\"text\" id=\"licenseNoTo\" name=\"licenseNoTo\" maxlength=\"6\">\n"
                         "</td>\n</tr>\n<tr>\n<th>")
        + helpIcon() + QStringLiteral("所在地</th>\n<td>\n")
        + img(QStringLiteral("alt=\"必須\" class=\"required\" width=\"30\" height=\"14\""))
        + QStringLiteral("\n<select id=\"kenCode\" name=\"kenCode\">\n") + optionsOf(prefectureChoices())
        + QStringLiteral("</select>\n</td>\n</tr>\n<tr>\n<th>") + helpIcon()
        + QStringLiteral("並び順</th>\n<td>\n<select id=\"sortValue\" name=\"sortValue\">\n") + optionsOf(sortChoices())
        + QStringLiteral(
               "</select>\n"
               "<label><input type=\"radio\" id=\"rdoSelectSho\" name=\"rdoSelectSort\" value=\"asc\" "
               "checked>昇順</label>\n"
               "<label><input type=\"radio\" id=\"rdoSelectKo\" name=\"rdoSelectSort\" value=\"desc\">降順</label>\n"
               "</td>\n</tr>\n<tr>\n<th>")
        + helpIcon() + QStringLiteral("表示件数</th>\n<td>\n<select id=\"dispCount\" name=\"dispCount\">\n")
        + optionsOf(pageSizeChoices())
        + QStringLiteral("</select>\n</td>\n</tr>\n</tbody></table>\n<div class=\"buttons\">\n")
        + img(QStringLiteral("alt=\"\" class=\"line\" width=\"600\" height=\"2\""))
        + QLatin1Char('\n')
        // The fourteenth picture of the page: the search button.
        + img(QStringLiteral("id=\"btnSearch\" alt=\"検索\" onclick=\"js_Search()\" style=\"cursor:pointer\" "
                             "width=\"100\" height=\"30\""))
        + QLatin1Char('\n')
        + img(QStringLiteral("id=\"btnClear\" alt=\"クリア\" onclick=\"js_Clear()\" style=\"cursor:pointer\" "
                             "width=\"100\" height=\"30\""))
        + QStringLiteral("\n</div>\n</form>\n");
}

QString cell(const QString &text)
{
    // The line break at the end keeps one cell to a line, even when the text is empty, so the
    // lines of a row can be counted.
    return QStringLiteral("<td>") + htmlEscaped(text) + QStringLiteral("</td>\n");
}

QString officeAddressCell(const SiteOffice &office)
{
    // Without a postal code the cell holds the address alone. With one, both are joined by a br
    // tag on a single line, so the row has the same number of lines in either case.
    if (office.postalCode.isEmpty())
        return cell(office.address);
    return QStringLiteral("<td>") + htmlEscaped(office.postalCode) + QStringLiteral("<br>")
        + htmlEscaped(office.address) + QStringLiteral("</td>\n");
}

QString labelRow(const QString &label, const QString &valueCell)
{
    // valueCell is finished markup that ends in a line break, as cell() and phoneticCell() return
    // it; neither it nor the label is escaped here.
    return QStringLiteral("<tr>\n<th class=\"w20\">") + label + QStringLiteral("</th>\n") + valueCell
        + QStringLiteral("</tr>\n");
}

QString phoneticCell(const QString &reading, const QString &name)
{
    // The reading has a paragraph of its own and the name follows as bare text, so the two can be
    // told apart within one cell. An empty reading leaves the paragraph in place.
    return QStringLiteral("<td><p class=\"phonetic\">") + htmlEscaped(reading) + QStringLiteral("</p>")
        + htmlEscaped(name) + QStringLiteral("</td>\n");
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
    // The number of offices is taken from the whole list, including offices marked
    // missingFromOfficePage, so it can be higher than the number of rows on the office page. An
    // empty guarantee still leaves its indented line, which keeps the line count the same.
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

QString searchPageWith(bool complete, const QString &message)
{
    const QString script = QStringLiteral("function js_Search() {\n"
                                          "    document.getElementById('searchForm').submit();\n"
                                          "}\n"
                                          "function js_Clear() {\n"
                                          "    document.getElementById('searchForm').reset();\n"
                                          "}\n");
    // The message is inserted as finished markup above the form. It should hold no picture, or the
    // search button would no longer be the fourteenth.
    QString html = head(QStringLiteral("宅地建物取引業者 検索"), script) + pageHeader()
        + QStringLiteral("<div id=\"contents\">\n<h1>宅地建物取引業者 検索</h1>\n") + message;
    // An incomplete page keeps the header, the scripts and any message, but has no element with
    // the id searchForm.
    html += complete ? searchForm() : QStringLiteral("<p>ただいま混み合っています。</p>\n");
    return html + QStringLiteral("</div>\n") + pageFooter() + foot();
}

// The 2026 markup: each cell on its own line, indented.

// The authority as the 2026 list shows it: the prefecture, or the minister.
QString authority2026(const SiteBroker &broker)
{
    // Tested first because 00 is not a prefecture's code and would otherwise fall through to
    // prefectureName().
    if (broker.authorityCode == QLatin1String("00"))
        return authorityName(broker.authorityCode);
    // The Hokkaido bureaus have codes from 51 up and are all shown as prefecture 01: "53" gives
    // the name for "01", while "13" gives its own.
    if (broker.authorityCode.toInt() >= 51)
        return prefectureName(QStringLiteral("01"));
    return prefectureName(broker.authorityCode);
}

QString row2026(const QString &labelCell, const QString &valueCell)
{
    // Both cells must come without a line break at the end, as cell2026() returns them, since the
    // breaks and tabs are added here. A cell from cell() would leave a blank line in the row.
    return QStringLiteral("<tr>\n\t") + labelCell + QStringLiteral("\n\t") + valueCell + QStringLiteral("\n</tr>\n");
}

QString cell2026(const QString &text)
{
    // Unlike cell(), this ends without a line break, because row2026() and listTable2026() add
    // their own.
    return QStringLiteral("<td>") + htmlEscaped(text) + QStringLiteral("</td>");
}

QString phoneticCell2026(const QString &reading, const QString &name)
{
    // The same content as phoneticCell(), but without the line break at the end, to fit row2026().
    return QStringLiteral("<td><p class=\"phonetic\">") + htmlEscaped(reading) + QStringLiteral("</p>")
        + htmlEscaped(name) + QStringLiteral("</td>");
}

QString peopleCell(int count)
{
    // The unit stands in a span of its own, so the cell reads as "4人" while the number remains a
    // separate piece of text.
    return QStringLiteral("<td>%1<span class=\"phonetic\">人</span></td>").arg(count);
}

QString table2026(const QString &className, const QString &rows)
{
    // The rows are appended after arg() has run, so a "%1" in a broker's text is not taken for a
    // place to fill.
    return QStringLiteral("<table class=\"%1\">\n<tbody>\n").arg(className) + rows
        + QStringLiteral("</tbody>\n</table>\n");
}

// A list such as 兼業 laid out as before: title cell, head, then the entries
// from five lines below the title.
QString listTable2026(const QString &title, const QString &head, const QStringList &entries)
{
    // The tabs do not alter the count of lines: the first entry's row again opens five lines below
    // the title and its cell is one line further. As in listTable(), the parameter head hides the
    // function of that name.
    QString html = QStringLiteral("<table class=\"re_stan\">\n<tbody>\n<tr>\n\t<td class=\"title\">") + title
        + QStringLiteral("</td>\n</tr>\n<tr>\n\t<td class=\"head\">") + head + QStringLiteral("</td>\n</tr>\n");
    for (const QString &entry : entries)
        html += QStringLiteral("<tr>\n\t") + cell2026(entry) + QStringLiteral("\n</tr>\n");
    return html + QStringLiteral("</tbody></table>\n");
}

QString overviewTables2026(const SiteBroker &broker)
{
    // Summed over all offices, including those left out of the office page, so the total can
    // exceed the sum of the numbers shown there.
    int agents = 0;
    for (const SiteOffice &office : broker.offices)
        agents += office.licensedAgents;
    // Authority, 免許 and number are put together with an ideographic space (U+3000) before the
    // number, not an ASCII one.
    const QString licence = broker.authority + QStringLiteral("免許") + QChar(0x3000) + broker.licenceNumber;
    // The number of all staff is derived from the agents, not stored: 4 agents give 4 * 3 + 1 = 13
    // people, and 0 agents give 1. It is therefore larger than the number of agents for any count
    // from zero up. The tables are split by class, so moving a row to another table changes where
    // it is found.
    return table2026(QStringLiteral("re_summ"),
                     row2026(QStringLiteral("<th>免許証番号</th>"), cell2026(licence))
                         + row2026(QStringLiteral("<th>免許の有効期間</th>"), cell2026(broker.validity))
                         + row2026(QStringLiteral("<th>法人・個人の別</th>"), cell2026(broker.kind))
                         + row2026(QStringLiteral("<th>最初の免許年月日</th>"), cell2026(broker.firstLicence)))
        + table2026(
               QStringLiteral("re_summ_2"),
               row2026(QStringLiteral("<th>商号又は名称</th>"), phoneticCell2026(broker.tradeReading, broker.tradeName))
                   + row2026(QStringLiteral("<th>代表者の氏名<br>([]内は旧姓)</th>"),
                             phoneticCell2026(broker.representativeReading, broker.representative))
                   + row2026(QStringLiteral("<th>主たる事務所の<br />所在地</th>"), cell2026(broker.mainAddress))
                   + row2026(QStringLiteral("<th style=\"width : 100px;\">電話番号</th>"), cell2026(broker.phone)))
        + table2026(QStringLiteral("re_summ6"),
                    row2026(QStringLiteral("<th>総従事者数</th>"), peopleCell(agents * 3 + 1))
                        + row2026(QStringLiteral("<th>うち、専任の宅地建物取引士の数</th>"), peopleCell(agents)))
        // The association's name stands on a line of its own, two tabs in.
        + table2026(
               QStringLiteral("re_summ7"),
               QStringLiteral("<tr>\n\t<th style=\"width : 180px;\">加入している<br />宅地建物取引業保証協会</th>\n"
                              "\t<td style=\"width : 290px;\">\n\t\t")
                   + htmlEscaped(broker.guarantee) + QStringLiteral("\n\t</td>\n</tr>\n")
                   + row2026(QStringLiteral("<th>免許申請時の資本金</th>"), cell2026(broker.capital)))
        + listTable2026(QStringLiteral("兼業"), QStringLiteral("兼業の種類"), broker.sideBusinesses)
        + listTable2026(QStringLiteral("所属団体"), QStringLiteral("団体名"), broker.organisations);
}

// A broker's page is opened by a GET with the key in the address, hence the encodeURIComponent().
// Changing the page writes the hidden pageNo and submits resultForm, so both ids must match those
// in the form defined below.
const QString resultScript = QStringLiteral(
    "function js_ShowDetail(licenseNo) {\n"
    "    window.location.href = '/ZIZORO/tkGaiyo.do?sv_licenseNo=' + encodeURIComponent(licenseNo);\n"
    "}\n"
    "function js_ChangePage(select) {\n"
    "    document.getElementById('pageNo').value = select.value;\n"
    "    document.getElementById('resultForm').submit();\n"
    "}\n");

// The form that a page selector submits again, with the search's conditions.
const QString resultForm = QStringLiteral(
    "<form id=\"resultForm\" name=\"resultForm\" method=\"post\" action=\"/ZIZORO/zizoroKensaku.do\" "
    "accept-charset=\"Shift_JIS\">\n"
    "@FORM@<input type=\"hidden\" id=\"pageNo\" name=\"pageNo\" value=\"@PAGE@\">\n"
    "</form>\n");

} // namespace

QString searchPage(bool complete)
{
    return searchPageWith(complete, QString());
}

QString noDataPage()
{
    // The message is shown above a complete form, so a client can search again from this page.
    return searchPageWith(
        true, QStringLiteral("<p id=\"messageText\" class=\"message\">該当するデータが存在しません。</p>\n"));
}

QString busyPage()
{
    // No script, form or messageText id appears here, so this page can be told from both the empty
    // search page and the one without results.
    return head(QStringLiteral("宅地建物取引業者 検索")) + pageHeader()
        + QStringLiteral("<div id=\"contents\">\n<p class=\"notice\">ただいまアクセスが集中しております。<br>\n"
                         "しばらく時間をおいてから、再度アクセスしてください。</p>\n</div>\n")
        + pageFooter() + foot();
}

QString resultTemplate()
{
    // Whoever serves the page has to replace @FORM@, @PAGE@, @COUNT@, @TOTAL@, @PAGER1@, @ROWS@
    // and @PAGER2@. Each stands where whole lines or a bare value fit: "@ROWS@" is followed
    // directly by the end of the table body, so the rows must bring their own line breaks.
    return head(QStringLiteral("宅地建物取引業者 検索結果"), resultScript) + pageHeader()
        + QStringLiteral("<div id=\"contents\">\n"
                         "<h1>宅地建物取引業者 検索結果</h1>\n")
        + resultForm
        + QStringLiteral("<div class=\"result clr\">\n"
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
        + pageFooter() + foot();
}

QString resultList2026()
{
    // A fragment without page frame or form, because resultTemplate2026() and the live site's
    // template place it differently. It has two placeholders more than resultTemplate(), @FIRST@
    // and @LAST@, for the range of hits on the page. The tag that opens the first row already
    // stands before @ROWS@, so what is filled in there must not open that row again.
    return QStringLiteral("<div class=\"result clr\">\n"
                          "<p style=\"float : left ; line-height : 1 ; width : 192px ;\">検索結果：@COUNT@件\n"
                          "<br />\n"
                          "@FIRST@件目～@LAST@件目までを表示\n"
                          "</p>\n"
                          "@PAGER1@<input type=\"hidden\" id=\"resultCount\" name=\"resultCount\" value=\"@TOTAL@\">\n"
                          "</div>\n"
                          "<table class=\"re_disp\" style=\"width : 100% ;\">\n"
                          "<tbody>\n"
                          "<tr>\n"
                          "\t\t<th style=\"width : 40px ;\">No.</th>\n"
                          "\t\t<th style=\"width : 110px ;\">免許行政庁</th>\n"
                          "\t\t<th style=\"width : 120px ;\">免許証番号</th>\n"
                          "\t\t<th>商号又は名称</th>\n"
                          "\t\t<th style=\"width : 130px ;\">代表者名</th>\n"
                          "\t\t<th style=\"width : 130px ;\">事務所名</th>\n"
                          "\t\t<th>所在地</th>\n"
                          "</tr>\n"
                          "<tr class=\"trev\">\n"
                          "@ROWS@</tbody></table>\n"
                          "<div class=\"pager\">\n"
                          "@PAGER2@</div>\n");
}

QString resultTemplate2026()
{
    // Here resultForm is closed before the list begins, so a page selector works through the
    // hidden pageNo rather than by being posted itself. The live template keeps the same list
    // inside its form.
    return head(QStringLiteral("宅地建物取引業者 検索結果"), resultScript) + pageHeader()
        + QStringLiteral("<div id=\"contents\">\n"
                         "<h1>宅地建物取引業者 検索結果</h1>\n")
        + resultForm + resultList2026() + QStringLiteral("</div>\n") + pageFooter() + foot();
}

QString resultRow(const SiteBroker &broker, const SiteOffice &office)
{
    // The row starts at the authority cell: its opening tag and the No. cell, the first of the
    // seven columns, have to be put before it. The key goes unescaped into a quoted script
    // argument, so it must contain no quotes or markup. arg() applies to the link's literal alone,
    // which leaves percent signs in names as they are.
    return cell(broker.authority) + cell(broker.licenceNumber)
        + QStringLiteral("<td class=\"name\"><a href=\"javascript:void(0)\" onclick=\"js_ShowDetail('%1')\">")
              .arg(broker.key)
        + htmlEscaped(broker.tradeName) + QStringLiteral("</a></td>\n") + cell(broker.representative)
        + cell(office.name) + cell(office.address) + QStringLiteral("</tr>\n");
}

QString resultRow2026(const SiteBroker &broker, const SiteOffice &office)
{
    const QString indent = QStringLiteral("\t\t\t  ");
    const QString left = indent + QStringLiteral("<td style=\"text-align:left;\">");
    // Six cells, each on an indented line of its own, then the end of the row; as in resultRow(),
    // the opening tag and the No. cell are left to the caller. SiteLivePages::resultRow() searches
    // for the authority cell by its exact text, from "nowrap;" to the end tag, so a change to that
    // style has to be made there as well.
    return indent + QStringLiteral("<td style=\"text-align:left; white-space : nowrap;\">") + authority2026(broker)
        + QStringLiteral("</td>\n") + indent + QStringLiteral("<td style=\"text-align:left;\" title=\"licenseNo\">")
        + broker.licenceNumber + QStringLiteral("</td>\n") + left
        + QStringLiteral("<a href=\"javascript:void(0);\" onclick=\"js_ShowDetail('%1')\">").arg(broker.key)
        + htmlEscaped(broker.tradeName) + QStringLiteral("</a></td>\n") + left + htmlEscaped(broker.representative)
        + QStringLiteral("</td>\n") + left + htmlEscaped(office.name) + QStringLiteral("</td>\n") + left
        + htmlEscaped(office.address) + QStringLiteral("</td>\n</tr>\n");
}

QString officePage(const SiteBroker &broker, bool complete, bool markup2026)
{
    // The columns of 2025 come behind the telephone, so each office row keeps
    // its first six lines.
    QString html = head(QStringLiteral("宅地建物取引業者 事務所一覧")) + pageHeader()
        + QStringLiteral("<div id=\"contents\">\n<h2>事務所一覧</h2>\n<p class=\"name\">")
        + htmlEscaped(broker.tradeName)
        + QStringLiteral("</p>\n<table class=\"re_disp\">\n<tbody>\n"
                         "<tr>\n<th class=\"no\">No.</th>\n<th>事務所名</th>\n<th>区分</th>\n<th>設置年月日</th>\n"
                         "<th>所在地</th>\n<th>電話番号</th>\n");
    // The two extra headings must go together with the two extra cells written for each office
    // below, under the same flag.
    if (markup2026)
        html += QStringLiteral("<th>政令使用人</th>\n<th>専任の宅地建物取引士</th>\n");
    html += QStringLiteral("</tr>\n");
    // An incomplete page still has the table with its headings, just without any office row.
    if (complete) {
        for (int i = 0; i < broker.offices.size(); ++i) {
            const SiteOffice &office = broker.offices.at(i);
            // The office is skipped but its number is not given to the next one: if the second of
            // three offices is missing, the rows are numbered 1 and 3.
            if (office.missingFromOfficePage)
                continue;
            // After the tr line come the number, name, kind, date, address and telephone, one to a
            // line. These are the six lines that have to stay in this order in both markups.
            html += QStringLiteral("<tr>\n<th class=\"no\">%1</th>\n").arg(i + 1) + cell(office.name)
                + cell(office.kind) + cell(office.established) + officeAddressCell(office) + cell(office.phone);
            // Appended after the telephone, so the two markups differ only from the seventh line
            // of the row on.
            if (markup2026)
                html += cell(office.deputy) + QStringLiteral("<td>%1人</td>\n").arg(office.licensedAgents);
            html += QStringLiteral("</tr>\n");
        }
    }
    return html + QStringLiteral("</tbody></table>\n</div>\n") + pageFooter() + foot();
}

QString overviewPage(const SiteBroker &broker, bool complete, bool markup2026)
{
    QString html = head(QStringLiteral("宅地建物取引業者 詳細")) + pageHeader()
        + QStringLiteral("<div id=\"contents\">\n<h2>業者詳細</h2>\n");
    // Checked before the markup, so an incomplete page is the same in both and contains nothing of
    // the broker.
    if (!complete)
        return html + QStringLiteral("<p>ただいま処理中です。</p>\n</div>\n") + pageFooter() + foot();
    // The 2026 tables already include the two lists, so this branch must return before the older
    // lists are added.
    if (markup2026)
        return html + overviewTables2026(broker) + QStringLiteral("</div>\n") + pageFooter() + foot();
    return html + overviewTable(broker)
        + listTable(QStringLiteral("兼業"), QStringLiteral("兼業の種類"), broker.sideBusinesses)
        + listTable(QStringLiteral("所属団体"), QStringLiteral("団体名"), broker.organisations)
        + QStringLiteral("</div>\n") + pageFooter() + foot();
}

QString systemErrorPage()
{
    // A short page of its own, without the header and footer of the site's pages.
    return head(QStringLiteral("エラー"))
        + QStringLiteral(
               "<div id=\"information\">\n<div id=\"information_body\">システムエラーが発生しました</div>\n</div>\n")
        + foot();
}

QString errorHandlerScript()
{
    // A fragment with the same words as systemErrorPage(), but inside a function that the fragment
    // only defines and does not call. A page that includes it therefore contains the error text
    // without being an error page, and a plain search for the words cannot tell the two apart.
    return QStringLiteral("<script>\n"
                          "function js_ShowSystemError() {\n"
                          "    alert('システムエラーが発生しました');\n"
                          "}\n"
                          "</script>\n");
}

QString commentedOutScript()
{
    // A browser ignores the whole fragment, as it lies inside an HTML comment. The end tag is in
    // capitals while the start tag is not; HTML treats them as a pair, but a comparison that
    // respects case would not find the end.
    return QStringLiteral("<!--\n"
                          "<script type=\"text/javascript\">\n"
                          "function js_ShowOldMenu() {\n"
                          "    location.href = '/ZIZORO/menu.html';\n"
                          "}\n"
                          "</SCRIPT>\n"
                          "-->\n");
}

} // namespace SitePages
