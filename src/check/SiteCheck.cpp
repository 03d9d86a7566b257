#include "check/SiteCheck.h"

#include "crawl/CaptureHandlers.h"
#include "crawl/PageCopies.h"
#include "crawl/SearchPageDriver.h"
#include "extract/BrokerRow.h"
#include "extract/OverviewExtract.h"
#include "extract/PageText.h"
#include "extract/ResultListReader.h"
#include "platform/Browser.h"

namespace {

QList<NamedField> hitFields(const ListedHit &hit)
{
    QList<NamedField> fields = {
        {QStringLiteral("業者ID"), hit.key},
        {QStringLiteral("免許行政庁"), hit.summary.authority},
        {QStringLiteral("事業所名"), hit.summary.officeName},
    };
    if (const std::optional<ListedDetails> &details = hit.summary.details) {
        fields << NamedField{QStringLiteral("免許番号"), details->licenseNumber}
               << NamedField{QStringLiteral("商号名"), details->tradeName}
               << NamedField{QStringLiteral("代表者名"), details->representative}
               << NamedField{QStringLiteral("所在地"), details->address};
    }
    return fields;
}

QList<NamedField> officeFields(const ListedOffice &office)
{
    return {
        {QStringLiteral("設置年月日"), office.established},
        {QStringLiteral("郵便番号"), office.postalCode},
        {QStringLiteral("所在地"), office.address},
        {QStringLiteral("電話番号"), office.telephone},
    };
}

QList<NamedField> rowFields(const BrokerRow &row)
{
    QList<NamedField> fields;
    for (int k = 0; k < ColumnCount; ++k)
        fields << NamedField{columnName(Column(k)), row[Column(k)]};
    return fields;
}

QString hitLine(const ListedHit &hit)
{
    return QStringLiteral("業者 / broker: ") + hit.key + QStringLiteral("（") + hit.summary.officeName
        + QStringLiteral("）");
}

} // namespace

SiteCheck::SiteCheck(Browser &browser1, Browser &browser2, QTextStream &out, const QString &copyFolder, QObject *parent)
    : QObject(parent)
    , m_ctx(browser1, browser2)
    , m_out(out)
    , m_copyFolder(copyFolder)
{
    connect(&browser1, &Browser::NavigationCompleted, this, [this] { navigationCompleted(BrowserId::Browser1); });
    connect(&browser2, &Browser::NavigationCompleted, this, [this] { navigationCompleted(BrowserId::Browser2); });
    connect(&browser1, &Browser::ExecuteScriptCompleted, this,
            [this](const QString &json) { scriptDelivered(BrowserId::Browser1, json); });
    connect(&browser2, &Browser::ExecuteScriptCompleted, this,
            [this](const QString &json) { scriptDelivered(BrowserId::Browser2, json); });
    connect(&m_ctx.pageTimer(), &QTimer::timeout, this, &SiteCheck::timedOut);
}

void SiteCheck::start(int prefectureIndex, const QString &prefectureName)
{
    m_ctx.setPrefecture(prefectureIndex, prefectureName);
    clearBrowserWaits(m_ctx.run());
    m_out << QStringLiteral("サイトの確認 / Checking the site: ") << m_ctx.site().searchPage() << '\n';
    m_out << QStringLiteral("都道府県 / prefecture: ") << prefectureName
          << QStringLiteral("（%1）").arg(prefectureIndex + 1, 2, 10, QLatin1Char('0')) << '\n';
    m_out << QStringLiteral("ページの保存先 / pages saved in: ")
          << (m_copyFolder.isEmpty() ? QStringLiteral("なし / none") : m_copyFolder) << '\n';
    m_out.flush();
    m_step = Step::SearchPage;
    askForPage();
}

BrowserId SiteCheck::awaitedBrowser() const
{
    return m_step == Step::SearchPage || m_step == Step::ResultList ? BrowserId::Browser1 : BrowserId::Browser2;
}

// The result list is asked for by the search button of the form, so a
// result list that did not come is asked for again from the search page, as
// a run does.
void SiteCheck::askForPage()
{
    switch (m_step) {
    case Step::SearchPage:
    case Step::ResultList:
        m_step = Step::SearchPage;
        navigate(m_ctx, BrowserId::Browser1, m_ctx.site().searchPage());
        return;
    case Step::OfficePage:
        navigate(m_ctx, BrowserId::Browser2, m_ctx.site().officePage(m_hits.at(m_hitIndex).key));
        return;
    case Step::OverviewPage:
        navigate(m_ctx, BrowserId::Browser2, m_ctx.site().overviewPage(m_hits.at(m_hitIndex).key));
        return;
    }
}

QString SiteCheck::stepTitle() const
{
    const QString hit = QString::number(m_hitIndex + 1);
    switch (m_step) {
    case Step::SearchPage:
        return QStringLiteral("検索ページ / search page");
    case Step::ResultList:
        return QStringLiteral("検索結果 1ページ目 / result list, page 1");
    case Step::OfficePage:
        return hit + QStringLiteral("件目の事務所ページ / office page of hit ") + hit;
    case Step::OverviewPage:
        return hit + QStringLiteral("件目の概要ページ / overview page of hit ") + hit;
    }
    return QString();
}

QString SiteCheck::stepAddress() const
{
    switch (m_step) {
    case Step::SearchPage:
        return m_ctx.site().searchPage();
    case Step::ResultList:
        return m_ctx.site().searchPage() + QStringLiteral("（検索ボタン / the search button）");
    case Step::OfficePage:
        return m_ctx.site().officePage(m_hits.at(m_hitIndex).key);
    case Step::OverviewPage:
        return m_ctx.site().overviewPage(m_hits.at(m_hitIndex).key);
    }
    return QString();
}

QString SiteCheck::copyName() const
{
    const QString hit = QString::number(m_hitIndex + 1);
    switch (m_step) {
    case Step::SearchPage:
        return QStringLiteral("検索ページ");
    case Step::ResultList:
        return QStringLiteral("検索結果");
    case Step::OfficePage:
        return hit + QStringLiteral("件目_事務所");
    case Step::OverviewPage:
        return hit + QStringLiteral("件目_概要");
    }
    return QString();
}

void SiteCheck::navigationCompleted(BrowserId id)
{
    if (isFinished() || id != awaitedBrowser() || !acceptCompletion(m_ctx, id))
        return;
    if (browserOf(m_ctx, id).lastNavigationFailed()) {
        m_ctx.pause();
        pageLost(QStringLiteral("読み込みに失敗しました / the load failed"));
        return;
    }
    startCapture(m_ctx, id);
}

void SiteCheck::scriptDelivered(BrowserId id, const QString &resultAsJson)
{
    if (isFinished() || id != awaitedBrowser())
        return;
    // The form scripts' echoes and the clicks' results are no pages.
    const std::optional<QString> page = capturedPage(resultAsJson);
    if (page && takeCapture(m_ctx, id))
        pageCame(*page);
}

void SiteCheck::timedOut()
{
    if (isFinished())
        return;
    abandonRequest(m_ctx, awaitedBrowser());
    pageLost(QStringLiteral("時間内に来ませんでした / it did not come in time"));
}

// A page that did not come, or came as the site failing: asked for again,
// twice, as a run does; then the site counts as out of reach.
void SiteCheck::pageLost(const QString &why)
{
    m_out << QStringLiteral("\n%1: %2\n").arg(stepTitle(), why);
    if (m_reloads >= MaxReloads) {
        finish(CheckOutcome::SiteUnreachable);
        return;
    }
    ++m_reloads;
    m_out << QStringLiteral("もう一度読み込みます（%1/%2） / loading it again\n").arg(m_reloads).arg(MaxReloads);
    askForPage();
}

void SiteCheck::report(PageReport &report, const CapturedPage &page)
{
    ++m_pagesReported;
    if (!m_copyFolder.isEmpty()) {
        const QString path = m_copyFolder
            + QStringLiteral("/%1_%2.txt").arg(m_pagesReported, 2, 10, QLatin1Char('0')).arg(copyName());
        const QString error = writePageCopy(path, page.lines());
        if (error.isEmpty())
            report.copyPath = path;
        else
            report.lines << QStringLiteral("控えを保存できませんでした / not saved: ") + error;
    }
    // A failure page is the site's health, which the reloads settle.
    if (!report.asExpected && !report.siteFailing)
        m_allAsExpected = false;
    printPageReport(m_out, m_pagesReported, report);
}

void SiteCheck::pageCame(const QString &text)
{
    const CapturedPage page = CapturedPage::fromText(text);
    const PageKind kind = classifyPage(page);
    PageReport pageReport;
    pageReport.title = stepTitle();
    pageReport.address = stepAddress();
    pageReport.kind = kind;
    if (kind == PageKind::SiteFailure) {
        pageReport.siteFailing = true;
        report(pageReport, page);
        m_ctx.pause();
        pageLost(QStringLiteral("サイトのエラー画面です / the site failed"));
        return;
    }
    const bool canGoOn = readPage(page, kind, pageReport);
    report(pageReport, page);
    if (!canGoOn) {
        finish(CheckOutcome::NotAsExpected);
        return;
    }
    goOn();
}

// Without a form there is no search, and without hits no broker's page.
bool SiteCheck::readPage(const CapturedPage &page, PageKind kind, PageReport &report)
{
    switch (m_step) {
    case Step::SearchPage:
        // The form that says nothing matched is the form all the same.
        report.asExpected = kind == PageKind::SearchForm || kind == PageKind::NoDataAnswer;
        return report.asExpected;
    case Step::ResultList:
        readResultList(page, kind, report);
        return report.asExpected;
    case Step::OfficePage:
        readOfficePage(page, kind, report);
        return true;
    case Step::OverviewPage:
        readOverviewPage(page, report);
        return true;
    }
    return false;
}

void SiteCheck::readResultList(const CapturedPage &page, PageKind kind, PageReport &report)
{
    const ResultListPage list = ::readResultList(page);
    m_hits = list.hits.mid(0, CheckedHits);
    report.asExpected = kind == PageKind::ResultList && !m_hits.isEmpty();
    if (m_hits.isEmpty())
        return;
    // Today's list marks its licence-number cell, and the reader then takes
    // the row's other cells too.
    m_layout2026 = m_hits.first().summary.details.has_value();
    report.layout = layoutLabel(m_layout2026);
    const QString count = list.hitCount ? QString::number(*list.hitCount) : QStringLiteral("？");
    report.lines << QStringLiteral(
                        "検索結果 / hits: %1件、%2ページ（このページに%3件） / hits %1, pages %2, on this page %3")
                        .arg(count)
                        .arg(list.selectorPages > 0 ? list.selectorPages : pagesForHits(list.hitCount.value_or(0)))
                        .arg(list.hits.size());
    report.lines << QStringLiteral("1件目の行 / the first hit's row: ") + hitLine(m_hits.first());
    report.lines << fieldLines(hitFields(m_hits.first()));
}

void SiteCheck::readOfficePage(const CapturedPage &page, PageKind kind, PageReport &report)
{
    const ListedHit &hit = m_hits.at(m_hitIndex);
    report.layout = layoutLabel(m_layout2026);
    report.lines << hitLine(hit);
    // Only the broker's own page is read for its office, as in a run.
    const bool brokersPage = kind == PageKind::OfficePage || kind == PageKind::OverviewPage;
    m_office = brokersPage ? extractOffice(page, hit.summary.officeName) : std::nullopt;
    report.asExpected = m_office.has_value();
    if (!m_office) {
        report.lines << QStringLiteral("事業所「%1」は見つかりません / the hit's office is not listed")
                            .arg(hit.summary.officeName);
        return;
    }
    report.lines
        << QStringLiteral("事業所「%1」が見つかりました / the hit's office is listed").arg(hit.summary.officeName);
    report.lines << fieldLines(officeFields(*m_office));
}

void SiteCheck::readOverviewPage(const CapturedPage &page, PageReport &report)
{
    const ListedHit &hit = m_hits.at(m_hitIndex);
    report.layout = layoutLabel(m_layout2026);
    report.lines << hitLine(hit);
    const BrokerRow row = extractOverview({page, hit, m_office, m_ctx.site()});
    report.asExpected = !row[Column::LicenseNumber].isEmpty();
    if (!report.asExpected)
        report.lines << QStringLiteral("免許番号が読めません / no licence number");
    report.lines << QStringLiteral("行の項目 / the row's columns:");
    report.lines << fieldLines(rowFields(row));
}

// The page was read: the next one is asked for after the run's pause.
void SiteCheck::goOn()
{
    switch (m_step) {
    case Step::SearchPage:
        // Every script result from here on belongs to the result list.
        m_step = Step::ResultList;
        fillSearchForm(m_ctx);
        m_ctx.pause();
        navigateByScript(m_ctx, searchButtonScript());
        return;
    case Step::ResultList:
        m_reloads = 0;
        m_hitIndex = 0;
        m_step = Step::OfficePage;
        break;
    case Step::OfficePage:
        m_reloads = 0;
        m_step = Step::OverviewPage;
        break;
    case Step::OverviewPage:
        m_reloads = 0;
        m_office.reset();
        if (++m_hitIndex >= m_hits.size()) {
            finish(m_allAsExpected ? CheckOutcome::AsExpected : CheckOutcome::NotAsExpected);
            return;
        }
        m_step = Step::OfficePage;
        break;
    }
    m_ctx.pause();
    askForPage();
}

void SiteCheck::finish(CheckOutcome outcome)
{
    m_outcome = outcome;
    m_ctx.disarmPageTimeout();
    m_ctx.webBrowser1().Stop();
    m_ctx.webBrowser2().Stop();
    m_out << '\n' << QStringLiteral("結果 / result: %1 ").arg(int(outcome));
    switch (outcome) {
    case CheckOutcome::AsExpected:
        m_out << QStringLiteral("すべてのページを想定どおりに読めました / every page read as expected");
        break;
    case CheckOutcome::NotAsExpected:
        m_out << QStringLiteral("想定と違うページがあります / a page was not as expected");
        break;
    case CheckOutcome::SiteUnreachable:
        m_out << QStringLiteral("サイトにアクセスできません / the site cannot be reached");
        break;
    case CheckOutcome::UnknownPrefecture:
        break;
    }
    m_out << '\n';
    m_out.flush();
    emit finished();
}
