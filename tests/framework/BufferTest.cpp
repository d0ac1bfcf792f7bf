/*
 * Treats Buffer as a byte queue: writes append at the end, reads move a separate position forward
 * from the front, and values come back in the order they were written. Some tests write values and
 * inspect the raw bytes. Others load hand-made bytes through FromBytes and check how the readers
 * handle short data or odd lengths. Reading past the end is defined behaviour here: missing bytes
 * count as zero and the position still moves by the full width.
 */
#include "framework/Buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using Sexy::Buffer;

namespace {

Buffer FromBytes(std::vector<uint8_t> bytes)
{
    Buffer buffer;
    buffer.SetData(std::move(bytes));
    return buffer;
}

} // namespace

TEST(Buffer, WritesLittleEndianTwosComplement)
{
    Buffer buffer;
    buffer.WriteInt32(0x01020304);
    buffer.WriteInt32(-2);
    buffer.WriteInt16(-3);
    buffer.WriteInt16(0x1234);
    // Low byte first: -2 is 0xFFFFFFFE and so starts with FE, and -3 as 16 bits is 0xFFFD, stored
    // as FD FF.
    const std::vector<uint8_t> expected{0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0xFD, 0xFF, 0x34, 0x12};
    ASSERT_EQ(buffer.GetSize(), expected.size());
    EXPECT_EQ(std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetSize()), expected);

    EXPECT_EQ(buffer.ReadInt32(), 0x01020304);
    EXPECT_EQ(buffer.ReadInt32(), -2);
    EXPECT_EQ(buffer.ReadInt16(), -3);
    EXPECT_EQ(buffer.ReadInt16(), 0x1234);
    EXPECT_TRUE(buffer.IsReadFinished());
}

TEST(Buffer, ExtremeValuesRoundTrip)
{
    Buffer buffer;
    for (const int32_t v : {INT32_MIN, INT32_MAX, 0, -1})
        buffer.WriteInt32(v);
    // The casts give the list a single element type, since the limit macros are plain int.
    for (const int16_t v : {int16_t(INT16_MIN), int16_t(INT16_MAX)})
        buffer.WriteInt16(v);
    EXPECT_EQ(buffer.ReadInt32(), INT32_MIN);
    EXPECT_EQ(buffer.ReadInt32(), INT32_MAX);
    EXPECT_EQ(buffer.ReadInt32(), 0);
    EXPECT_EQ(buffer.ReadInt32(), -1);
    EXPECT_EQ(buffer.ReadInt16(), INT16_MIN);
    EXPECT_EQ(buffer.ReadInt16(), INT16_MAX);
}

TEST(Buffer, TextIsSixteenBitLengthThenBytesWithoutTerminator)
{
    Buffer buffer;
    buffer.WriteLengthPrefixedText("Ab\xD0\x96");
    const std::vector<uint8_t> expected{4, 0, 'A', 'b', 0xD0, 0x96};
    EXPECT_EQ(std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetSize()), expected);
    EXPECT_EQ(buffer.ReadLengthPrefixedText(), "Ab\xD0\x96");
    EXPECT_TRUE(buffer.IsReadFinished());
}

TEST(Buffer, ReadsPastTheEndGiveZeroAndStillAdvance)
{
    Buffer buffer = FromBytes({0x11, 0x22, 0x33});
    // One byte short of an int32: 0x11 + (0x22 << 8) + (0x33 << 16), with the missing top byte as
    // 0, gives 0x332211. The position still moves by 4, and the two later reads take it to 4 + 2 +
    // 4 = 10.
    EXPECT_EQ(buffer.ReadInt32(), 0x332211);
    EXPECT_EQ(buffer.GetReadPosition(), 4u);
    EXPECT_TRUE(buffer.IsReadFinished());
    EXPECT_EQ(buffer.ReadInt16(), 0);
    EXPECT_EQ(buffer.ReadInt32(), 0);
    EXPECT_EQ(buffer.GetReadPosition(), 10u);

    Buffer empty;
    EXPECT_TRUE(empty.IsReadFinished());
    EXPECT_EQ(empty.ReadInt32(), 0);
    EXPECT_EQ(empty.ReadLengthPrefixedText(), "");
}

TEST(Buffer, TextLengthsReadAsSigned)
{
    struct Case {
        std::vector<uint8_t> bytes;
        std::string expected;
        std::size_t positionAfter;
    };
    const Case cases[] = {
        {{0, 0, 'x'}, "", 2},                            // zero length
        {{0xFF, 0xFF, 'x', 'y'}, "", 2},                 // -1: nothing consumed past the length
        {{0x00, 0x80, 'x'}, "", 2},                      // -32768
        {{3, 0, 'a'}, std::string("a\0\0", 3), 5},       // missing bytes read as 0
        {{0xFF, 0x7F}, std::string(32767, '\0'), 32769}, // the largest length, all missing
        {{5}, std::string(5, '\0'), 7},                  // half a length: 5, then all missing
    };
    for (const Case& c : cases) {
        Buffer buffer = FromBytes(c.bytes);
        // The first byte identifies the failing case in the output.
        EXPECT_EQ(buffer.ReadLengthPrefixedText(), c.expected) << "first byte " << int(c.bytes[0]);
        EXPECT_EQ(buffer.GetReadPosition(), c.positionAfter) << "first byte " << int(c.bytes[0]);
    }
}

TEST(Buffer, OverlongTextIsCutSoTheRestStillReads)
{
    // 32766 ASCII bytes then a two-byte character straddling the limit.
    const std::string text = std::string(32766, 'a') + "\xD0\x96" + "tail";
    // The limit is 32767 bytes, so only the first half of the two-byte character would fit. The
    // writer drops the whole character, and the length prefix must match the shortened text or the
    // 77 after it would be read from the wrong place.
    Buffer buffer;
    buffer.WriteLengthPrefixedText(text);
    buffer.WriteInt32(77);
    EXPECT_EQ(buffer.ReadLengthPrefixedText(), std::string(32766, 'a'));
    EXPECT_EQ(buffer.ReadInt32(), 77);
    EXPECT_TRUE(buffer.IsReadFinished());
}

TEST(Buffer, ReadBytesFillsMissingWithZero)
{
    Buffer buffer = FromBytes({1, 2});
    uint8_t out[4] = {9, 9, 9, 9};
    buffer.ReadBytes(out, 4);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3], 0);
    // Both real bytes are used up, so this overwrites the 1 in out[0] with 0 and moves the
    // position from 4 to 6.
    buffer.ReadBytes(out, 2);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(buffer.GetReadPosition(), 6u);
}

TEST(Buffer, ClearEmptiesAndRewinds)
{
    Buffer buffer;
    buffer.WriteInt32(5);
    // Moves the position off 0, so that the check after Clear proves a rewind.
    buffer.ReadInt32();
    buffer.Clear();
    EXPECT_EQ(buffer.GetSize(), 0u);
    EXPECT_EQ(buffer.GetReadPosition(), 0u);
    EXPECT_TRUE(buffer.IsReadFinished());
    buffer.WriteInt16(9);
    EXPECT_FALSE(buffer.IsReadFinished());
    EXPECT_EQ(buffer.ReadInt16(), 9);
}
