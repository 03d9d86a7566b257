#include "platform/AnsiCodePage.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Texts that CP932 holds, and their bytes, read and written alike.
TEST(AnsiCodePage, ConvertsBothWays)
{
    struct Case
    {
        const char *name;
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"Ascii", u"a\"b"_s, "a\"b"},
        {"CharactersCp932MapsItsOwnWay", u"～∥－￢①ｱ"_s, QByteArray::fromHex("81608161817c81ca8740b1")},
        {"IbmExtension", u"髙"_s, QByteArray::fromHex("fbfc")},
        // The user-defined area: the site's gaiji, as the browser decodes them.
        {"FirstGaiji", QString(QChar(0xE000)), QByteArray::fromHex("f040")},
        {"GaijiOverTheGapInTrailBytes", QString(QChar(0xE03E)) + QChar(0xE03F), QByteArray::fromHex("f07ef080")},
        {"GaijiInsideText", u"株式会社"_s + QChar(0xE05E) + u"見本"_s,
         QByteArray::fromHex("8a948eae89ef8ed0f09f8CA9967B")},
        {"LastGaiji", QString(QChar(0xE757)), QByteArray::fromHex("f9fc")},
        {"EmptyText", QString(), QByteArray()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toAnsi(c.text), c.bytes);
        EXPECT_EQ(fromAnsi(c.bytes), c.text);
    }
}

TEST(AnsiCodePage, UnmappableCharactersBecomeQuestionMarks)
{
    EXPECT_EQ(toAnsi(u"a😀é"_s + QChar(0xE758) + u"b"_s), QByteArray("a???b"));
}

TEST(AnsiCodePage, InvalidBytesBecomeOneReplacementEach)
{
    const QChar bad(0xFFFD);
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        // A lead byte before a byte that cannot trail it: the quote stays.
        {"LeadByteBeforeAQuote", QByteArray::fromHex("61812262"), u"a"_s + bad + u"\"b"_s},
        {"LeadByteBeforeALineBreak", QByteArray::fromHex("e00a41"), bad + u"\nA"_s},
        {"LeadByteBeforeDelete", QByteArray::fromHex("817f"), QString(bad) + QChar(0x7F)},
        {"LeadByteBeforeAByteOfNoUse", QByteArray::fromHex("81fd"), QString(2, bad)},
        // At the end of the text.
        {"LeadByteAtTheEnd", QByteArray::fromHex("6181"), u"a"_s + bad},
        // A lead and a trail byte that name no character are one replacement.
        {"PairThatNamesNoCharacter", QByteArray::fromHex("85406162"), bad + u"ab"_s},
        {"BytesOfNoUse", QByteArray::fromHex("a0fd"), QString(2, bad)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fromAnsi(c.bytes), c.text);
    }
}

} // namespace
