#pragma once

#include "extract/BrokerRow.h"

#include <QString>
#include <QStringList>

#include <optional>

// The kinds of change a refresh names beyond new, changed and gone: a
// licence renewed, and a broker whose licence moved (免許換え: an office in a
// second prefecture moves a governor's licence to the minister's, and the
// licence key changes with it).

// The count in the brackets of a licence number, "(3)第012345号" → 3, in
// either width; none without one.
std::optional<int> licenceTerm(const QString &licenseNumber);

// A change that is only a renewal: of the columns compared, only 免許番号 and
// 免許有効期間 differ, and the count in 免許番号's brackets rose. changed: the
// columns that differ; otherChanges: whether anything else differs (the
// staff counts).
bool isRenewal(const BrokerRow &before, const BrokerRow &after, const ColumnSet &changed, bool otherChanges);

// What tells one broker under two licences: 商号名, 代表者名 and 事業所住所
// as the file holds them (a character CP932 lacks as "?"), the gaiji as their
// ordinary characters, full-width letters, digits and signs as ASCII,
// half-width katakana as full-width, and without any space. Nothing else is
// folded: no fuzzy match.
QString brokerIdentity(const BrokerRow &row);

// The line of the change report for a broker whose licence moved: the new
// row's key, office and trade name, and the old and new 業者ID and 免許番号.
QStringList licenceMoveLine(const BrokerRow &gone, const BrokerRow &added);
