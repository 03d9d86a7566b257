#pragma once

#include "extract/BrokerRow.h"
#include "extract/ListedHit.h"

#include <QList>
#include <QString>

// A gaiji of the site, a code of CP932's user-defined area, and the ordinary
// character it stands for. The table is src/extract/OrdinaryGaiji.txt.
struct OrdinaryGaiji
{
    char16_t code;     // as the browser decodes it, U+E000–U+E757
    quint16 bytes;     // the code in CP932, lead byte first
    char32_t ordinary; // the character it stands for
};

// The lines of the table, in its order.
QList<OrdinaryGaiji> ordinaryGaijiTable();

// The text with each gaiji of the table replaced by its ordinary character
// where CP932 has that character. Every other character stays, a listed gaiji
// whose character CP932 lacks (𠮷) included, so no character of the text is
// ever written as "?". A text with no such gaiji comes back as it is, shared
// and not copied.
QString withOrdinaryGaiji(const QString &text);

// The text with each gaiji of the table replaced by its ordinary character,
// those CP932 lacks (𠮷) included: for output that is not CP932. Codes the
// table does not list stay.
QString withEveryOrdinaryGaiji(const QString &text);

// Every field of a row, and every cell of what the list shows of a hit, so.
BrokerRow withOrdinaryGaiji(BrokerRow row);
HitSummary withOrdinaryGaiji(HitSummary summary);
