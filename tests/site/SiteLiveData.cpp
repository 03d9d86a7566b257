// The live site's pages of a data set, beside the design's (SiteData.cpp).

#include "SiteCodePage.h"
#include "SiteData.h"
#include "SiteLivePages.h"
#include "SitePages.h"

// Pages encoded once by addLivePages() and handed out from then on. The outer index of each list
// is the broker's index in m_brokers, so each pass of the loop there has to append to all five
// lists, whichever branch it takes.
struct SiteData::LivePages
{
    explicit LivePages(SiteEncoder &encoder)
        : form(encoder)
    {}

    SiteLiveForm form;
    QByteArray searchTemplate;
    QByteArray searchPage;
    QByteArray searchPageIncomplete;
    QByteArray noDataMessage;
    QByteArray resultTemplate;
    QList<QList<QByteArray>> resultRows; // per broker and office
    QList<QByteArray> office;
    QList<QByteArray> officeIncomplete;
    QList<QByteArray> overview;
    QList<QByteArray> overviewIncomplete;
};

namespace {

QByteArray searchPageWith(const QByteArray &searchTemplate, const QByteArray &message, const QByteArray &form)
{
    QByteArray html = searchTemplate;
    html.replace("@MESSAGE@", message);
    // Last, so that a posted name that happens to hold a placeholder stays as posted.
    html.replace("@FORM@", form);
    return html;
}

} // namespace

void SiteData::addLivePages()
{
    // A second call must not rebuild the pages, since that could leave references returned by the
    // accessors below dangling.
    if (m_live)
        return;
    // The encoder may be local because SiteLiveForm uses it in its constructor and keeps no
    // reference to it.
    SiteEncoder encoder;
    auto live = std::make_shared<LivePages>(encoder);
    live->searchTemplate = encoder.page(SiteLivePages::searchTemplate());
    // formTemplate() leaves the form open, so the end tag is added here; formMissing() is a plain
    // paragraph and needs none.
    live->searchPage = searchPageWith(live->searchTemplate, {},
                                      live->form.render(SiteLiveForm::defaults()) + "</form>\n");
    live->searchPageIncomplete = searchPageWith(live->searchTemplate, {}, encoder.page(SiteLivePages::formMissing()));
    live->noDataMessage = encoder.page(SiteLivePages::noDataMessage());
    live->resultTemplate = encoder.page(SiteLivePages::resultTemplate());
    for (int i = 0; i < m_brokers.size(); ++i) {
        const SiteBroker &broker = m_brokers.at(i);
        // Read with the broker's index, so m_encoded must already run parallel to m_brokers.
        const EncodedBroker &encoded = m_encoded.at(i);
        // Pages the design's mode already has in the 2026 markup are shared, not made again.
        QList<QByteArray> rows;
        for (int o = 0; o < broker.offices.size(); ++o) {
            const QByteArray &row2026 = encoded.resultRows2026.at(o);
            // Just the rows of authority 00 differ from the design's 2026 rows, so the others are
            // reused without encoding.
            rows.append(broker.authorityCode == QLatin1String("00")
                            ? encoder.page(SiteLivePages::resultRow(broker, broker.offices.at(o)))
                            : row2026);
        }
        live->resultRows.append(rows);
        if (in2026Markup(broker)) {
            live->office.append(encoded.office);
            live->officeIncomplete.append(encoded.officeIncomplete);
            live->overview.append(encoded.overview);
            live->overviewIncomplete.append(encoded.overviewIncomplete);
            continue;
        }
        const SiteBroker detail = onDetailPages(broker);
        live->office.append(encoder.page(SitePages::officePage(detail, true, true)));
        live->officeIncomplete.append(encoder.page(SitePages::officePage(detail, false, true)));
        live->overview.append(encoder.page(SitePages::overviewPage(detail, true, true)));
        live->overviewIncomplete.append(encoder.page(SitePages::overviewPage(detail, false, true)));
    }
    // Set last, so that m_live never points to half-filled pages.
    m_live = std::move(live);
}

const QByteArray &SiteData::liveSearchPage(bool complete) const
{
    // m_live is dereferenced unchecked here and in the accessors below, so addLivePages() must
    // have run first.
    return complete ? m_live->searchPage : m_live->searchPageIncomplete;
}

QByteArray SiteData::liveNoDataPage(const SiteLiveForm::Form &posted) const
{
    // Only the form depends on the request; the template and the message come from the cache
    // already encoded.
    return searchPageWith(m_live->searchTemplate, m_live->noDataMessage, m_live->form.render(posted) + "</form>\n");
}

QByteArray SiteData::liveForm(const SiteLiveForm::Form &posted) const
{
    return m_live->form.render(posted);
}

const QByteArray &SiteData::liveResultTemplate() const
{
    return m_live->resultTemplate;
}

const QByteArray &SiteData::liveResultRow(const SiteHit &hit) const
{
    return m_live->resultRows.at(hit.broker).at(hit.office);
}

const QByteArray &SiteData::liveOfficePage(int broker, bool complete) const
{
    // Both operands are lvalues of the same type, so the conditional copies nothing and the
    // returned reference points into the cache.
    return (complete ? m_live->office : m_live->officeIncomplete).at(broker);
}

const QByteArray &SiteData::liveOverviewPage(int broker, bool complete) const
{
    return (complete ? m_live->overview : m_live->overviewIncomplete).at(broker);
}
