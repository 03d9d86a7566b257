#include "extract/OrdinaryGaiji.h"
#include "platform/AnsiCodePage.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString hex(char16_t code)
{
    return QString::number(code, 16).toUpper();
}

TEST(WithOrdinaryGaiji, ReplacesWhatCp932CanWrite)
{
    struct Case
    {
        const char *name;
        QString text; // as the browser decodes the site's page
        QString expected;
    };
    const Case cases[] = {
        // F5F4 becomes 塚, 92CB in CP932.
        {"ListedCode", u"\uE45F田住宅"_s, u"塚田住宅"_s},
        // F041 stands for 𠮷, which CP932 lacks: it stays F041.
        {"CharacterOutsideCp932", u"\uE001野家"_s, u"\uE001野家"_s},
        // F040 is not listed.
        {"CodeNotListed", u"\uE000木住宅"_s, u"\uE000木住宅"_s},
        // F74E and F65C.
        {"TwoCodes", u"株式会社\uE532\uE484不動産"_s, u"株式会社辻塚不動産"_s},
        {"ListedBesideUnlisted", u"\uE001\uE000\uE45F"_s, u"\uE001\uE000塚"_s},
        // The last code of the area, and private-use codes past it.
        {"EdgesOfTheArea", u"\uE757\uE758\uF8FF"_s, u"\uE757\uE758\uF8FF"_s},
        {"EmptyText", QString(), QString()},
        {"NoGaiji", u"株式会社　東京不動産 (本店)"_s, u"株式会社　東京不動産 (本店)"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString result = withOrdinaryGaiji(c.text);
        EXPECT_EQ(result, c.expected);
        if (c.expected == c.text) {
            EXPECT_EQ(result.constData(), c.text.constData()) << "an untouched text is shared, not copied";
        }
    }
}

// A typo in OrdinaryGaiji.txt shows here: each line's bytes must be its code in
// CP932, and each ordinary character must be one CP932 writes and reads back,
// or that code is never replaced.
TEST(OrdinaryGaijiTable, BytesAreTheCodesInCp932)
{
    const QList<OrdinaryGaiji> table = ordinaryGaijiTable();
    ASSERT_FALSE(table.isEmpty());
    for (const OrdinaryGaiji &gaiji : table) {
        const char bytes[] = {char(gaiji.bytes >> 8), char(gaiji.bytes & 0xFF)};
        EXPECT_EQ(toAnsi(QString(QChar(gaiji.code))), QByteArray(bytes, 2)) << "U+" << hex(gaiji.code).toStdString();
    }
}

TEST(OrdinaryGaijiTable, EveryCharacterButOneIsInCp932AndReplacesItsCode)
{
    QList<char16_t> outsideCp932;
    for (const OrdinaryGaiji &gaiji : ordinaryGaijiTable()) {
        const QString code(QChar(gaiji.code));
        const QString ordinary = QString::fromUcs4(&gaiji.ordinary, 1);
        if (fromAnsi(toAnsi(ordinary)) == ordinary) {
            EXPECT_EQ(withOrdinaryGaiji(code), ordinary) << "U+" << hex(gaiji.code).toStdString();
        } else {
            outsideCp932.append(gaiji.code);
            EXPECT_EQ(withOrdinaryGaiji(code), code) << "U+" << hex(gaiji.code).toStdString();
        }
    }
    // 𠮷 alone.
    EXPECT_EQ(outsideCp932, QList<char16_t>{0xE001});
}

} // namespace
