/*
 * Supplies the page frame, the pictures and the select choices from which both sets of pages are
 * put together. head() opens the document and its body and foot() closes them, so a page calls
 * both, with its content in between. Pictures are inline data, and their number matters because
 * the search pages' buttons are found by their place among them. The choice lists are returned as
 * plain pairs, so each caller can write its own option markup.
 */
#include "SitePageParts.h"

#include "SiteWords.h"

namespace SitePageParts {

namespace {

// A transparent 1x1 GIF.
const QString pixelData = QStringLiteral("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");

} // namespace

// Only the literal goes through arg(); the script is appended afterwards, so a percent sign in it
// stays untouched. The script must end in a line break for its end tag to start a new line.
QString head(const QString &title, const QString &script)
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

QString foot()
{
    return QStringLiteral("</body>\n</html>\n");
}

QString img(const QString &attributes)
{
    // The attributes go in as they are, so the caller passes finished markup.
    return QStringLiteral("<img src=\"data:image/gif;base64,%1\" %2>").arg(pixelData, attributes);
}

QString namedImg(const QString &fileName, const QString &attributes)
{
    // The name is a parameter of the media type and so has to come before ";base64". For
    // btn_clear.gif the source begins "data:image/gif;name=btn_clear.gif;base64,".
    return QStringLiteral("<img src=\"data:image/gif;name=%1;base64,%2\" %3>").arg(fileName, pixelData, attributes);
}

QString option(const QString &value, const QString &label, bool selected)
{
    // Value and label are not escaped here. With "10", "10件" and true the option carries value 10
    // and is selected.
    return QStringLiteral("<option value=\"%1\"%2>%3</option>\n")
        .arg(value, selected ? QStringLiteral(" selected") : QString(), label);
}

QString pageHeader()
{
    // One logo and four menu icons: a change in their number shifts each later picture, including
    // the buttons of the search pages.
    return QStringLiteral("<div id=\"header\">\n")
        + img(QStringLiteral("alt=\"国土交通省\" width=\"200\" height=\"40\""))
        + QStringLiteral("\n<ul class=\"nav\">\n<li>") + img(QStringLiteral("alt=\"\" width=\"16\" height=\"16\""))
        + QStringLiteral("トップ</li>\n<li>") + img(QStringLiteral("alt=\"\" width=\"16\" height=\"16\""))
        + QStringLiteral("検索</li>\n<li>") + img(QStringLiteral("alt=\"\" width=\"16\" height=\"16\""))
        + QStringLiteral("ヘルプ</li>\n<li>") + img(QStringLiteral("alt=\"\" width=\"16\" height=\"16\""))
        + QStringLiteral("お問い合わせ</li>\n</ul>\n</div>\n");
}

QString pageFooter()
{
    // This picture follows the page's content, so it does not disturb the places counted from the
    // top.
    return QStringLiteral("<div id=\"footer\">\n") + img(QStringLiteral("alt=\"\" width=\"120\" height=\"20\""))
        + QStringLiteral("\nCopyright (C) Ministry of Land, Infrastructure, Transport and Tourism\n</div>\n");
}

QString helpIcon()
{
    return img(QStringLiteral("alt=\"？\" class=\"help\" width=\"14\" height=\"14\""));
}

Choices authorityChoices()
{
    // The entry with the empty value comes first, which makes it the choice of the untouched form.
    Choices choices{{QString(), QStringLiteral("（指定なし）")},
                    {QStringLiteral("-1"), QStringLiteral("信託会社等")},
                    {QStringLiteral("00"), authorityName(QStringLiteral("00"))}};
    for (const QString &code : prefectureCodes())
        choices.append({code, prefectureName(code)});
    // Codes 51 to 64 give fourteen entries, all labelled 北海道 with the bureau's name in brackets.
    for (int code = 51; code <= 64; ++code)
        choices.append({QString::number(code), QStringLiteral("北海道（%1）").arg(bureauName(QString::number(code)))});
    return choices;
}

Choices prefectureChoices()
{
    // The empty value stands for no choice made and matches the empty kenCode in
    // SiteLiveForm::defaults().
    Choices choices{{QString(), QStringLiteral("選択してください")}};
    for (const QString &code : prefectureCodes())
        choices.append({code, prefectureName(code)});
    return choices;
}

Choices sortChoices()
{
    return {{QStringLiteral("1"), QStringLiteral("免許行政庁")},
            {QStringLiteral("2"), QStringLiteral("免許証番号")},
            {QStringLiteral("3"), QStringLiteral("商号又は名称")},
            {QStringLiteral("4"), QStringLiteral("代表者名")},
            {QStringLiteral("5"), QStringLiteral("所在地")}};
}

Choices pageSizeChoices()
{
    return {{QStringLiteral("10"), QStringLiteral("10件")},
            {QStringLiteral("20"), QStringLiteral("20件")},
            {QStringLiteral("50"), QStringLiteral("50件")}};
}

} // namespace SitePageParts
