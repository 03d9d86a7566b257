#include "extract/SiteFailure.h"

#include "extract/PageText.h"
#include "extract/ResultListReader.h"

namespace {

const QString SystemError = QStringLiteral("システムエラーが発生しました");

// The lines an element's text is looked for in, from its opening tag on.
constexpr qsizetype ElementLines = 5;

// A failure page holds no table of the site's data and no hit.
bool holdsData(const CapturedPage &page)
{
    return hasTableHead(page.markup()) || listsAHit(page);
}

// Whether the element with the given id holds the phrase before it closes.
bool elementSays(const QStringList &lines, QLatin1String id, const QString &phrase)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype at = lines[i].indexOf(id);
        if (at < 0)
            continue;
        QString text = lines[i].mid(at);
        for (qsizetype k = i + 1; k < lines.size() && k <= i + ElementLines && !text.contains(u"</"); ++k)
            text += lines[k];
        const qsizetype close = text.indexOf(u"</");
        if (text.left(close < 0 ? text.size() : close).contains(phrase))
            return true;
    }
    return false;
}

bool isSystemErrorPage(const CapturedPage &page)
{
    return elementSays(page.markup(), QLatin1String("id=\"information_body\""), SystemError) && !holdsData(page);
}

qsizetype textLength(const QStringList &lines)
{
    qsizetype length = 0;
    for (const QString &line : lines)
        length += line.size() + 1;
    return length;
}

// The firewall answers with a page of a few hundred bytes of its own.
bool isFirewallRefusal(const CapturedPage &page)
{
    constexpr qsizetype FirewallPageLimit = 4096;
    const QStringList &lines = page.markup();
    return textLength(lines) < FirewallPageLimit && anyLineContains(lines, u"The requested URL was rejected")
        && anyLineContains(lines, u"history.back()") && !holdsData(page);
}

// One search over the page for both the title and the heading.
bool saysGatewayTimeOut(const QStringList &lines)
{
    constexpr QStringView words = u"504 Gateway Time-out";
    for (const QString &line : lines) {
        if (line.contains(words)
            && (line.contains(u"<title>504 Gateway Time-out</title>")
                || line.contains(u"<h1>504 Gateway Time-out</h1>")))
            return true;
    }
    return false;
}

bool isGatewayTimeOut(const CapturedPage &page)
{
    return saysGatewayTimeOut(page.markup()) && !holdsData(page);
}

} // namespace

bool isSiteFailurePage(const CapturedPage &page)
{
    return isSystemErrorPage(page) || isFirewallRefusal(page) || isGatewayTimeOut(page);
}
