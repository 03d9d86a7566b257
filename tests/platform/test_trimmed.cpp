/*
 * Checks that trimmed() strips control characters and plain spaces at the ends, but not Unicode
 * spaces.
 */
#include "platform/Trimmed.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(Trimmed, RemovesControlsAndSpacesOnly)
{
    EXPECT_EQ(trimmed(u" \t\r\n\x01x y\x1f "_s), u"x y"_s);
    EXPECT_EQ(trimmed(u"\u3000x\u00A0"_s), u"\u3000x\u00A0"_s);
    EXPECT_EQ(trimmed(u"  "_s), QString());
}

} // namespace
