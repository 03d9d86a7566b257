/*
 * Builds the live site's search and result pages as text with gaps, which are filled only after
 * the encoding. The small helpers write single inputs and rows, and formTemplate() joins them into
 * a form that is left open, with slots where posted values belong. searchTemplate() and
 * resultTemplate() put that form's place into whole pages as @FORM@. The scripts submit the same
 * form for a search, a broker's overview and a change of page, so its hidden fields and the
 * scripts have to agree on names.
 */
#include "SiteLivePages.h"

#include "SitePages.h"
#include "SiteWords.h"

namespace SiteLivePages {

using namespace SitePageParts;

namespace {

QString slot(const QString &kind, const QString &name, const QString &value = QString())
{
    // slot("radio", "rdoSelectName", "kana") gives "\x01radio:rdoSelectName:kana\x01". An empty
    // value drops the last part, which text and select slots do without, but SiteLiveForm reads a
    // third part for a radio, so a radio needs a value.
    return QLatin1Char('\x01') + kind + QLatin1Char(':') + name
        + (value.isEmpty() ? QString() : QLatin1Char(':') + value) + QLatin1Char('\x01');
}

QString radio(const QString &id, const QString &name, const QString &value, const QString &label)
{
    // The slot follows the closing quote of the value directly, because its filling " checked"
    // brings its own space.
    return QStringLiteral("<label><input type=\"radio\" id=\"%1\" name=\"%2\" value=\"%3\"").arg(id, name, value)
        + slot(QStringLiteral("radio"), name, value) + QStringLiteral(">%1</label>\n").arg(label);
}

QString textInput(const QString &name, int maxLength)
{
    // The slot lies between the quotes of the value attribute, so whatever fills it must be
    // escaped for an attribute.
    return QStringLiteral("<input type=\"text\" id=\"%1\" name=\"%1\" maxlength=\"%2\" value=\"")
               .arg(name)
               .arg(maxLength)
        + slot(QStringLiteral("text"), name) + QStringLiteral("\">");
}

QString select(const QString &name)
{
    // The slot is filled with whole option lines that each end in a line break, so the end tag
    // still starts a line of its own.
    return QStringLiteral("<select id=\"%1\" name=\"%1\">\n").arg(name) + slot(QStringLiteral("select"), name)
        + QStringLiteral("</select>\n");
}

QString hidden(const QString &name)
{
    // No slot here: a posted CMD or sv_licenseNo is not shown again, and the scripts set the value
    // before they submit.
    return QStringLiteral("<input type=\"hidden\" id=\"%1\" name=\"%1\" value=\"\">\n").arg(name);
}

QString fieldRow(const QString &label, const QString &cell)
{
    // Each row brings one help picture, so adding or removing a row moves the buttons' places
    // among the page's pictures.
    return QStringLiteral("<tr>\n<th>") + helpIcon() + label + QStringLiteral("</th>\n<td>\n") + cell
        + QStringLiteral("</td>\n</tr>\n");
}

// The buttons: the clear button is the fourteenth picture of the page, the
// search button the sixteenth, so a client that clicks a picture by its place
// does not search.
QString buttons()
{
    // The header has five pictures, the six rows have one help icon each, and the 必須 mark and the
    // line below make thirteen. That puts the clear button at fourteen, the spacer at fifteen and
    // the search button at sixteen.
    return QStringLiteral("<div class=\"buttons\">\n")
        + img(QStringLiteral("alt=\"\" class=\"line\" width=\"600\" height=\"2\"")) + QLatin1Char('\n')
        + namedImg(QStringLiteral("btn_clear.gif"),
                   QStringLiteral("id=\"btnClear\" alt=\"クリア\" onclick=\"js_Clear()\" style=\"cursor:pointer\" "
                                  "width=\"100\" height=\"30\""))
        + QLatin1Char('\n') + img(QStringLiteral("alt=\"\" class=\"space\" width=\"20\" height=\"30\""))
        + QLatin1Char('\n')
        + namedImg(QStringLiteral("btn_search.gif"),
                   QStringLiteral("id=\"btnSearch\" alt=\"検索\" onclick=\"js_Search()\" style=\"cursor:pointer\" "
                                  "width=\"100\" height=\"30\""))
        + QStringLiteral("\n</div>\n");
}

// Action and CMD are set again on each search because the result page's other functions change
// them on the same form. This constant must stay above resultScript, which is built from it when
// the program starts, in the order of definition.
const QString searchScript = QStringLiteral("function js_Search() {\n"
                                            "    var form = document.getElementById('tkModel');\n"
                                            "    form.CMD.value = '';\n"
                                            "    form.action = '/TAKKEN/takkenKensaku.do';\n"
                                            "    form.submit();\n"
                                            "}\n"
                                            "function js_Clear() {\n"
                                            "    document.getElementById('tkModel').reset();\n"
                                            "}\n");

// A broker's overview page is the list's form posted to it with the key; a
// page of the list is the same search posted again with the page chosen.
const QString resultScript = searchScript
    + QStringLiteral("function js_ShowDetail(licenseNo) {\n"
                     "    var form = document.getElementById('tkModel');\n"
                     "    form.sv_licenseNo.value = licenseNo;\n"
                     "    form.CMD.value = '';\n"
                     "    form.action = '/TAKKEN/tkGaiyo.do';\n"
                     "    form.submit();\n"
                     "}\n"
                     "function js_ChangePage(select) {\n"
                     "    var form = document.getElementById('tkModel');\n"
                     "    form.pageListNo1.value = select.value;\n"
                     "    form.CMD.value = 'selectPage';\n"
                     "    form.action = '/TAKKEN/takkenKensaku.do';\n"
                     "    form.submit();\n"
                     "}\n");

const QString title = QStringLiteral("宅地建物取引業者 検索");

} // namespace

QString formTemplate()
{
    // The end tag is left out on purpose: the search page closes the form right after it, the
    // result page only after the list. CMD and sv_licenseNo must stay in the form, since the
    // scripts reach them as its members.
    return QStringLiteral("<form id=\"tkModel\" name=\"tkModel\" method=\"post\" action=\"/TAKKEN/takkenKensaku.do\" "
                          "accept-charset=\"Shift_JIS\">\n<table class=\"search\">\n<tbody>\n")
        + fieldRow(QStringLiteral("商号又は名称"),
                   radio(QStringLiteral("rdoSelectKana"), QStringLiteral("rdoSelectName"), QStringLiteral("kana"),
                         QStringLiteral("全角カナ"))
                       + textInput(QStringLiteral("comNameKanaOnly"), 60) + QLatin1Char('\n')
                       + radio(QStringLiteral("rdoSelectKanji"), QStringLiteral("rdoSelectName"),
                               QStringLiteral("kanji"), QStringLiteral("漢字"))
                       + textInput(QStringLiteral("comNameKanjiOnly"), 60) + QLatin1Char('\n'))
        + fieldRow(QStringLiteral("免許行政庁"), select(QStringLiteral("licenseNoKbn")))
        + fieldRow(QStringLiteral("免許番号"),
                   textInput(QStringLiteral("licenseNoFrom"), 6) + QStringLiteral("～")
                       + textInput(QStringLiteral("licenseNoTo"), 6) + QLatin1Char('\n'))
        + fieldRow(QStringLiteral("所在地"),
                   img(QStringLiteral("alt=\"必須\" class=\"required\" width=\"30\" height=\"14\"")) + QLatin1Char('\n')
                       + select(QStringLiteral("kenCode")))
        + fieldRow(QStringLiteral("並び順"),
                   select(QStringLiteral("sortValue"))
                       + radio(QStringLiteral("rdoSelectSho"), QStringLiteral("rdoSelectSort"), QStringLiteral("asc"),
                               QStringLiteral("昇順"))
                       + radio(QStringLiteral("rdoSelectKo"), QStringLiteral("rdoSelectSort"), QStringLiteral("desc"),
                               QStringLiteral("降順")))
        + fieldRow(QStringLiteral("表示件数"), select(QStringLiteral("dispCount")))
        + QStringLiteral("</tbody></table>\n") + hidden(QStringLiteral("CMD")) + hidden(QStringLiteral("sv_licenseNo"))
        + buttons();
}

QList<QPair<QString, Choices>> formChoices()
{
    // The names must equal those in the select slots of formTemplate(); a slot whose name is
    // missing here would be filled with no options at all.
    return {{QStringLiteral("licenseNoKbn"), authorityChoices()},
            {QStringLiteral("kenCode"), prefectureChoices()},
            {QStringLiteral("sortValue"), sortChoices()},
            {QStringLiteral("dispCount"), pageSizeChoices()}};
}

QString searchTemplate()
{
    // The placeholders are plain ASCII and are replaced after the page is encoded, because the
    // filled form already consists of CP932 bytes.
    return head(title, searchScript) + pageHeader() + QStringLiteral("<div id=\"contents\">\n<h1>") + title
        + QStringLiteral("</h1>\n@MESSAGE@@FORM@</div>\n") + pageFooter() + foot();
}

QString formMissing()
{
    // There is no form element in this text, so a client that looks for tkModel on an incomplete
    // page finds nothing.
    return QStringLiteral("<p>ただいま混み合っています。</p>\n");
}

QString noDataMessage()
{
    return QStringLiteral("<p id=\"messageText\" class=\"message\">該当するデータが存在しません。</p>\n");
}

QString resultTemplate()
{
    // The list comes between @FORM@ and the form's end tag, so the inputs among its results are
    // posted together with the search conditions.
    return head(QStringLiteral("宅地建物取引業者 検索結果"), resultScript) + pageHeader()
        + QStringLiteral("<div id=\"contents\">\n<h1>宅地建物取引業者 検索結果</h1>\n@FORM@")
        + SitePages::resultList2026() + QStringLiteral("</form>\n</div>\n") + pageFooter() + foot();
}

QString resultRow(const SiteBroker &broker, const SiteOffice &office)
{
    QString row = SitePages::resultRow2026(broker, office);
    // The search text is the end of the authority cell's style, the name and the end tag, so the
    // same name in another cell stays as it is. It has to match the markup of
    // SitePages::resultRow2026() exactly; if that changes, the replacement silently does nothing.
    if (broker.authorityCode == QLatin1String("00"))
        row.replace(QStringLiteral("nowrap;\">") + authorityName(broker.authorityCode) + QStringLiteral("</td>"),
                    QStringLiteral("nowrap;\">各地方整備局等</td>"));
    return row;
}

} // namespace SiteLivePages
