/*
 * Replaces the site's user-defined characters with ordinary ones, working from a single table that
 * is compiled in and checked at compile time. Text bound for CP932 goes through an array derived
 * from that table on first use, which leaves out characters the code page cannot hold. The other
 * variant searches the table itself and so replaces those too. The row and summary overloads apply
 * the CP932 variant field by field.
 */
#include "extract/OrdinaryGaiji.h"

#include "platform/AnsiCodePage.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// CP932's user-defined area F040–F9FC, as browsers decode it.
constexpr char16_t firstGaiji = 0xE000;
constexpr char16_t lastGaiji = 0xE757;

constexpr OrdinaryGaiji table[] = {
#include "OrdinaryGaijiTable.inc"
};

// Keeps code - firstGaiji a valid index, which replacements() uses unchecked.
constexpr bool codesInArea()
{
    for (const OrdinaryGaiji &gaiji : table) {
        if (gaiji.code < firstGaiji || gaiji.code > lastGaiji)
            return false;
    }
    return true;
}

// With a duplicate the two variants could disagree: replacements() keeps the last usable entry,
// withEveryOrdinaryGaiji takes the first.
constexpr bool codesListedOnce()
{
    for (std::size_t i = 0; i < std::size(table); ++i) {
        for (std::size_t j = i + 1; j < std::size(table); ++j) {
            if (table[i].code == table[j].code)
                return false;
        }
    }
    return true;
}

static_assert(codesInArea(), "OrdinaryGaiji.txt lists a code outside U+E000–U+E757");
static_assert(codesListedOnce(), "OrdinaryGaiji.txt lists a code twice");

// The character each code of the area becomes, by its offset from U+E000;
// 0 where the code stays.
using Replacements = std::array<char16_t, lastGaiji - firstGaiji + 1>;

const Replacements &replacements()
{
    static const Replacements built = [] {
        Replacements replacement{};
        for (const OrdinaryGaiji &gaiji : table) {
            // A character CP932 lacks would reach the file as "?"; its code at
            // least keeps the user's own gaiji font a chance.
            const QString ordinary = QString::fromUcs4(&gaiji.ordinary, 1);
            // A character beyond U+FFFF takes two code units and could not overwrite one in place,
            // so it is left out like those the round trip through CP932 alters.
            if (ordinary.size() == 1 && fromAnsi(toAnsi(ordinary)) == ordinary)
                replacement[gaiji.code - firstGaiji] = ordinary.front().unicode();
        }
        return replacement;
    }();
    return built;
}

} // namespace

QList<OrdinaryGaiji> ordinaryGaijiTable()
{
    return QList<OrdinaryGaiji>(std::begin(table), std::end(table));
}

QString withOrdinaryGaiji(const QString &text)
{
    const Replacements &replacement = replacements();
    QString result = text;
    // Set at the first code replaced, so that only a text that has one is copied.
    QChar *out = nullptr;
    const QChar *in = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A code below U+E000 wraps round to a large offset, so one comparison rejects both sides
        // of the area: "A" (0x0041) gives 0x2041, far past the 1880 entries.
        const char16_t offset = char16_t(in[i].unicode() - firstGaiji);
        if (offset >= replacement.size() || replacement[offset] == 0)
            continue;
        // data() detaches result from text, so in still reads the unchanged original.
        if (!out)
            out = result.data();
        out[i] = QChar(replacement[offset]);
    }
    return result;
}

QString withEveryOrdinaryGaiji(const QString &text)
{
    QString result;
    // The index behind the last gaiji replaced; the text from here on is still to be appended.
    qsizetype copied = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t code = text.at(i).unicode();
        if (code < firstGaiji || code > lastGaiji)
            continue;
        const auto entry = std::find_if(std::begin(table), std::end(table),
                                        [code](const OrdinaryGaiji &gaiji) { return gaiji.code == code; });
        if (entry == std::end(table))
            continue;
        result += QStringView(text).mid(copied, i - copied);
        result += QString::fromUcs4(&entry->ordinary, 1);
        copied = i + 1;
    }
    // Any replacement leaves copied at 1 or more, so 0 means there was none.
    if (copied == 0)
        return text;
    result += QStringView(text).mid(copied);
    return result;
}

BrokerRow withOrdinaryGaiji(BrokerRow row)
{
    for (QString &field : row.fields)
        field = withOrdinaryGaiji(field);
    return row;
}

HitSummary withOrdinaryGaiji(HitSummary summary)
{
    summary.authority = withOrdinaryGaiji(summary.authority);
    summary.officeName = withOrdinaryGaiji(summary.officeName);
    // Bound by reference, so the cells change in summary itself; a hit without details skips this.
    if (std::optional<ListedDetails> &details = summary.details) {
        for (QString *cell :
             {&details->licenseNumber, &details->tradeName, &details->representative, &details->address})
            *cell = withOrdinaryGaiji(*cell);
    }
    return summary;
}
