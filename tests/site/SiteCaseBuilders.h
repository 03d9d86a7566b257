#pragma once

#include "SiteData.h"

// The parts the hand-written brokers of the 2026 markup are made of.
namespace SiteCaseBuilders {

struct Licence
{
    QString key;
    int renewal;
    QString validity;     // as the 2026 pages write it: R05年04月27日からR10年04月26日まで
    QString firstLicence; // S40年04月26日
};

// A corporation with its licence, names and readings; its offices to come.
SiteBroker corporation(const Licence &licence, const QString &name, const QString &reading,
                       const QString &representative, const QString &representativeReading);

// An office in the prefecture; main: 主たる事務所, else 従たる事務所.
SiteOffice office(const QString &prefectureCode, const QString &name, bool main, const QString &postalCode,
                  const QString &address, const QString &phone, const QString &established);

// The broker with its offices; the first is the main one, its address and
// telephone are the overview page's.
SiteBroker withOffices(SiteBroker broker, const QList<SiteOffice> &offices);

} // namespace SiteCaseBuilders
