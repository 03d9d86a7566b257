/*
 * Walks a few pages of the site along the same road as a run and reports how each was read.
 * Browser and timer events go to the road's functions with m_ctx as their context; the road calls
 * back through pageSeen for each awaited page and through finish at the end. pageSeen judges a
 * page by the state the road left in m_ctx, prints it and records a verdict, and finish turns the
 * verdicts and the stop code into the outcome. Only then is finished emitted.
 */
#include "check/SiteCheck.h"

#include "crawl/CaptureHandlers.h"
#include "crawl/CrawlRoad.h"
#include "crawl/PageCopies.h"
#include "extract/BrokerRow.h"
#include "extract/ListedHit.h"
#include "extract/OverviewExtract.h"
#include "platform/Browser.h"
#include "platform/BuildSettings.h"

namespace {

QList<NamedField> hitFields(const ListedHit &hit)
{
    QList<NamedField> fields = {
        {QStringLiteral("業者ID"), hit.key},
        {QStringLiteral("免許行政庁"), hit.summary.authority},
        {QStringLiteral("事業所名"), hit.summary.officeName},
    };
    // details is filled only when the list row gave these cells, so a list in the older layout
    // yields the first three fields and does not show the others as empty.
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
    // Goes through the columns by number, so the report follows the row's own column order and a
    // new column is included without a change here.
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

// The context merely stores the two callbacks during construction, so capturing this before the
// object is complete does no harm. An empty copyFolder means that no page is saved.
SiteCheck::SiteCheck(Browser &browser1, Browser &browser2, QTextStream &out, const QString &copyFolder, QObject *parent)
    : QObject(parent)
    , m_out(out)
    , m_copyFolder(copyFolder)
    , m_ctx(
          browser1, browser2, [this](const SeenPage &seen) { pageSeen(seen); }, [this](StopCode code) { finish(code); })
{
    // The browsers' events go to the road, as in a run.
    connect(&browser1, &Browser::NavigationCompleted, this, [this] {
        // An event can still arrive after the walk has ended, such as a page that was loading.
        // This test, repeated in each handler, keeps it from moving the road on after the outcome
        // is told.
        if (!isFinished())
            webBrowser1NavigationCompleted(m_ctx);
    });
    connect(&browser2, &Browser::NavigationCompleted, this, [this] {
        if (!isFinished())
            webBrowser2NavigationCompleted(m_ctx);
    });
    connect(&browser1, &Browser::ExecuteScriptCompleted, this, [this](const QString &json) {
        if (!isFinished())
            webBrowser1ExecuteScript(m_ctx, json);
    });
    connect(&browser2, &Browser::ExecuteScriptCompleted, this, [this](const QString &json) {
        if (!isFinished())
            webBrowser2ExecuteScript(m_ctx, json);
    });
    connect(&m_ctx.pageTimer(), &QTimer::timeout, this, [this] {
        if (!isFinished())
            pageTimedOut(m_ctx);
    });
    connect(&m_ctx.tickTimer(), &QTimer::timeout, this, [this] {
        if (!isFinished())
            waitTicked(m_ctx);
    });
}

void SiteCheck::start(int prefectureIndex, const QString &prefectureName)
{
    // The prefecture, the number of brokers and the page size must all be in the run state before
    // startCrawl, which works from them.
    m_ctx.setPrefecture(prefectureIndex, prefectureName);
    m_ctx.run().checkBrokersLeft = CheckedHits;
    // The first result page at the size a run asks for.
    m_ctx.run().place.pageSize = listPageSize();
    const SiteAddresses site = m_ctx.site();
    m_out << QStringLiteral("サイトの確認 / Checking the site: ") << site.searchPage() << '\n';
    m_out << QStringLiteral("ページのフォルダ / folder of the pages: ") << site.folder << '\n';
    m_out << QStringLiteral("業者のページの求め方 / a broker's pages asked for: ")
          << (site.details == DetailRequest::Post
                  ? QStringLiteral("POST（一覧のフォームを sv_licenseNo とともに送信） / the list's form posted "
                                   "with sv_licenseNo")
                  : QStringLiteral("GET（アドレスに sv_licenseNo） / sv_licenseNo in the address"))
          << '\n';
    // The index counts from 0 and the printed code from 1, with two digits: index 12 prints （13）
    // and index 0 prints （01）.
    m_out << QStringLiteral("都道府県 / prefecture: ") << prefectureName
          << QStringLiteral("（%1）").arg(prefectureIndex + 1, 2, 10, QLatin1Char('0')) << '\n';
    m_out << QStringLiteral("ページの保存先 / pages saved in: ")
          << (m_copyFolder.isEmpty() ? QStringLiteral("なし / none") : m_copyFolder) << '\n';
    m_out.flush();
    startCrawl(m_ctx);
}

namespace {

bool awaitsSearch(CrawlState state)
{
    // These two states belong to one search: they share a key in stepKey and the retry counter of
    // the search in pageSeen.
    return state == CrawlState::SearchPage || state == CrawlState::ResultPage;
}

} // namespace

QString SiteCheck::stepTitle() const
{
    const HarvestRun &run = m_ctx.runState();
    // detailCount numbers the hit whose pages are being read, so the title of a broker's page
    // names it twice, once for each language.
    const QString hit = QString::number(run.place.list.detailCount);
    switch (run.crawlState) {
    case CrawlState::SearchPage:
        return QStringLiteral("検索ページ / search page");
    case CrawlState::ResultPage:
        return QStringLiteral("検索結果 1ページ目 / result list, page 1");
    case CrawlState::OfficePage:
        return hit + QStringLiteral("件目の事務所ページ / office page of hit ") + hit;
    case CrawlState::OverviewPage:
        return hit + QStringLiteral("件目の概要ページ / overview page of hit ") + hit;
    default:
        return QString();
    }
}

// The address a broker's page was asked for at, as the site wants it asked.
QString SiteCheck::brokerPageAddress(const QString &action, const QString &withKey) const
{
    // With GET the key is part of the address. With POST the address alone would not tell which
    // broker was asked for, so the key is added in words.
    if (m_ctx.site().details == DetailRequest::Get)
        return withKey;
    return action + QStringLiteral("（POST sv_licenseNo=%1）").arg(m_ctx.runState().place.currentKey());
}

QString SiteCheck::stepAddress() const
{
    const HarvestRun &run = m_ctx.runState();
    switch (run.crawlState) {
    case CrawlState::SearchPage:
        return m_ctx.site().searchPage();
    case CrawlState::ResultPage:
        // The result list has no address of its own to show: it is reached by pressing the button
        // on the search page.
        return m_ctx.site().searchPage() + QStringLiteral("（検索ボタン / the search button）");
    case CrawlState::OfficePage:
        return brokerPageAddress(m_ctx.site().officeAction(), m_ctx.site().officePage(run.place.currentKey()));
    case CrawlState::OverviewPage:
        return brokerPageAddress(m_ctx.site().overviewAction(), m_ctx.site().overviewPage(run.place.currentKey()));
    default:
        return QString();
    }
}

QString SiteCheck::copyName() const
{
    const HarvestRun &run = m_ctx.runState();
    const QString hit = QString::number(run.place.list.detailCount);
    switch (run.crawlState) {
    case CrawlState::SearchPage:
        return QStringLiteral("検索ページ");
    case CrawlState::ResultPage:
        return QStringLiteral("検索結果");
    case CrawlState::OfficePage:
        return hit + QStringLiteral("件目_事務所");
    case CrawlState::OverviewPage:
        return hit + QStringLiteral("件目_概要");
    default:
        return QString();
    }
}

QString SiteCheck::stepKey() const
{
    const HarvestRun &run = m_ctx.runState();
    // When a result page fails and the road starts over at the search page, the key stays the
    // same, so pageSeen still tells it as a repeated load. Broker pages get the state's number and
    // the hit, so the second hit's office page differs from the first's.
    if (awaitsSearch(run.crawlState))
        return QStringLiteral("search");
    return QString::number(int(run.crawlState)) + QLatin1Char('/') + QString::number(run.place.list.detailCount);
}

void SiteCheck::report(PageReport &report, const QStringList &lines)
{
    // Failure pages are counted too, so the number in the file name matches the one in the printed
    // block. With no reloads, the search page is 01, the result list 02, and the first broker page
    // becomes "03_1件目_…".
    ++m_pagesReported;
    if (!m_copyFolder.isEmpty()) {
        const QString path = m_copyFolder
            + QStringLiteral("/%1_%2.txt").arg(m_pagesReported, 2, 10, QLatin1Char('0')).arg(copyName());
        // writePageCopy returns the error text, empty on success. A copy that fails adds a line to
        // the report but does not touch the verdict.
        const QString error = writePageCopy(path, lines);
        if (error.isEmpty())
            report.copyPath = path;
        else
            report.lines << QStringLiteral("控えを保存できませんでした / not saved: ") + error;
    }
    // A failure page is the site's health, which the reloads settle.
    if (!report.siteFailing) {
        const HarvestRun &run = m_ctx.runState();
        // A later reading of the same step overwrites the earlier one, so a page that was wrong at
        // first and right after a reload counts as expected. Unlike in stepKey, the search page
        // and the result list have entries of their own here.
        m_verdicts[QString::number(int(run.crawlState)) + QLatin1Char('/')
                   + QString::number(run.place.list.detailCount)] = report.asExpected;
    }
    printPageReport(m_out, m_pagesReported, report);
}

// Every page the road awaited, before the road acts on it: reported, and
// judged by what the road made of it. The road asks again for a page that
// failed or could not be used, as in a run.
void SiteCheck::pageSeen(const SeenPage &seen)
{
    const HarvestRun &run = m_ctx.run();
    const QString key = stepKey();
    // The same step seen again after a reading that did not succeed means that the road has asked
    // for the page once more. This has to be tested before m_lastKey takes the new key.
    if (!m_lastRead && key == m_lastKey) {
        const int reloads = awaitsSearch(run.crawlState) ? run.health.searchRetryCount : run.health.retryCount;
        m_out << QStringLiteral("もう一度読み込みます（%1/%2） / loading it again\n").arg(reloads).arg(MaxReloads);
    }
    m_lastKey = key;
    // Without a page there is nothing to save or judge: the step gets no number and no verdict,
    // just a line that tells a time-out from a failed load.
    if (!seen.kind) {
        m_lastRead = false;
        m_out << QStringLiteral("\n%1: %2\n")
                     .arg(stepTitle(),
                          seen.timedOut ? QStringLiteral("時間内に来ませんでした / it did not come in time")
                                        : QStringLiteral("読み込みに失敗しました / the load failed"));
        return;
    }
    const PageKind kind = *seen.kind;
    PageReport pageReport;
    pageReport.title = stepTitle();
    pageReport.address = stepAddress();
    pageReport.kind = kind;
    if (kind == PageKind::SiteFailure) {
        // Marks the step as unread, so the next page of the same step is announced as a reload.
        m_lastRead = false;
        pageReport.siteFailing = true;
        report(pageReport, seen.page->lines());
        m_out << QStringLiteral("\n%1: %2\n")
                     .arg(pageReport.title, QStringLiteral("サイトのエラー画面です / the site failed"));
        return;
    }
    switch (run.crawlState) {
    case CrawlState::SearchPage:
        // The form that says nothing matched is the form all the same.
        pageReport.asExpected = kind == PageKind::SearchForm || kind == PageKind::NoDataAnswer;
        break;
    case CrawlState::ResultPage:
        readResultList(kind, pageReport);
        break;
    case CrawlState::OfficePage:
        readOfficePage(seen, pageReport);
        break;
    case CrawlState::OverviewPage:
        readOverviewPage(seen, pageReport);
        break;
    default:
        break;
    }
    // A page that came but was not as expected counts as unread too, since the road may ask for it
    // again.
    m_lastRead = pageReport.asExpected;
    report(pageReport, seen.page->lines());
}

// The hits as the road read them off the list.
void SiteCheck::readResultList(PageKind kind, PageReport &report)
{
    const RunPlace &place = m_ctx.run().place;
    // A page recognised as a list is not enough: the road must also have taken at least one hit
    // from it. With an empty queue there is no first hit to show, and the report keeps just its
    // verdict.
    report.asExpected = kind == PageKind::ResultList && !place.licenseQueue.isEmpty();
    if (place.licenseQueue.isEmpty())
        return;
    // licenseQueue and hitSummaries run in parallel, so the first entries of both describe the
    // same hit.
    const ListedHit first{place.licenseQueue.first(), place.hitSummaries.first()};
    // Today's list marks its licence-number cell, and the reader then takes
    // the row's other cells too.
    m_layout2026 = first.summary.details.has_value();
    report.layout = layoutLabel(m_layout2026);
    // A count of 0 beside a queue that holds hits means that the total was not read, so it is
    // shown as unknown.
    const QString count = place.hitCount > 0 ? QString::number(place.hitCount) : QStringLiteral("？");
    report.lines << QStringLiteral(
                        "検索結果 / hits: %1件、%2ページ（このページに%3件） / hits %1, pages %2, on this page %3")
                        .arg(count)
                        .arg(place.list.resultPageCount)
                        .arg(place.licenseQueue.size());
    report.lines << QStringLiteral("1件目の行 / the first hit's row: ") + hitLine(first);
    report.lines << fieldLines(hitFields(first));
}

// The office the road found on the page, if any.
void SiteCheck::readOfficePage(const SeenPage &seen, PageReport &report)
{
    const RunPlace &place = m_ctx.run().place;
    const ListedHit hit = place.currentHit();
    report.layout = layoutLabel(m_layout2026);
    report.lines << hitLine(hit);
    // Both are needed: the page was usable and the road found the hit's office on it. The return
    // below also guards officeRows, which is dereferenced after it.
    report.asExpected = seen.outcome == PageOutcome::Read && place.officeRows.has_value();
    if (!report.asExpected) {
        report.lines << QStringLiteral("事業所「%1」は見つかりません / the hit's office is not listed")
                            .arg(hit.summary.officeName);
        return;
    }
    report.lines
        << QStringLiteral("事業所「%1」が見つかりました / the hit's office is listed").arg(hit.summary.officeName);
    report.lines << fieldLines(officeFields(*place.officeRows));
}

// The row the page gives, with the office the road found before it.
void SiteCheck::readOverviewPage(const SeenPage &seen, PageReport &report)
{
    const RunPlace &place = m_ctx.run().place;
    const ListedHit hit = place.currentHit();
    report.layout = layoutLabel(m_layout2026);
    report.lines << hitLine(hit);
    // Extracted here for the report alone; the verdict rests on the outcome the road gave the
    // page. officeRows may hold nothing, in which case the row is made without an office.
    const BrokerRow row = extractOverview({*seen.page, hit, place.officeRows, m_ctx.site()});
    report.asExpected = seen.outcome == PageOutcome::Read;
    if (row[Column::LicenseNumber].isEmpty())
        report.lines << QStringLiteral("免許番号が読めません / no licence number");
    report.lines << QStringLiteral("行の項目 / the row's columns:");
    report.lines << fieldLines(rowFields(row));
}

// The road has ended the walk: its last broker read, or the site failing
// through the reloads, or pages of no known kind through them.
void SiteCheck::finish(StopCode code)
{
    // Starts as true, so with no verdicts recorded the stop code alone decides.
    bool allAsExpected = true;
    for (const bool asExpected : std::as_const(m_verdicts))
        allAsExpected = allAsExpected && asExpected;
    CheckOutcome outcome = allAsExpected ? CheckOutcome::AsExpected : CheckOutcome::NotAsExpected;
    // The stop code outweighs the verdicts: an unreachable site is told as such even if the pages
    // before it were fine, and another code than None makes the result NotAsExpected. With None, a
    // single false verdict is enough for NotAsExpected.
    if (code == StopCode::SiteUnreachable)
        outcome = CheckOutcome::SiteUnreachable;
    else if (code != StopCode::None)
        outcome = CheckOutcome::NotAsExpected;
    // Stored before finished is emitted, since checkSite reads outcome() as soon as its loop has
    // quit.
    m_outcome = outcome;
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
    // Not reached from here, as outcome takes one of the three values above; checkSite returns
    // this one itself before a SiteCheck is made.
    case CheckOutcome::UnknownPrefecture:
        break;
    }
    m_out << '\n';
    m_out.flush();
    emit finished();
}
