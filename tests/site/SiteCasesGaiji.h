#pragma once

#include "SiteData.h"

// 長崎県 (42), served in the 2026 markup: hand-written brokers whose names
// and addresses hold the site's gaiji, the codes of CP932's user-defined area
// (F040–F9FC, U+E000–U+E757 in a browser) the site draws some kanji with.
// They go out as their two bytes on the result list, the office page and the
// overview page; the readings say what they stand for.
namespace SiteCasesGaiji {

inline const QString prefecture = QStringLiteral("42");

// 塚 as F5F4 (U+E45F) in the trade name "大塚不動産株式会社" (ｵｵﾂｶﾌﾄﾞｳｻﾝ), and
// as F65C (U+E484) in the address "長崎県長崎市石塚町１－２－３".
inline const QString tsuka = QStringLiteral("42000001");
// 辻 as F74E (U+E532) in the representative "辻　健一" (ﾂｼﾞ　ｹﾝｲﾁ), and in
// its second office: the name "辻町営業所", the address "長崎県佐世保市辻町３－３－３"
// and the 政令使用人 "辻　次郎". Listed twice.
inline const QString tsuji = QStringLiteral("42000002");
// 𠮷, which CP932 lacks, as F041 (U+E001) in the trade name
// "𠮷田ハウジング株式会社" (ﾖｼﾀﾞﾊｳｼﾞﾝｸﾞ) and the representative "𠮷田　花子" (ﾖｼﾀﾞ　ﾊﾅｺ).
inline const QString yoshi = QStringLiteral("42000003");
// F2A0 (U+E1D7), a code whose kanji is not known (〓 here), in the
// representative "〓川　修" (ﾀｶﾞﾜ　ｵｻﾑ) and the address "長崎県島原市〓町５－５－５".
inline const QString undecided = QStringLiteral("42000004");
// Two codes in one name: 辻 F74E and 塚 F65C in "辻塚建設株式会社" (ﾂｼﾞﾂｶｹﾝｾﾂ).
inline const QString twoCodes = QStringLiteral("42000005");
// 塚 as F5F4 in the trade name "塚本地所株式会社" (ﾂｶﾓﾄｼﾞｼﾖ) and the
// representative "塚本　誠", as F65C in the address "長崎県佐世保市塚原町７－７－７",
// on the result list; its office and overview pages write the ordinary 塚
// (CP932 92 CB) in their place.
inline const QString ordinaryOnDetailPages = QStringLiteral("42000006");

QList<SiteBroker> brokers();

} // namespace SiteCasesGaiji
