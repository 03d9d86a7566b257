#pragma once

#include "SiteLiveForm.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

// The brokers of the local copy of the search site, and the search over them
// that the site's result list shows.

struct SiteOffice
{
    QString name;
    QString kind;           // 主たる事務所 / 従たる事務所
    QString prefectureCode; // "13": a search for this prefecture lists the office
    QString established;
    QString postalCode; // "〒100-0005"; empty: the address cell has no "<br>"
    QString address;
    QString phone;
    // Shown by the site since 2025, in the 2026 markup only.
    QString deputy;         // 政令使用人; empty for none
    int licensedAgents = 1; // 専任の宅地建物取引士
    // The result list shows the office, its broker's office page does not.
    bool missingFromOfficePage = false;
};

struct SiteBroker
{
    // Page loads that come without their content before a complete one.
    static constexpr int Always = -1;

    QString key;           // authority code + six-digit number, "13012345"
    QString authorityCode; // "13", "00" (the minister), "51".."64" (Hokkaido bureaus)
    QString authority;     // 東京都知事, 国土交通大臣, 北海道知事（石狩）
    int number = 0;        // the six-digit licence number
    QString licenceNumber; // (3)第012345号
    QString validity;
    QString kind; // 法人 / 個人
    QString firstLicence;
    QString tradeName;
    QString tradeReading;
    QString representative;
    QString representativeReading;
    QString mainAddress;
    QString phone;
    QString guarantee;
    QString capital;
    QStringList sideBusinesses;
    QStringList organisations;
    QList<SiteOffice> offices;
    bool trustCompany = false; // listed under 信託会社等 ("-1")
    // The office and overview pages write the ordinary kanji where the list
    // has the site's gaiji (see ordinaryKanji).
    bool ordinaryKanjiOnDetailPages = false;
    int incompleteOfficeLoads = 0; // 0, 1, 2 or Always
    int incompleteOverviewLoads = 0;

    // The overview page's 免許証番号 value.
    QString licenceText() const { return authority + licenceNumber; }
};

// The search form's conditions as the site reads them from a posted form.
// Names are compared as the form sends them: CP932 bytes, with characters
// outside CP932 written as "&#NNNN;".
struct SiteSearch
{
    QString prefectureCode;   // kenCode; empty: every prefecture
    bool kanjiSearch = false; // the kanji radio was chosen
    QByteArray kanjiName;     // comNameKanjiOnly: part of the trade name
    QByteArray kanaName;      // comNameKanaOnly: part of the reading
    QString authorityCode;    // licenseNoKbn: empty or "" any, "-1" trust companies, "00".."64"
    QString numberFrom;       // licenseNoFrom / licenseNoTo: digits, empty for open
    QString numberTo;
    int sortKey = 1;         // sortValue: 1 authority, 2 number, 3 name, 4 representative, 5 address
    bool descending = false; // rdoSelectKo chosen
    int pageSize = 10;       // dispCount
};

// One row of the result list: a broker with one office that matched.
struct SiteHit
{
    int broker = -1; // index into SiteData::brokers()
    int office = -1; // index into that broker's offices
    QString key;
    QString officeName;
};

struct SiteDataOptions
{
    // Generated brokers per prefecture code. Each lists exactly one office in
    // its prefecture, so the count is that prefecture's number of hits (plus
    // the special cases below): 14 (神奈川県) fills exactly one result page
    // of 50, 23 (愛知県) needs three.
    QMap<QString, int> brokersByPrefecture{{QStringLiteral("01"), 8},  {QStringLiteral("13"), 10},
                                           {QStringLiteral("14"), 50}, {QStringLiteral("23"), 120},
                                           {QStringLiteral("27"), 8},  {QStringLiteral("47"), 6}};
    // Hits of SiteChains::prefecture (静岡県), whose brokers have several
    // offices there in the register's share; 0 leaves it out. 120 fill three
    // result pages, and a chain crosses the first page boundary.
    int chainPrefectureHits = 120;
    // The hand-written brokers of SiteCases.h (東京都, some also in 01 and 27),
    // of SiteCases2026.h (福岡県, in the 2026 markup) and of SiteCasesGaiji.h
    // (長崎県, in the 2026 markup, gaiji in names).
    bool specialCases = true;
    // Prefectures served in the site's markup of 2026 besides those that
    // always are (servedIn2026Markup): SiteChains::prefecture, for one.
    QStringList markup2026Prefectures;
};

// Brokers made from fixed word lists; the same options always give the same brokers.
QList<SiteBroker> generateBrokers(const SiteDataOptions &options = {});

// The brokers with every page already in CP932, so that serving a request
// needs no code-page conversion: the platform's converters belong to the
// thread that builds the data set (in tests, the program's own UI thread).
class SiteData
{
public:
    // markup2026Prefectures: as in SiteDataOptions.
    explicit SiteData(QList<SiteBroker> brokers = generateBrokers(), const QStringList &markup2026Prefectures = {});
    // The generated brokers of the options, served in their markup.
    explicit SiteData(const SiteDataOptions &options);

    const QList<SiteBroker> &brokers() const { return m_brokers; }
    const QStringList &markup2026Prefectures() const { return m_markup2026Prefectures; }
    // Whether a search for the prefecture gets the 2026 list.
    bool in2026Markup(const QString &prefectureCode) const;
    // Whether a broker's office and overview pages are in the 2026 markup: it
    // has an office in a prefecture served so.
    bool in2026Markup(const SiteBroker &broker) const;
    // Index into brokers(), or -1 for an unknown key.
    int indexOf(const QString &key) const { return m_index.value(key, -1); }

    // Every hit for the conditions, in the order the result list shows them.
    QList<SiteHit> search(const SiteSearch &conditions) const;
    // The hits of one prefecture in the site's default order (by authority).
    QList<SiteHit> hitsIn(const QString &prefectureCode) const;

    // Text as a form posts it from a Shift_JIS page; converts on the calling thread.
    static QByteArray formBytes(const QString &text);

    // Pages and fragments in CP932; markup2026 picks the site's 2026 markup.
    const QByteArray &searchPage(bool complete) const { return complete ? m_searchPage : m_searchPageIncomplete; }
    const QByteArray &resultTemplate(bool markup2026) const
    {
        return markup2026 ? m_resultTemplate2026 : m_resultTemplate;
    }
    const QByteArray &resultRow(const SiteHit &hit, bool markup2026) const
    {
        const EncodedBroker &encoded = m_encoded.at(hit.broker);
        return (markup2026 ? encoded.resultRows2026 : encoded.resultRows).at(hit.office);
    }
    const QByteArray &officePage(int broker, bool complete) const;
    const QByteArray &overviewPage(int broker, bool complete) const;
    const QByteArray &systemErrorPage() const { return m_systemErrorPage; }
    // A script element holding the system-error message, for a sound page.
    const QByteArray &errorHandlerScript() const { return m_errorHandlerScript; }
    // An old script block in a comment, for a sound page.
    const QByteArray &commentedOutScript() const { return m_commentedOutScript; }
    // The search form again with the message that nothing matched (2026).
    const QByteArray &noDataPage() const { return m_noDataPage; }
    // The notice the site shows under load in place of the page asked for.
    const QByteArray &busyPage() const { return m_busyPage; }

    // The live site's pages (SiteMode::Live), made by addLivePages() on the
    // calling thread, whose converter they need; a data set served live has
    // them. Copies share them. Every list and detail page is in the 2026
    // markup; those the data set has so already are shared, so one made with
    // every prefecture in markup2026Prefectures makes few pages more.
    void addLivePages();
    bool hasLivePages() const { return m_live != nullptr; }
    // The search page as a new or an ended session gets it: no message, the
    // form empty; an incomplete one has no form.
    const QByteArray &liveSearchPage(bool complete = true) const;
    // The search page saying that nothing matched, its form filled with what was posted.
    QByteArray liveNoDataPage(const SiteLiveForm::Form &posted) const;
    // The form tkModel filled with what was posted, for the result list (@FORM@).
    QByteArray liveForm(const SiteLiveForm::Form &posted) const;
    const QByteArray &liveResultTemplate() const;
    const QByteArray &liveResultRow(const SiteHit &hit) const;
    const QByteArray &liveOfficePage(int broker, bool complete) const;
    const QByteArray &liveOverviewPage(int broker, bool complete) const;

private:
    struct EncodedBroker
    {
        QByteArray nameForm;
        QByteArray readingForm;
        QList<QByteArray> resultRows; // per office, the row after its No. cell
        QList<QByteArray> resultRows2026;
        QByteArray office;
        QByteArray officeIncomplete;
        QByteArray overview;
        QByteArray overviewIncomplete;
    };

    struct LivePages;

    // The broker as its office and overview pages show it.
    static SiteBroker onDetailPages(const SiteBroker &broker);
    bool matches(int broker, const SiteOffice &office, const SiteSearch &conditions) const;

    QList<SiteBroker> m_brokers;
    QStringList m_markup2026Prefectures;
    QHash<QString, int> m_index;
    QList<EncodedBroker> m_encoded;
    QByteArray m_searchPage;
    QByteArray m_searchPageIncomplete;
    QByteArray m_resultTemplate;
    QByteArray m_resultTemplate2026;
    QByteArray m_systemErrorPage;
    QByteArray m_errorHandlerScript;
    QByteArray m_commentedOutScript;
    QByteArray m_noDataPage;
    QByteArray m_busyPage;
    std::shared_ptr<const LivePages> m_live;
};
