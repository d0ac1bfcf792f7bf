/*
 * Checks how NextCodePoint turns UTF-8 bytes into code points and what it yields for malformed
 * input. Decode carries one position from call to call until the bytes run out, and the table test
 * compares its output with the expected text.
 */
#include "framework/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Sexy {
namespace {

std::u32string Decode(std::string_view bytes)
{
    std::u32string out;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t before = pos;
        out.push_back(NextCodePoint(bytes, pos));
        // The call itself has to move the position on, or the loop would never end.
        EXPECT_GT(pos, before);
        EXPECT_LE(pos, bytes.size());
    }
    return out;
}

TEST(FontUtf8Decode, ReadsEveryLengthAndReplacesMalformedBytesOneAtATime)
{
    // The last row passes lengths of 3 because a bare literal would stop at its embedded NUL.
    const struct {
        std::string bytes;
        std::u32string expected;
    } cases[] = {
        {"Az09 ~", U"Az09 ~"},
        {"\xc3\xa9\xd0\x96", U"\u00e9\u0416"},
        {"\xe2\x82\xac\xef\xbf\xbd", U"\u20ac\ufffd"},
        {"\xf0\x9f\x98\x80", U"\U0001F600"},
        {"\xf4\x8f\xbf\xbf", U"\U0010FFFF"},
        {"\x80z", U"\ufffdz"}, // stray continuation byte
        {"\xc3", U"\ufffd"},   // cut at the end
        {"\xe2\x82", U"\ufffd\ufffd"},
        {"\xc3(", U"\ufffd("},                             // continuation missing
        {"\xc0\xaf", U"\ufffd\ufffd"},                     // overlong '/'
        {"\xe0\x80\xaf", U"\ufffd\ufffd\ufffd"},           // overlong
        {"\xed\xa0\x80", U"\ufffd\ufffd\ufffd"},           // surrogate
        {"\xf4\x90\x80\x80", U"\ufffd\ufffd\ufffd\ufffd"}, // beyond U+10FFFF
        {"\xff\xfe", U"\ufffd\ufffd"},
        {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decode(c.bytes), c.expected) << testing::PrintToString(c.bytes);
}

} // namespace
} // namespace Sexy
