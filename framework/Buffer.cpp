/*
 * Serialises values into a growing byte vector and reads them back through a separate read
 * position. Writes append at the end and leave that position alone; reads go through NextByte or
 * ReadBytes, which supply zeros past the end. No type marks are stored, so a reader must make the
 * same sequence of calls as the writer did.
 */
#include "framework/Buffer.h"

#include <cstring>
#include <utility>

namespace Sexy {

void Buffer::WriteInt32(int32_t value)
{
    // Shifting the unsigned form gives plain two's complement bytes: -2 is stored as FE FF FF FF.
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        data.push_back(static_cast<uint8_t>(bits >> shift));
}

void Buffer::WriteInt16(int16_t value)
{
    const auto bits = static_cast<uint16_t>(value);
    data.push_back(static_cast<uint8_t>(bits));
    data.push_back(static_cast<uint8_t>(bits >> 8));
}

void Buffer::WriteByte(uint8_t value) { data.push_back(value); }

void Buffer::WriteBytes(const void* bytes, std::size_t count)
{
    const auto* first = static_cast<const uint8_t*>(bytes);
    data.insert(data.end(), first, first + count);
}

void Buffer::WriteLengthPrefixedText(std::string_view text)
{
    std::size_t length = text.size();
    if (length > kMaxTextLength) {
        // text[length] is the first byte left out. If a two-byte character sits at 32766 and
        // 32767, that byte is a continuation, so length drops to 32766 and the whole character
        // goes.
        length = kMaxTextLength;
        // Step back over UTF-8 continuation bytes so no character is split.
        while (length > 0 && (static_cast<uint8_t>(text[length]) & 0xC0) == 0x80)
            --length;
    }
    WriteInt16(static_cast<int16_t>(length));
    WriteBytes(text.data(), length);
}

uint8_t Buffer::NextByte()
{
    const uint8_t value = readPosition < data.size() ? data[readPosition] : 0;
    ++readPosition;
    return value;
}

int Buffer::ReadInt32()
{
    uint32_t bits = 0;
    for (int shift = 0; shift < 32; shift += 8)
        bits |= static_cast<uint32_t>(NextByte()) << shift;
    return static_cast<int32_t>(bits);
}

int Buffer::ReadInt16()
{
    uint16_t bits = NextByte();
    bits = static_cast<uint16_t>(bits | (NextByte() << 8));
    return static_cast<int16_t>(bits);
}

int Buffer::ReadByte() { return NextByte(); }

void Buffer::ReadBytes(void* dest, std::size_t count)
{
    auto* out = static_cast<uint8_t*>(dest);
    // The position may already lie beyond the end, where the unsigned subtraction would wrap to a
    // huge count.
    const std::size_t available = readPosition < data.size() ? data.size() - readPosition : 0;
    const std::size_t copied = count < available ? count : available;
    if (copied > 0)
        std::memcpy(out, data.data() + readPosition, copied);
    if (count > copied)
        std::memset(out + copied, 0, count - copied);
    readPosition += count;
}

std::string Buffer::ReadLengthPrefixedText()
{
    const int length = ReadInt16();
    // A negative length reads as empty text, with only the two length bytes consumed.
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    ReadBytes(text.data(), text.size());
    return text;
}

void Buffer::SetData(std::vector<uint8_t> bytes)
{
    data = std::move(bytes);
    readPosition = 0;
}

void Buffer::Clear()
{
    data.clear();
    readPosition = 0;
}

} // namespace Sexy
