#pragma once

#include "SiteData.h"

// The hand-written brokers of 福岡県 (40), a prefecture the site copy serves in
// the site's markup of 2026 (result list, office and overview pages), carrying
// what the pages of 2026 bring. 佐賀県 (41) is served in that markup too and
// has no broker, so a search for it gets the no-data answer. A search for 40
// lists them all: SiteData::hitsIn(SiteCases2026::prefecture).
namespace SiteCases2026 {

inline const QString prefecture = QStringLiteral("40");
inline const QString emptyPrefecture = QStringLiteral("41");

// "試験建設&興業　株式会社" (served as "&amp;"); two offices, the second
// "天神&博多営業所", so the broker is listed twice.
inline const QString ampersand = QStringLiteral("40000001");
inline const QString ampersandBranch = QStringLiteral("天神&博多営業所");
// CP932 user-defined characters (F040 and F9FC, U+E000 and U+E757 in the
// browser) in the trade name and the representative's name, served as bytes.
inline const QString gaiji = QStringLiteral("40000002");
// "<" and ">" in the trade name; a no-break space (served as "&nbsp;") in the
// address of its office and of its main office.
inline const QString angleBrackets = QStringLiteral("40000003");
// 国土交通大臣 in the authority cell; two offices in 福岡県.
inline const QString minister = QStringLiteral("00000301");
// 個人; an empty address cell in the result list, and no "<br>" on the office page.
inline const QString emptyAddress = QStringLiteral("40000005");
// Three 兼業 and two 所属団体 entries; the association of 不動産保証協会.
inline const QString fullLists = QStringLiteral("40000006");

QList<SiteBroker> brokers();

// The same prefecture after the register's next update (monthLater). Each
// case says which of its pages change.
namespace MonthLater {
// A new licence, 福岡県知事 (1)第000004号 "株式会社　玄界灘ハウス", one
// office: listed between 40000003 and 40000005, its pages served.
inline const QString newLicence = QStringLiteral("40000004");
// No longer registered: no row in the list, and its office and overview
// pages are the system-error page, as for any unknown key.
inline const QString gone = emptyAddress;
// "有限会社　博多地所" (ﾊｶﾀｼﾞｼﾖ) is now "株式会社　博多リアルティ"
// (ﾊｶﾀﾘｱﾙﾃｲ): its row, its office page and its overview page change.
inline const QString newTradeName = fullLists;
// "試験　三郎" is now "試験　七海" (ｼｹﾝ　ﾅﾅﾐ): both its rows and its
// overview page change; its office page shows no representative.
inline const QString newRepresentative = minister;
// The main office's telephone "092-000-0011" is now "092-000-0019": its
// office page and overview page change, its rows (which show no telephone) do not.
inline const QString newPhone = ampersand;
} // namespace MonthLater

// The brokers with the changes of MonthLater made, when they hold those of
// brokers(); those of other prefectures stay as they are.
QList<SiteBroker> monthLater(QList<SiteBroker> brokers);

// Another month of the register, of licences that moved and were renewed
// (licenceChanges).
namespace LicenceChanges {
// "株式会社　<ミライ>住宅" opened an office in a second prefecture: its
// governor's licence 40000003 became the minister's 00000303, all else the
// same. The list shows it under its new key, first of 福岡県's.
inline const QString movedFrom = angleBrackets;
inline const QString movedTo = QStringLiteral("00000303");
// Renewed: (17) becomes (18) and its validity five years later, on both rows
// of its two offices.
inline const QString renewed = ampersand;
// "試験　六郎" is now "試験　七郎".
inline const QString newRepresentative = fullLists;
} // namespace LicenceChanges

// The brokers with the changes of LicenceChanges made, when they hold those
// of brokers(); those of other prefectures stay as they are.
QList<SiteBroker> licenceChanges(QList<SiteBroker> brokers);

} // namespace SiteCases2026
