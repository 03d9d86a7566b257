#pragma once

#include "SiteData.h"

// The hand-written brokers that carry what real data brings. Every one has an
// office in 東京都 (13); their keys never clash with generated ones, whose
// numbers are 100000 and above.
namespace SiteCases {

// Two offices in 東京都, so the result list shows the broker twice.
inline const QString listedTwice = QStringLiteral("13000101");
// 国土交通大臣: main office in 大阪府, branches in 東京都 and 北海道, so the
// 東京都 hit's office is the second on its office page.
inline const QString minister = QStringLiteral("00000201");
// Listed under 信託会社等 (licenseNoKbn "-1").
inline const QString trustCompany = QStringLiteral("00000211");
// A trade name with a comma and double quotes; an office name with a comma.
inline const QString commaQuote = QStringLiteral("13000301");
// A trade name with '+'.
inline const QString plusSign = QStringLiteral("13000401");
// A trade name with an apostrophe.
inline const QString apostrophe = QStringLiteral("13000402");
// Names with characters outside CP932 (U+20BB7, U+2661), written in the pages
// as character references.
inline const QString outsideCp932 = QStringLiteral("13000501");
// An office address cell without "<br>" (no postal code).
inline const QString noBreakAddress = QStringLiteral("13000601");
// Full-width digits, "－", "―" and the ideographic space in the address, and
// a full-width postal code.
inline const QString fullWidthAddress = QStringLiteral("13000701");
// Empty 兼業 and 所属団体 tables.
inline const QString emptyLists = QStringLiteral("13000801");
// Three entries in each table, and an empty cell among the 所属団体.
inline const QString fullLists = QStringLiteral("13000802");
// Office or overview pages that come without their content on the first
// load, on the first two loads, or on every load.
inline const QString officeIncompleteOnce = QStringLiteral("13000901");
inline const QString officeIncompleteTwice = QStringLiteral("13000902");
inline const QString officeIncompleteAlways = QStringLiteral("13000903");
inline const QString overviewIncompleteOnce = QStringLiteral("13000904");
inline const QString overviewIncompleteTwice = QStringLiteral("13000905");
inline const QString overviewIncompleteAlways = QStringLiteral("13000906");

QList<SiteBroker> brokers();

} // namespace SiteCases
