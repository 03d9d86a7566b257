#pragma once

#include "SiteData.h"

// Pieces of a made-up broker, shared by the generator and the special cases.
namespace SiteGenerator {

struct Address
{
    QString postalCode; // "〒100-0005"
    QString address;    // "東京都千代田区本町１丁目２番３号"
    QString phone;
};

// A deterministic address in the prefecture; seed picks city, town and style
// (full-width or ASCII digits, "－" or "―", a building after an ideographic space).
Address addressIn(const QString &prefectureCode, int seed);

// The prefecture that takes the branch offices of a prefecture's brokers.
QString neighbourOf(const QString &prefectureCode);

// A broker with every field filled from seed; offices are left to the caller.
SiteBroker plainBroker(const QString &authorityCode, int number, int seed);

// A licence number of 100000 or above not yet used for the authority.
int nextNumber(const QString &authorityCode, QHash<QString, int> &numbersUsed);

SiteOffice office(const QString &name, bool main, const QString &prefectureCode, int seed);

// The brokers whose only office, or one of whose offices, lies in the prefecture.
QList<SiteBroker> brokersIn(const QString &prefectureCode, int count, QHash<QString, int> &numbersUsed);

} // namespace SiteGenerator
