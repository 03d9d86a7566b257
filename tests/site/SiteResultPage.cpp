#include "SiteResultPage.h"

#include "SiteCodePage.h"

#include <algorithm>

namespace SiteResultPage {

namespace {

QByteArray value(const Form &form, const QString &name)
{
    for (const auto &field : form) {
        if (field.first == name)
            return field.second;
    }
    return {};
}

// "1234" → "1,234", as the hit-count line writes it.
QByteArray thousands(qsizetype number)
{
    QByteArray digits = QByteArray::number(number);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, ',');
    return digits;
}

QByteArray hiddenFields(const Form &form)
{
    QByteArray html;
    for (const auto &field : form) {
        if (field.first == QLatin1String("pageNo"))
            continue;
        html += "<input type=\"hidden\" name=\"" + htmlEscapedBytes(field.first.toLatin1()) + "\" value=\""
            + htmlEscapedBytes(field.second) + "\">\n";
    }
    return html;
}

QByteArray pager(const char *id, int page, int pages, qsizetype hits)
{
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

SiteSearch conditionsFrom(const Form &form)
{
    SiteSearch conditions;
    conditions.prefectureCode = QString::fromLatin1(value(form, QStringLiteral("kenCode")));
    conditions.kanjiSearch = value(form, QStringLiteral("rdoSelectName")) == "kanji";
    conditions.kanjiName = value(form, QStringLiteral("comNameKanjiOnly"));
    conditions.kanaName = value(form, QStringLiteral("comNameKanaOnly"));
    conditions.authorityCode = QString::fromLatin1(value(form, QStringLiteral("licenseNoKbn")));
    conditions.numberFrom = QString::fromLatin1(value(form, QStringLiteral("licenseNoFrom")));
    conditions.numberTo = QString::fromLatin1(value(form, QStringLiteral("licenseNoTo")));
    conditions.sortKey = std::clamp(value(form, QStringLiteral("sortValue")).toInt(), 1, 5);
    conditions.descending = value(form, QStringLiteral("rdoSelectSort")) == "desc";
    const int pageSize = value(form, QStringLiteral("dispCount")).toInt();
    // The form offers 10, 20 and 50; the site shows no more than 50.
    conditions.pageSize = pageSize > 50 ? 50 : pageSize >= 1 ? pageSize : 10;
    return conditions;
}

int requestedPage(const Form &form)
{
    return std::max(1, value(form, QStringLiteral("pageNo")).toInt());
}

namespace {

QByteArray listPage(const SiteData &data, const Form &form, const SiteSearch &conditions, const QList<SiteHit> &hits,
                    bool complete)
{
    const bool markup2026 = data.in2026Markup(conditions.prefectureCode);
    const int pages = std::max(1, int((hits.size() + conditions.pageSize - 1) / conditions.pageSize));
    const int page = std::min(requestedPage(form), pages);
    const qsizetype first = qsizetype(page - 1) * conditions.pageSize;
    const qsizetype last = std::min(hits.size(), first + conditions.pageSize);
    QByteArray rows;
    if (complete) {
        const QByteArray numberCell = markup2026 ? "<tr>\n\t\t\t  <td style=\"text-align:right;\">"
                                                 : "<tr>\n<td class=\"no\">";
        for (qsizetype i = first; i < last; ++i)
            rows += numberCell + QByteArray::number(i + 1) + "</td>\n" + data.resultRow(hits.at(i), markup2026);
    }
    QByteArray html = data.resultTemplate(markup2026);
    html.replace("@PAGE@", QByteArray::number(page));
    html.replace("@COUNT@", markup2026 ? QByteArray::number(hits.size()) : thousands(hits.size()));
    html.replace("@TOTAL@", QByteArray::number(hits.size()));
    html.replace("@FIRST@", QByteArray::number(hits.isEmpty() ? 0 : first + 1));
    html.replace("@LAST@", QByteArray::number(last));
    html.replace("@PAGER1@", pager("pageListNo1", page, pages, hits.size()));
    html.replace("@PAGER2@", pager("pageListNo2", page, pages, hits.size()));
    html.replace("@ROWS@", rows);
    // Last, so that a typed name that happens to hold a placeholder stays as typed.
    html.replace("@FORM@", hiddenFields(form));
    return html;
}

} // namespace

QByteArray render(const SiteData &data, const Form &form, bool complete)
{
    const SiteSearch conditions = conditionsFrom(form);
    const QList<SiteHit> hits = data.search(conditions);
    // The 2026 site answers a search without hits with its form and a message.
    if (hits.isEmpty() && data.in2026Markup(conditions.prefectureCode))
        return data.noDataPage();
    return listPage(data, form, conditions, hits, complete);
}

QByteArray renderZeroHits(const SiteData &data, const Form &form)
{
    return listPage(data, form, conditionsFrom(form), {}, true);
}

} // namespace SiteResultPage
