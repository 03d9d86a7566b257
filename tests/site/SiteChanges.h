#pragma once

#include "SiteData.h"

// The register as it changes between two runs: changes made on a copy of the
// brokers, for SiteServer::setData. SiteCases2026::monthLater holds those of
// 福岡県's hand-written brokers.
namespace SiteChanges {

// 愛知県知事 (1)第000001号, with one office in 愛知県 (23). The default order
// lists it after the minister's 24 hits, as row 25 of what are now 121, on the
// first of three pages of 50: every later hit moves down a row, so hit 70 of
// before is hit 71.
inline const QString gainedLicence = QStringLiteral("23000001");
constexpr int gainedLicenceRow = 25;
QList<SiteBroker> withLicenceGained(QList<SiteBroker> brokers);

struct ShareChanged
{
    QList<SiteBroker> brokers;
    QStringList keys; // the brokers changed, in the order of the brokers
    int hits = 0;     // their rows in the prefecture's list
};

// The prefecture's hits changed in the given share (0.01: one in a hundred,
// rounded): whole brokers get a new trade name (with its reading) or a new
// representative (with the reading), never both, so all the rows of a broker
// with several offices change together. Which brokers, and which of the two
// fields, follow from the seed alone; brokers too large for what is left of
// the share are passed over, so the share is met exactly.
ShareChanged withShareChanged(QList<SiteBroker> brokers, const QString &prefectureCode, double share, quint64 seed);

} // namespace SiteChanges
