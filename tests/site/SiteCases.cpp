/*
 * Builds the hand-written brokers, each of them around one peculiarity of the data or of the page
 * loads. A generated broker supplies the ordinary fields from a key and a seed; the functions here
 * then add offices and overwrite the fields that matter for the case. The broker's main address
 * and telephone are copies of its first office's, so they have to be set after that office is
 * added and again when its address changes.
 */
#include "SiteCases.h"

#include "SiteGenerator.h"
#include "SiteWords.h"

namespace SiteCases {

namespace {

using SiteGenerator::office;

const QString tokyo = QStringLiteral("13");

// The key gives authority and number: 13000301 becomes 13 and 301. The one office is the main one,
// and callers rely on it being first in the list.
SiteBroker tokyoBroker(const QString &key, int seed)
{
    SiteBroker broker = SiteGenerator::plainBroker(key.left(2), key.mid(2).toInt(), seed);
    broker.offices.append(office(QStringLiteral("本店"), true, tokyo, seed));
    broker.mainAddress = broker.offices.first().address;
    broker.phone = broker.offices.first().phone;
    return broker;
}

// Names given here are company names; the seed may have made an individual.
void makeCorporation(SiteBroker &broker)
{
    broker.kind = QStringLiteral("法人");
    if (broker.capital.isEmpty())
        broker.capital = QStringLiteral("10,000千円");
}

// The names replace the generated ones, and the broker is then made a corporation to go with them.
SiteBroker namedBroker(const QString &key, int seed, const QString &name, const QString &reading)
{
    SiteBroker broker = tokyoBroker(key, seed);
    broker.tradeName = name;
    broker.tradeReading = reading;
    makeCorporation(broker);
    return broker;
}

SiteBroker listedTwiceBroker()
{
    SiteBroker broker = namedBroker(listedTwice, 7001, QStringLiteral("株式会社東京ツイン不動産"),
                                    QStringLiteral("トウキョウツインフドウサン"));
    // Added behind the main office, so the copied address and telephone stay right.
    broker.offices.append(office(QStringLiteral("新宿支店"), false, tokyo, 7002));
    return broker;
}

// Does not start from tokyoBroker, which would put a 東京都 office first. The order of the appends
// matters: the first office gives the main address, and the 東京都 branch has to be the second.
SiteBroker ministerBroker()
{
    SiteBroker broker = SiteGenerator::plainBroker(QStringLiteral("00"), minister.mid(2).toInt(), 7011);
    broker.tradeName = QStringLiteral("全国ネット不動産株式会社");
    broker.tradeReading = QStringLiteral("ゼンコクネットフドウサン");
    makeCorporation(broker);
    broker.offices.append(office(QStringLiteral("本社"), true, QStringLiteral("27"), 7012));
    broker.offices.append(office(QStringLiteral("東京支店"), false, tokyo, 7013));
    broker.offices.append(office(QStringLiteral("札幌営業所"), false, QStringLiteral("01"), 7014));
    broker.mainAddress = broker.offices.first().address;
    broker.phone = broker.offices.first().phone;
    return broker;
}

// Its key begins with 00, so the number 211 is passed with that authority, although its only
// office is in 東京都.
SiteBroker trustCompanyBroker()
{
    SiteBroker broker = SiteGenerator::plainBroker(QStringLiteral("00"), trustCompany.mid(2).toInt(), 7021);
    broker.tradeName = QStringLiteral("みらい信託銀行株式会社");
    broker.tradeReading = QStringLiteral("ミライシンタクギンコウ");
    makeCorporation(broker);
    broker.trustCompany = true;
    broker.offices.append(office(QStringLiteral("本店"), true, tokyo, 7022));
    broker.mainAddress = broker.offices.first().address;
    broker.phone = broker.offices.first().phone;
    return broker;
}

SiteBroker commaQuoteBroker()
{
    SiteBroker broker = namedBroker(commaQuote, 7031, QStringLiteral("株式会社\"エー,ビー\"住宅"),
                                    QStringLiteral("エービージュウタク"));
    // Only the office name changes; address and telephone, already copied to the broker, are
    // untouched.
    broker.offices.first().name = QStringLiteral("本店,営業部");
    return broker;
}

// The first character of the name lies beyond U+FFFF and takes two QChars, so code that cuts or
// counts by QChar can split it.
SiteBroker outsideCp932Broker()
{
    SiteBroker broker = namedBroker(outsideCp932, 7051, QStringLiteral("𠮷田ハート♡ホーム株式会社"),
                                    QStringLiteral("ヨシダハートホーム"));
    broker.representative = QStringLiteral("𠮷田　太郎");
    broker.representativeReading = QStringLiteral("ヨシダ　タロウ");
    return broker;
}

SiteBroker noBreakAddressBroker()
{
    SiteBroker broker = namedBroker(noBreakAddress, 7061, QStringLiteral("株式会社番地不動産"),
                                    QStringLiteral("バンチフドウサン"));
    // Clears the postal code alone; the office keeps its generated address.
    broker.offices.first().postalCode.clear();
    return broker;
}

SiteBroker fullWidthAddressBroker()
{
    SiteBroker broker = namedBroker(fullWidthAddress, 7071, QStringLiteral("株式会社全角地所"),
                                    QStringLiteral("ゼンカクジショ"));
    SiteOffice &main = broker.offices.first();
    main.postalCode = QStringLiteral("〒１６０－００２２");
    main.address = QStringLiteral("東京都新宿区新宿１２－３４―５６　新宿第一ビル　１０階");
    // The broker holds a copy of the address made before the office was changed, so it has to be
    // copied again.
    broker.mainAddress = main.address;
    return broker;
}

// Replaces both lists whole, whatever the seed has put in them, so an empty list really comes out
// empty.
SiteBroker listsBroker(const QString &key, int seed, const QStringList &sideBusinesses,
                       const QStringList &organisations)
{
    SiteBroker broker = tokyoBroker(key, seed);
    broker.sideBusinesses = sideBusinesses;
    broker.organisations = organisations;
    return broker;
}

// The counts say how many loads of the page come without content: 0 none, 1 the first only, 2 the
// first two, SiteBroker::Always every one. Office and overview pages are counted apart, and each
// case sets only one of them.
SiteBroker incompleteBroker(const QString &key, int seed, int officeLoads, int overviewLoads)
{
    SiteBroker broker = tokyoBroker(key, seed);
    broker.incompleteOfficeLoads = officeLoads;
    broker.incompleteOverviewLoads = overviewLoads;
    return broker;
}

} // namespace

// Builds the list anew on each call, so a caller may change its copy. No two brokers share a seed.
QList<SiteBroker> brokers()
{
    const int always = SiteBroker::Always;
    return {
        listedTwiceBroker(),
        ministerBroker(),
        trustCompanyBroker(),
        commaQuoteBroker(),
        namedBroker(plusSign, 7041, QStringLiteral("A+B不動産株式会社"), QStringLiteral("エープラスビーフドウサン")),
        namedBroker(apostrophe, 7042, QStringLiteral("株式会社ドリーム'ズ"), QStringLiteral("ドリームズ")),
        outsideCp932Broker(),
        noBreakAddressBroker(),
        fullWidthAddressBroker(),
        listsBroker(emptyLists, 7081, {}, {}),
        listsBroker(fullLists, 7082,
                    {QStringLiteral("建設業"), QStringLiteral("損害保険代理業"), QStringLiteral("マンション管理業")},
                    {QStringLiteral("（公社）全日本不動産協会"), QString(),
                     QStringLiteral("（一社）不動産流通経営協会"), QStringLiteral("（一社）全国住宅産業協会")}),
        incompleteBroker(officeIncompleteOnce, 7091, 1, 0),
        incompleteBroker(officeIncompleteTwice, 7092, 2, 0),
        incompleteBroker(officeIncompleteAlways, 7093, always, 0),
        incompleteBroker(overviewIncompleteOnce, 7094, 0, 1),
        incompleteBroker(overviewIncompleteTwice, 7095, 0, 2),
        incompleteBroker(overviewIncompleteAlways, 7096, 0, always),
    };
}

} // namespace SiteCases
