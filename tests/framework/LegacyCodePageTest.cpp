/*
 * Checks the byte-to-code-point table and its inverse in both directions. Fixed samples come
 * first, then code points with no byte, then all 256 bytes, compared with the system's iconv where
 * that offers CP1251.
 */
#include "framework/LegacyCodePage.h"

#include <gtest/gtest.h>

#include <iconv.h>

using namespace Sexy;

namespace {

// The system's own converter, decoding one byte of the code page; -1 when it refuses.
long IconvDecode(iconv_t converter, unsigned char byte)
{
    char in[1] = {static_cast<char>(byte)};
    char32_t out[2] = {};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t inLeft = 1;
    size_t outLeft = sizeof out;
    // Null buffers reset the converter, so an earlier refused byte can't affect this one.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
        return -1;
    return static_cast<long>(out[0]);
}

} // namespace

TEST(LegacyCodePage, KnownLetters)
{
    EXPECT_EQ(LegacyByteToCodePoint('A'), U'A');
    // From 0xC0 up the letters run in step with Unicode at an offset of 0x350: 0xC0 gives 0x410
    // and 0xFF gives 0x44F. The letters below that range need entries of their own.
    EXPECT_EQ(LegacyByteToCodePoint(0xC0), U'\u0410'); // А
    EXPECT_EQ(LegacyByteToCodePoint(0xFF), U'\u044F'); // я
    EXPECT_EQ(LegacyByteToCodePoint(0xA8), U'\u0401'); // Ё
    EXPECT_EQ(LegacyByteToCodePoint(0xB8), U'\u0451'); // ё
    EXPECT_EQ(LegacyByteToCodePoint(0xB9), U'\u2116'); // №
    EXPECT_EQ(LegacyByteToCodePoint(0x88), U'\u20AC'); // €
    EXPECT_EQ(CodePointToLegacyByte(U'\u0416'), 0xC6); // Ж
    EXPECT_EQ(CodePointToLegacyByte(U'\u0451'), 0xB8);
    EXPECT_EQ(CodePointToLegacyByte(U'z'), 'z');
}

TEST(LegacyCodePage, CodePointsOutsideTheTableHaveNoByte)
{
    // U+0400 and U+0450 sit right before mapped letters, which catches range checks that are off
    // by one.
    for (const char32_t cp : {U'\u00E9', U'\u4E2D', U'\U0001F600', U'\u0400', U'\u0450', U'\uFFFD'})
        EXPECT_EQ(CodePointToLegacyByte(cp), -1) << static_cast<long>(cp);
}

TEST(LegacyCodePage, EveryByteRoundTripsAndAgreesWithTheSystemConverter)
{
    const iconv_t converter = iconv_open("UTF-32LE", "CP1251");
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t cp = LegacyByteToCodePoint(static_cast<unsigned char>(byte));
        EXPECT_EQ(CodePointToLegacyByte(cp), byte) << byte;
        // CP1251 leaves 0x98 undefined and converters differ on it, so it just has to round-trip.
        if (converter != reinterpret_cast<iconv_t>(-1) && byte != 0x98) {
            EXPECT_EQ(static_cast<long>(cp), IconvDecode(converter, static_cast<unsigned char>(byte))) << byte;
        }
    }
    // Skipping after the loop keeps the round-trip checks, and returns before an invalid converter
    // could be closed.
    if (converter == reinterpret_cast<iconv_t>(-1))
        GTEST_SKIP() << "no CP1251 converter on this system to compare with";
    iconv_close(converter);
}
