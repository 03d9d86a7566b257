/*
 * Checks two judgements made when rows of an old and a new list are compared. brokerIdentity
 * reduces a row to a value, and two rows are the same broker when their values are equal.
 * isRenewal takes the old and new row together with what the caller found changed, and says
 * whether the change is a mere licence renewal. Each table varies one thing at a time from a base
 * row.
 */
#include "extract/ReportKinds.h"

#include <gtest/gtest.h>

namespace {

// Sets only the three columns that the identity cases vary. The other columns are alike in all
// rows built here, so they cannot make two of them differ.
BrokerRow broker(const QString &tradeName, const QString &representative, const QString &address)
{
    BrokerRow row;
    row[Column::TradeName] = tradeName;
    row[Column::Representative] = representative;
    row[Column::OfficeAddress] = address;
    return row;
}

// One broker under two licences is told by its name, representative and
// address, their width and spacing aside, and by nothing looser. The texts
// are compared as the file holds them: a character CP932 lacks, which a new
// row read from a page has, is "?" in the gone row read from last month's
// file.
TEST(ReportKinds, OneBrokerIgnoringWidthAndSpacingOnly)
{
    const BrokerRow base = broker(QStringLiteral("株式会社　見本ＡＢＣ不動産"), QStringLiteral("見本　太郎"),
                                  QStringLiteral("東京都港区１－２－３"));
    // The gone row's form of the name in the last case. The character lost to "?" takes two UTF-16
    // units in the page's row, so the two names match only if the pair becomes a single "?".
    const BrokerRow asTheFileHoldsIt = broker(QStringLiteral("株式会社　見本ＡＢＣ不動産"), QStringLiteral("?田　太郎"),
                                              QStringLiteral("東京都港区１－２－３"));
    const struct Case
    {
        const char *name;
        BrokerRow other;
        bool same;
        const BrokerRow *gone = nullptr; // base when none
    } cases[] = {
        {"Equal", base, true},
        {"HalfWidthLettersDigitsAndNoSpaces",
         broker(QStringLiteral("株式会社見本ABC不動産"), QStringLiteral("見本 太郎"),
                QStringLiteral("東京都港区1-2-3")),
         true},
        {"AnotherRepresentative",
         broker(QStringLiteral("株式会社　見本ＡＢＣ不動産"), QStringLiteral("見本　次郎"),
                QStringLiteral("東京都港区１－２－３")),
         false},
        {"AnotherAddress",
         broker(QStringLiteral("株式会社　見本ＡＢＣ不動産"), QStringLiteral("見本　太郎"),
                QStringLiteral("東京都港区１－２－４")),
         false},
        {"AnAbbreviationIsNoWidth",
         broker(QStringLiteral("㈱　見本ＡＢＣ不動産"), QStringLiteral("見本　太郎"),
                QStringLiteral("東京都港区１－２－３")),
         false},
        {"ACharacterOutsideCp932InItsPageForm",
         broker(QStringLiteral("株式会社　見本ＡＢＣ不動産"), QStringLiteral("𠮷田　太郎"),
                QStringLiteral("東京都港区１－２－３")),
         true, &asTheFileHoldsIt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(brokerIdentity(c.other) == brokerIdentity(c.gone ? *c.gone : base), c.same);
    }
    // Half-width katakana writes a voiced sound as two characters, ﾄ and ﾞ, where the full-width ド
    // is one. The two must be joined, so replacing character by character would not make these
    // names equal.
    EXPECT_EQ(brokerIdentity(broker(QStringLiteral("ﾐﾎﾝ ﾌﾄﾞｳｻﾝ"), QString(), QString())),
              brokerIdentity(broker(QStringLiteral("ミホン　フドウサン"), QString(), QString())))
        << "half-width katakana, voicing marks and all";
}

// A renewal: only the licence number, its term risen, and the validity.
TEST(ReportKinds, ARenewalIsOnlyATermRisenAndItsValidity)
{
    BrokerRow before;
    before[Column::LicenseNumber] = QStringLiteral("東京都知事免許　(3)第012345号");
    before[Column::Validity] = QStringLiteral("R03年04月01日からR08年03月31日まで");
    // Starts from a copy of the old row, so a case can differ from it in these two columns only.
    const auto with = [&](const QString &number, const QString &validity) {
        BrokerRow after = before;
        after[Column::LicenseNumber] = number;
        after[Column::Validity] = validity;
        return after;
    };
    // A ColumnSet is indexed by the column's number. The sets are made by hand here, as isRenewal
    // is told what changed by its caller.
    ColumnSet numberAndValidity;
    numberAndValidity.set(size_t(Column::LicenseNumber));
    numberAndValidity.set(size_t(Column::Validity));
    ColumnSet more = numberAndValidity;
    more.set(size_t(Column::Representative));
    ColumnSet validityOnly;
    validityOnly.set(size_t(Column::Validity));
    const QString later = QStringLiteral("R08年04月01日からR13年03月31日まで");
    // The term is the number in parentheses: (3) to (4) is a renewal, (3) to (2) is not, and （４）
    // counts as 4. The cases with the representative and the staff counts pass the same new row as
    // TermRisen, so only the changed set or the flag can turn their answer to false.
    const struct Case
    {
        const char *name;
        BrokerRow after;
        ColumnSet changed;
        bool otherChanges;
        bool renewal;
    } cases[] = {
        {"TermRisen", with(QStringLiteral("東京都知事免許　(4)第012345号"), later), numberAndValidity, false, true},
        {"TermRisenInFullWidth", with(QStringLiteral("東京都知事免許　（４）第012345号"), later), numberAndValidity,
         false, true},
        {"AndTheRepresentative", with(QStringLiteral("東京都知事免許　(4)第012345号"), later), more, false, false},
        {"AndTheStaffCounts", with(QStringLiteral("東京都知事免許　(4)第012345号"), later), numberAndValidity, true,
         false},
        {"TermFallen", with(QStringLiteral("東京都知事免許　(2)第012345号"), later), numberAndValidity, false, false},
        {"ValidityAlone", with(before[Column::LicenseNumber], later), validityOnly, false, false},
        {"NoTerm", with(QStringLiteral("東京都知事免許　第012345号"), later), numberAndValidity, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isRenewal(before, c.after, c.changed, c.otherChanges), c.renewal);
    }
}

} // namespace
