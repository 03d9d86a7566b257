#pragma once

#include "extract/BrokerRow.h"
#include "extract/ListedHit.h"

#include <QString>
#include <QStringList>

// Whether what the result list shows of a hit agrees with the hit's row of an
// earlier run: the office name, and where the list shows them (today's
// layout) the trade name, the representative, the office's address and the
// licence number (the row's 免許番号 ends with it, the list shows no
// authority before it). Both sides are as the program writes them, the
// site's gaiji as their ordinary characters, so that a row written with the
// codes and one written with the characters agree; and as the file holds
// them: a character CP932 lacks, which the page shows, is "?" in the earlier
// run's row.
bool listAgreesWithRow(const HitSummary &summary, const BrokerRow &row);

// The columns in which a hit's row differs from its row of an earlier run,
// the gaiji compared as their ordinary characters and the texts as the file
// holds them (see listAgreesWithRow). 詳細ページURL is the site's
// address of the page, not the broker's: it is never compared; nor are the
// columns `unread`, which the run could not read.
ColumnSet changedColumns(const BrokerRow &before, const BrokerRow &after, const ColumnSet &unread = ColumnSet());

// Whether the staff counts of the extra columns differ.
bool staffCountsDiffer(const BrokerRow &before, const BrokerRow &after);

// One change as the report tells it: "<name>：<before>→<after>".
QString changeText(const QString &name, const QString &before, const QString &after);

// How a hit's row changed: each of the columns `changed` (changedColumns) as
// changeText, joined with "／"; empty when nothing changed. ordinaryGaiji:
// the values shown with the gaiji as their ordinary characters.
// staffCounts: both files have the extra columns, and the two counts that
// differ are told after the 19; 免許有効期限 follows 免許有効期間, which is
// always compared, and is never told apart.
QString rowChanges(const BrokerRow &before, const BrokerRow &after, const ColumnSet &changed, bool ordinaryGaiji,
                   bool staffCounts = false);

// The columns of a row that its office page gives, which a row made without
// that page lacks: the office's date, postal code and telephone, and in the
// design's layout (a list that shows no address) its address, which is then
// the main office's. Not read, they have not changed.
ColumnSet officePageColumns(bool listShowsAddress);

// The change report beside the output, "<name>_変更.csv".
QString changeReportPath(const QString &outputPath);
QStringList changeReportHeader();

// What a line of the change report says of a hit.
namespace ChangeKind {
inline const QString Added = QStringLiteral("新規");
inline const QString Changed = QStringLiteral("変更");
inline const QString Gone = QStringLiteral("消滅");
// A change of only the licence's number and validity, its term risen.
inline const QString Renewed = QStringLiteral("更新");
// A gone row and a new row of one broker under another licence key.
inline const QString LicenceMoved = QStringLiteral("免許換え");
} // namespace ChangeKind

QStringList changeReportLine(const QString &kind, const BrokerRow &row, const QString &changes = QString());
