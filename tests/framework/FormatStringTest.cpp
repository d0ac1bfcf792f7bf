/*
 * Pins the text FormatString builds from printf-style arguments, short and very long.
 */
#include "framework/FormatString.h"

#include <gtest/gtest.h>

using Sexy::FormatString;

TEST(FormatString, FormatsLikePrintf)
{
    EXPECT_EQ(FormatString("save/save%d.sav", 3), "save/save3.sav");
    // 2.25 is exact in binary, so %.1f rounds the tie to even: 2.2, zero-padded to 002.2.
    EXPECT_EQ(FormatString("%s: %05.1f %x %c", "v", 2.25, 255, 'z'), "v: 002.2 ff z");
    EXPECT_EQ(FormatString("CREDITS%d", -1), "CREDITS-1");
    EXPECT_EQ(FormatString("%s", ""), "");
    EXPECT_EQ(FormatString("100%%"), "100%");
}

TEST(FormatString, LongResultsAreNotCut)
{
    const std::string big(100000, 'q');
    EXPECT_EQ(FormatString("[%s]", big.c_str()), "[" + big + "]");
}
