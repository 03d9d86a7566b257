/*
 * Turns the brokers into finished CP932 pages and result rows when the data set is built, and
 * answers searches and page requests from the stored bytes. The constructor fills m_encoded in
 * step with m_brokers, so one index serves both lists, and m_index leads from a licence key to it.
 * A search tests the offices of each broker, sorts what matched and returns index pairs, with
 * which the rows are fetched afterwards.
 */
#include "SiteData.h"

#include "SiteCodePage.h"
#include "SitePages.h"
#include "SiteWords.h"

#include <algorithm>

namespace {

// Takes the broker by value, so the replacement works on a copy and the listed broker keeps its
// characters. The readings stay as they are.
SiteBroker withOrdinaryKanji(SiteBroker broker)
{
    broker.tradeName = ordinaryKanji(broker.tradeName);
    broker.representative = ordinaryKanji(broker.representative);
    broker.mainAddress = ordinaryKanji(broker.mainAddress);
    for (SiteOffice &office : broker.offices) {
        office.name = ordinaryKanji(office.name);
        office.address = ordinaryKanji(office.address);
        office.deputy = ordinaryKanji(office.deputy);
    }
    return broker;
}

} // namespace

SiteData::SiteData(const SiteDataOptions &options)
    : SiteData(generateBrokers(options), options.markup2026Prefectures)
{}

// The member initialisers set m_markup2026Prefectures before the body runs, which relies on it
// through in2026Markup().
SiteData::SiteData(QList<SiteBroker> brokers, const QStringList &markup2026Prefectures)
    : m_brokers(std::move(brokers))
    , m_markup2026Prefectures(markup2026Prefectures)
{
    // One encoder for the whole set, because its memory of converted characters pays off across
    // pages that share most of their text.
    SiteEncoder encoder;
    m_searchPage = encoder.page(SitePages::searchPage(true));
    m_searchPageIncomplete = encoder.page(SitePages::searchPage(false));
    m_resultTemplate = encoder.page(SitePages::resultTemplate());
    m_resultTemplate2026 = encoder.page(SitePages::resultTemplate2026());
    m_systemErrorPage = encoder.page(SitePages::systemErrorPage());
    m_errorHandlerScript = encoder.page(SitePages::errorHandlerScript());
    m_commentedOutScript = encoder.page(SitePages::commentedOutScript());
    m_noDataPage = encoder.page(SitePages::noDataPage());
    m_busyPage = encoder.page(SitePages::busyPage());
    m_encoded.reserve(m_brokers.size());
    for (int i = 0; i < m_brokers.size(); ++i) {
        const SiteBroker &broker = m_brokers.at(i);
        // Should two brokers have the same key, insert() keeps the later index, so indexOf() would
        // find only that broker.
        m_index.insert(broker.key, i);
        EncodedBroker encoded;
        // Encoded as a form posts it, not as a page, so matches() can compare the bytes directly:
        // U+20BB7 is "&#134071;" on both sides.
        encoded.nameForm = encoder.form(broker.tradeName);
        encoded.readingForm = encoder.form(broker.tradeReading);
        for (const SiteOffice &office : broker.offices) {
            // Rows show the broker as it stands, the detail pages below the copy from
            // onDetailPages(). They are appended in the order of the offices, since
            // SiteHit::office indexes them.
            encoded.resultRows.append(encoder.page(SitePages::resultRow(broker, office)));
            encoded.resultRows2026.append(encoder.page(SitePages::resultRow2026(broker, office)));
        }
        const bool markup2026 = in2026Markup(broker);
        const SiteBroker detail = onDetailPages(broker);
        encoded.office = encoder.page(SitePages::officePage(detail, true, markup2026));
        encoded.officeIncomplete = encoder.page(SitePages::officePage(detail, false, markup2026));
        encoded.overview = encoder.page(SitePages::overviewPage(detail, true, markup2026));
        encoded.overviewIncomplete = encoder.page(SitePages::overviewPage(detail, false, markup2026));
        m_encoded.append(encoded);
    }
}

SiteBroker SiteData::onDetailPages(const SiteBroker &broker)
{
    return broker.ordinaryKanjiOnDetailPages ? withOrdinaryKanji(broker) : broker;
}

bool SiteData::in2026Markup(const QString &prefectureCode) const
{
    return servedIn2026Markup(prefectureCode) || m_markup2026Prefectures.contains(prefectureCode);
}

// One office is enough: with "22" in m_markup2026Prefectures, a broker with offices in 13 and 22
// gets the 2026 markup on both its detail pages.
bool SiteData::in2026Markup(const SiteBroker &broker) const
{
    for (const SiteOffice &office : broker.offices) {
        if (in2026Markup(office.prefectureCode))
            return true;
    }
    return false;
}

// The index must be valid, so the -1 that indexOf() gives for an unknown key has to be caught
// before the call.
const QByteArray &SiteData::officePage(int broker, bool complete) const
{
    const EncodedBroker &encoded = m_encoded.at(broker);
    return complete ? encoded.office : encoded.officeIncomplete;
}

const QByteArray &SiteData::overviewPage(int broker, bool complete) const
{
    const EncodedBroker &encoded = m_encoded.at(broker);
    return complete ? encoded.overview : encoded.overviewIncomplete;
}

QByteArray SiteData::formBytes(const QString &text)
{
    SiteEncoder encoder;
    return encoder.form(text);
}

// Only the prefecture is tested on the office, the rest on its broker, so a matching broker gives
// one hit for each office in that prefecture.
bool SiteData::matches(int broker, const SiteOffice &office, const SiteSearch &conditions) const
{
    const SiteBroker &b = m_brokers.at(broker);
    if (!conditions.prefectureCode.isEmpty() && office.prefectureCode != conditions.prefectureCode)
        return false;
    if (conditions.authorityCode == QLatin1String("-1")) {
        if (!b.trustCompany)
            return false;
    } else if (!conditions.authorityCode.isEmpty() && b.authorityCode != conditions.authorityCode) {
        return false;
    }
    // toInt() clears ok for empty or non-numeric text, which leaves that bound open. Both bounds
    // are inclusive.
    bool ok = false;
    const int from = conditions.numberFrom.toInt(&ok);
    if (ok && b.number < from)
        return false;
    const int to = conditions.numberTo.toInt(&ok);
    if (ok && b.number > to)
        return false;
    const EncodedBroker &encoded = m_encoded.at(broker);
    // Only the field of the chosen radio counts; the other is ignored even when filled.
    if (conditions.kanjiSearch)
        return containsCp932(encoded.nameForm, conditions.kanjiName);
    return containsCp932(encoded.readingForm, conditions.kanaName);
}

namespace {

// The text a sort key orders by; ties fall to the licence key and the office's place.
QString sortText(const SiteBroker &broker, const SiteOffice &office, int sortKey)
{
    // Padding makes text order equal number order: "012345" sorts before "100000", where a bare
    // "12345" would sort after it.
    const QString number = QStringLiteral("%1").arg(broker.number, 6, 10, QLatin1Char('0'));
    switch (sortKey) {
    case 2:
        return number + broker.authorityCode;
    case 3:
        return broker.tradeReading;
    case 4:
        return broker.representativeReading;
    case 5:
        return office.address;
    default:
        return broker.authorityCode + number;
    }
}

} // namespace

QList<SiteHit> SiteData::search(const SiteSearch &conditions) const
{
    struct Ranked
    {
        QString text;
        SiteHit hit;
    };
    QList<Ranked> ranked;
    for (int b = 0; b < m_brokers.size(); ++b) {
        const SiteBroker &broker = m_brokers.at(b);
        for (int o = 0; o < broker.offices.size(); ++o) {
            const SiteOffice &office = broker.offices.at(o);
            if (matches(b, office, conditions))
                ranked.append({sortText(broker, office, conditions.sortKey), {b, o, broker.key, office.name}});
        }
    }
    // std::sort is not stable, so equal texts need this full order. Two offices of one broker
    // share the key and fall to their index.
    std::sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
        if (a.text != b.text)
            return a.text < b.text;
        if (a.hit.key != b.hit.key)
            return a.hit.key < b.hit.key;
        return a.hit.office < b.hit.office;
    });
    // Reversing after the sort turns the ties round too, so a broker's offices then appear last to
    // first.
    if (conditions.descending)
        std::reverse(ranked.begin(), ranked.end());
    QList<SiteHit> hits;
    hits.reserve(ranked.size());
    for (const Ranked &r : std::as_const(ranked))
        hits.append(r.hit);
    return hits;
}

// The other conditions keep their defaults, and search() does not read pageSize, so the hits of
// all result pages come back at once.
QList<SiteHit> SiteData::hitsIn(const QString &prefectureCode) const
{
    SiteSearch conditions;
    conditions.prefectureCode = prefectureCode;
    return search(conditions);
}
