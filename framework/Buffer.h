#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Sexy {

// A byte block written and read front to back in little-endian order. Reads past the end
// yield zero bytes but still advance, so a truncated file reads as zeros instead of failing.
class Buffer {
public:
    // The longest text a 16-bit signed length can carry back.
    static constexpr std::size_t kMaxTextLength = 32767;

    Buffer() = default;

    void WriteInt32(int32_t value);
    void WriteInt16(int16_t value);
    void WriteByte(uint8_t value);
    void WriteBytes(const void* data, std::size_t count);
    // Texts longer than kMaxTextLength are cut (at a UTF-8 character boundary), since their
    // length would read back negative and shift everything after them.
    void WriteLengthPrefixedText(std::string_view text);

    int ReadInt32();
    int ReadInt16();
    int ReadByte();
    void ReadBytes(void* dest, std::size_t count);
    std::string ReadLengthPrefixedText();

    bool IsReadFinished() const { return readPosition >= data.size(); }
    const uint8_t* GetData() const { return data.data(); }
    std::size_t GetSize() const { return data.size(); }
    std::size_t GetReadPosition() const { return readPosition; }
    std::string_view GetBytes() const { return {reinterpret_cast<const char*>(data.data()), data.size()}; }

    // Replaces the contents and rewinds the read position.
    void SetData(std::vector<uint8_t> bytes);
    void Clear();

private:
    uint8_t NextByte();

    std::vector<uint8_t> data;
    std::size_t readPosition = 0;
};

} // namespace Sexy
