#pragma once

#include "SiteData.h"

// 静岡県 (22): brokers with several offices in one prefecture. The site lists
// a broker once per office that matched, and in its default order (authority,
// then licence number) a broker's rows follow one another, so a chain fills a
// run of rows with one licence key, here and there across a page boundary.
//
// The share is an estimate. In 2024 about 130,000 brokers held a licence,
// 2.3 % of them the minister's, which a broker needs once it has offices in
// two prefectures; a broker licensed by a prefecture mostly has its one
// office, and the many offices are those of chains, mostly minister-licensed,
// some with dozens in one prefecture. Per thousand brokers of a prefecture's
// list: 935 with one office in it, 60 with 2 to 5, 5 chains with 10 to 40,
// about 1,270 hits; 44 of the thousand hold the minister's licence and have
// their main office, and often more, in 山梨県 (19) or 長野県 (20).
namespace SiteChains {

inline const QString prefecture = QStringLiteral("22");
inline const QStringList elsewhere{QStringLiteral("19"), QStringLiteral("20")};

enum class Size {
    One,   // one office in the prefecture
    Few,   // 2 to 5
    Chain, // 10 to 40
    Other, // none of these: a shape the list should not have
};
Size sizeOf(int officesInPrefecture);

// Per thousand brokers of the list.
constexpr int OnePerMille = 935;
constexpr int FewPerMille = 60;
constexpr int ChainPerMille = 5;

// The brokers that give the prefecture's result list exactly `hits` rows.
// With more than 50, a chain covers rows 50 and 51, so it is read across the
// first page boundary.
QList<SiteBroker> brokers(int hits, QHash<QString, int> &numbersUsed);

} // namespace SiteChains
