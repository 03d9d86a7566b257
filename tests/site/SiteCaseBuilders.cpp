/*
 * Puts brokers together in two steps: first the company's own data, then its offices, from which
 * the overview address and telephone are copied. Fixed defaults fill the rest, and callers
 * overwrite them afterwards.
 */
#include "SiteCaseBuilders.h"

#include "SiteWords.h"

namespace SiteCaseBuilders {

// The key holds the authority in its first two characters and the number in the others: 13000101
// gives 13 and 101, the leading zeros lost.
SiteBroker corporation(const Licence &licence, const QString &name, const QString &reading,
                       const QString &representative, const QString &representativeReading)
{
    SiteBroker b;
    b.key = licence.key;
    b.authorityCode = licence.key.left(2);
    b.authority = authorityName(b.authorityCode);
    b.number = licence.key.mid(2).toInt();
    b.licenceNumber = licenceNumberText(licence.renewal, b.number);
    b.validity = licence.validity;
    b.firstLicence = licence.firstLicence;
    b.kind = QStringLiteral("法人");
    b.tradeName = name;
    b.tradeReading = reading;
    b.representative = representative;
    b.representativeReading = representativeReading;
    b.guarantee = QStringLiteral("（公社）全国宅地建物取引業保証協会");
    b.capital = QStringLiteral("10,000千円");
    return b;
}

SiteOffice office(const QString &prefectureCode, const QString &name, bool main, const QString &postalCode,
                  const QString &address, const QString &phone, const QString &established)
{
    SiteOffice o;
    o.name = name;
    o.kind = main ? QStringLiteral("主たる事務所") : QStringLiteral("従たる事務所");
    o.prefectureCode = prefectureCode;
    o.established = established;
    o.postalCode = postalCode;
    o.address = address;
    o.phone = phone;
    return o;
}

// The list must not be empty, as first() needs an element. Overwrites mainAddress and phone, so a
// different value has to be set after this call.
SiteBroker withOffices(SiteBroker broker, const QList<SiteOffice> &offices)
{
    broker.offices = offices;
    broker.mainAddress = offices.first().address;
    broker.phone = offices.first().phone;
    return broker;
}

} // namespace SiteCaseBuilders
