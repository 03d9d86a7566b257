/*
 * Turns a posted search form into the bytes of a result page. The form is read into search
 * conditions, the data set is searched with them, and listPage cuts the hits to one page and fills
 * a template by replacing its placeholders. A search without hits may get a form page with a
 * message instead, unless the caller asks for the empty list outright. No state is kept here
 * between calls: mode, data set and wanted deviations come in as arguments.
 */
#include "SiteResultPage.h"

#include "SiteCodePage.h"

#include <algorithm>

namespace SiteResultPage {

// A field that was not posted and one posted empty look the same to the callers.
QByteArray valueOf(const Form &form, const QString &name)
{
    for (const auto &field : form) {
        if (field.first == name)
            return field.second;
    }
    return {};
}

namespace {

// "1234" → "1,234", as the hit-count line writes it.
QByteArray thousands(qsizetype number)
{
    QByteArray digits = QByteArray::number(number);
    // Working from the right keeps the positions still to come unshifted: 1234567 gets a comma at
    // 4, then at 1, and becomes 1,234,567. Up to three digits stay as they are.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, ',');
    return digits;
}

QByteArray hiddenFields(const Form &form)
{
    QByteArray html;
    for (const auto &field : form) {
        // The posted number may differ from the page shown, which listPage limits and writes
        // through @PAGE@.
        if (field.first == QLatin1String("pageNo"))
            continue;
        html += "<input type=\"hidden\" name=\"" + htmlEscapedBytes(field.first.toLatin1()) + "\" value=\""
            + htmlEscapedBytes(field.second) + "\">\n";
    }
    return html;
}

QByteArray pager(const char *id, int page, int pages, qsizetype hits)
{
    // Without hits listPage still counts one page, so the hits decide whether there is a selector.
    if (hits == 0)
        return {};
    QByteArray html = QByteArray("<select id=\"") + id + "\" name=\"" + id + "\" onchange=\"js_ChangePage(this)\">\n";
    for (int n = 1; n <= pages; ++n) {
        html += "<option value=\"" + QByteArray::number(n) + '"' + (n == page ? " selected" : "") + '>'
            + QByteArray::number(n) + '/' + QByteArray::number(pages) + "</option>\n";
    }
    return html + "</select>\n";
}

} // namespace

SiteSearch conditionsFrom(const Form &form, SiteMode mode)
{
    SiteSearch conditions;
    conditions.prefectureCode = QString::fromLatin1(valueOf(form, QStringLiteral("kenCode")));
    conditions.kanjiSearch = valueOf(form, QStringLiteral("rdoSelectName")) == "kanji";
    conditions.kanjiName = valueOf(form, QStringLiteral("comNameKanjiOnly"));
    conditions.kanaName = valueOf(form, QStringLiteral("comNameKanaOnly"));
    conditions.authorityCode = QString::fromLatin1(valueOf(form, QStringLiteral("licenseNoKbn")));
    conditions.numberFrom = QString::fromLatin1(valueOf(form, QStringLiteral("licenseNoFrom")));
    conditions.numberTo = QString::fromLatin1(valueOf(form, QStringLiteral("licenseNoTo")));
    // A missing or unreadable number reads as 0 and so becomes 1; a 9 becomes 5.
    conditions.sortKey = std::clamp(valueOf(form, QStringLiteral("sortValue")).toInt(), 1, 5);
    conditions.descending = valueOf(form, QStringLiteral("rdoSelectSort")) == "desc";
    const int largest = mode == SiteMode::Live ? 50000 : 50;
    bool number = false;
    const qlonglong pageSize = valueOf(form, QStringLiteral("dispCount")).toLongLong(&number);
    // Limited while still 64 bits wide, so 3000000000 becomes the largest size instead of
    // overflowing int. A missing, unreadable, zero or negative size gives 10, which keeps listPage
    // from dividing by zero.
    conditions.pageSize = !number || pageSize < 1 ? 10 : int(std::min<qlonglong>(pageSize, largest));
    return conditions;
}

// There is no upper limit here, as the number of pages is not known before the search; listPage
// applies it.
int requestedPage(const Form &form, SiteMode mode)
{
    if (mode == SiteMode::Design)
        return std::max(1, valueOf(form, QStringLiteral("pageNo")).toInt());
    if (valueOf(form, QStringLiteral("CMD")) != "selectPage")
        return 1;
    return std::max(1, valueOf(form, QStringLiteral("pageListNo1")).toInt());
}

namespace {

// Empty only when rowLimit is above 0 and exceeded. The callers that dereference the result at
// once rely on that.
std::optional<QByteArray> listPage(const SiteData &data, const Form &form, const SiteSearch &conditions,
                                   const QList<SiteHit> &hits, const Listing &listing)
{
    const bool live = listing.mode == SiteMode::Live;
    const bool markup2026 = live || data.in2026Markup(conditions.prefectureCode);
    // Rounded up: 101 hits at 50 a page make (101 + 49) / 50 = 3 pages.
    const int pages = std::max(1, int((hits.size() + conditions.pageSize - 1) / conditions.pageSize));
    // Limited to the last page before stepping back: with 3 pages, a request for page 9 gives 3,
    // or 2 with pageBefore.
    const int page = std::max(1, std::min(requestedPage(form, listing.mode), pages) - (listing.pageBefore ? 1 : 0));
    const qsizetype first = qsizetype(page - 1) * conditions.pageSize;
    const qsizetype last = std::min(hits.size(), first + conditions.pageSize);
    // Counts the rows of this page, not all hits: 120 hits at 50 a page pass a limit of 50.
    if (listing.rowLimit > 0 && last - first > listing.rowLimit)
        return std::nullopt;
    QByteArray rows;
    if (listing.complete) {
        const QByteArray numberCell = markup2026 ? "<tr>\n\t\t\t  <td style=\"text-align:right;\">"
                                                 : "<tr>\n<td class=\"no\">";
        for (qsizetype i = first; i < last; ++i) {
            const QByteArray &row = live ? data.liveResultRow(hits.at(i)) : data.resultRow(hits.at(i), markup2026);
            // Numbers run on across pages: at 50 a page, the second page starts with 51.
            rows += numberCell + QByteArray::number(i + 1) + "</td>\n" + row;
        }
    }
    QByteArray html = live ? data.liveResultTemplate() : data.resultTemplate(markup2026);
    html.replace("@PAGE@", QByteArray::number(page));
    html.replace("@COUNT@", markup2026 ? QByteArray::number(hits.size()) : thousands(hits.size()));
    html.replace("@TOTAL@", QByteArray::number(hits.size()));
    html.replace("@FIRST@", QByteArray::number(hits.isEmpty() ? 0 : first + 1));
    html.replace("@LAST@", QByteArray::number(last));
    html.replace("@PAGER1@", pager("pageListNo1", page, pages, hits.size()));
    html.replace("@PAGER2@", pager("pageListNo2", page, pages, hits.size()));
    html.replace("@ROWS@", rows);
    // Last, so that a typed name that happens to hold a placeholder stays as typed.
    html.replace("@FORM@", live ? data.liveForm(form) : hiddenFields(form));
    return html;
}

} // namespace

std::optional<QByteArray> render(const SiteData &data, const Form &form, const Listing &listing)
{
    const SiteSearch conditions = conditionsFrom(form, listing.mode);
    const QList<SiteHit> hits = data.search(conditions);
    // The 2026 site answers a search without hits with its form and a message.
    if (hits.isEmpty() && listing.mode == SiteMode::Live)
        return data.liveNoDataPage(form);
    // Live searches without hits have returned above. In design mode the other prefectures go on
    // to an empty list.
    if (hits.isEmpty() && data.in2026Markup(conditions.prefectureCode))
        return data.noDataPage();
    return listPage(data, form, conditions, hits, listing);
}

QByteArray render(const SiteData &data, const Form &form, bool complete)
{
    Listing listing;
    listing.complete = complete;
    return *render(data, form, listing);
}

QByteArray renderZeroHits(const SiteData &data, const Form &form, SiteMode mode)
{
    Listing listing;
    listing.mode = mode;
    // Passes no hits without searching, which goes round the no-data pages of render; the posted
    // prefecture still chooses the markup.
    return *listPage(data, form, conditionsFrom(form, mode), {}, listing);
}

} // namespace SiteResultPage
