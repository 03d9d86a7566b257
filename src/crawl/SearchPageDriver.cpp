#include "crawl/SearchPageDriver.h"

#include "crawl/CrawlView.h"
#include "crawl/JsLiteral.h"
#include "crawl/ResultPages.h"
#include "crawl/RunContext.h"
#include "platform/Browser.h"
#include "platform/Trimmed.h"

#include <QtGlobal>

namespace {

QString setValueScript(const QString &elementId, const QString &value)
{
    return QLatin1String("document.getElementById('") + elementId + QLatin1String("').value='") + jsStringContent(value)
        + QLatin1Char('\'');
}

QString clickScript(const QString &elementId)
{
    return QLatin1String("document.getElementById('") + elementId + QLatin1String("').click()");
}

void fillTradeName(Browser &browser, const SearchConditions &conditions)
{
    const QString name = trimmed(conditions.name);
    if (name.isEmpty())
        return;
    if (conditions.kana) {
        browser.ExecuteScript(setValueScript(QStringLiteral("comNameKanaOnly"), name));
        return;
    }
    // The kanji field only counts once the kanji search is chosen.
    browser.ExecuteScript(clickScript(QStringLiteral("rdoSelectKanji")));
    browser.ExecuteScript(setValueScript(QStringLiteral("comNameKanjiOnly"), name));
}

void fillLicenseAuthority(Browser &browser, const SearchConditions &conditions)
{
    const int index = conditions.licenseIndex;
    if (index <= 0)
        return;
    // Item 1 is the trust companies, which the site names -1; the other items
    // begin with the site's two-digit authority code.
    const QString value = index == 1 ? QStringLiteral("-1") : conditions.licenseItemText.left(2);
    browser.ExecuteScript(setValueScript(QStringLiteral("licenseNoKbn"), value));
}

void fillNumberRange(Browser &browser, const SearchConditions &conditions)
{
    const QString from = trimmed(conditions.numberFrom);
    if (!from.isEmpty())
        browser.ExecuteScript(setValueScript(QStringLiteral("licenseNoFrom"), from));
    const QString to = trimmed(conditions.numberTo);
    if (!to.isEmpty())
        browser.ExecuteScript(setValueScript(QStringLiteral("licenseNoTo"), to));
}

void fillSortOrder(Browser &browser, const SearchConditions &conditions)
{
    // The list pairs each sort key with ascending then descending order; the
    // first pair is the site's default key.
    const int index = qMax(conditions.sortIndex, 0);
    if (index >= 2)
        browser.ExecuteScript(setValueScript(QStringLiteral("sortValue"), QString::number(index / 2 + 1)));
    if (index % 2 == 1)
        browser.ExecuteScript(clickScript(QStringLiteral("rdoSelectKo")));
}

void fillPrefecture(Browser &browser, int index)
{
    if (index == -1)
        return;
    browser.ExecuteScript(setValueScript(QStringLiteral("kenCode"), QString::asprintf("%2.2d", index + 1)));
}

} // namespace

int queuedAreaIndex(const HarvestRun &run)
{
    bool ok = false;
    const int index = run.place.areaQueue.value(run.place.areaIndex).toInt(&ok);
    return ok ? index : -1;
}

QString queuedAreaName(RunContext &ctx)
{
    const int index = queuedAreaIndex(ctx.run());
    return index == -1 ? QString() : trimmed(ctx.view().areaItemText(index));
}

void fillSearchForm(Browser &browser, const SearchConditions &conditions, int prefectureIndex, int pageSize)
{
    fillTradeName(browser, conditions);
    fillLicenseAuthority(browser, conditions);
    fillNumberRange(browser, conditions);
    fillSortOrder(browser, conditions);
    fillPrefecture(browser, prefectureIndex);
    browser.ExecuteScript(pageSizeScript(pageSize));
}

QString searchButtonScript()
{
    // The button is the picture named after it; where the page has none, the
    // fourteenth picture, where the search button first stood.
    return QStringLiteral("var i=document.getElementsByTagName('img');"
                          "var b=Array.prototype.find.call(i,function(e){"
                          "return (e.getAttribute('src')||'').indexOf('btn_search')>=0;})||i[13];"
                          "b.click()");
}
