#include "platform/AnsiCodePage.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Texts that CP932 holds, and their bytes, read and written alike.
TEST(AnsiCodePage, ConvertsBothWays)
{
    const struct
    {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {u"a\"b"_s, "a\"b"},
        {u"～∥－￢①ｱ"_s, QByteArray::fromHex("81608161817c81ca8740b1")},
        {u"髙"_s, QByteArray::fromHex("fbfc")},
        // The user-defined area: the site's gaiji, as the browser decodes them.
        {QString(QChar(0xE000)), QByteArray::fromHex("f040")},
        {QString(QChar(0xE03E)) + QChar(0xE03F), QByteArray::fromHex("f07ef080")},
        {u"株式会社"_s + QChar(0xE05E) + u"見本"_s, QByteArray::fromHex("8a948eae89ef8ed0f09f8CA9967B")},
        {QString(QChar(0xE757)), QByteArray::fromHex("f9fc")},
        {QString(), QByteArray()},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(toAnsi(c.text), c.bytes) << c.text.toStdString();
        EXPECT_EQ(fromAnsi(c.bytes), c.text) << c.bytes.toHex().toStdString();
    }
}

TEST(AnsiCodePage, UnmappableCharactersBecomeQuestionMarks)
{
    EXPECT_EQ(toAnsi(u"a😀é"_s + QChar(0xE758) + u"b"_s), QByteArray("a???b"));
}

TEST(AnsiCodePage, InvalidBytesBecomeOneReplacementEach)
{
    const QChar bad(0xFFFD);
    const struct
    {
        QByteArray bytes;
        QString text;
    } cases[] = {
        // A lead byte before a byte that cannot trail it: the quote stays.
        {QByteArray::fromHex("61812262"), u"a"_s + bad + u"\"b"_s},
        {QByteArray::fromHex("e00a41"), bad + u"\nA"_s},
        {QByteArray::fromHex("817f"), QString(bad) + QChar(0x7F)},
        {QByteArray::fromHex("81fd"), QString(2, bad)},
        // At the end of the text.
        {QByteArray::fromHex("6181"), u"a"_s + bad},
        // A lead and a trail byte that name no character are one replacement.
        {QByteArray::fromHex("85406162"), bad + u"ab"_s},
        {QByteArray::fromHex("a0fd"), QString(2, bad)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fromAnsi(c.bytes), c.text) << c.bytes.toHex().toStdString();
}

} // namespace
