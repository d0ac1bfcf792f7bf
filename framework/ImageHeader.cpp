/*
 * Reads the kind and size of a PNG or JPEG from its leading bytes without decoding pixels, so
 * oversized pictures can be refused early. The signature picks the format, the size comes from
 * IHDR or the JPEG frame header, and both paths end in the same bounds check. On failure `error`
 * is set, and the other outputs may already have been written.
 */
#include "framework/ImageHeader.h"

namespace Sexy {

namespace {

// Big-endian. The caller must make sure that four bytes exist at `at`. Going through uint8_t keeps
// bytes from 0x80 up from being sign-extended.
uint32_t Big32(std::string_view b, std::size_t at)
{
    return (static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 8) | static_cast<uint8_t>(b[at + 3]);
}

int Big16(std::string_view b, std::size_t at)
{
    return (static_cast<uint8_t>(b[at]) << 8) | static_cast<uint8_t>(b[at + 1]);
}

// The frame header of a JPEG: the first start-of-frame marker, walking the segments.
bool ReadJpegSize(std::string_view b, int& width, int& height)
{
    // Skips the two-byte start-of-image marker.
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (static_cast<uint8_t>(b[at]) != 0xFF)
            return false;
        const int marker = static_cast<uint8_t>(b[at + 1]);
        // Extra 0xFF bytes may pad a marker, so move on by just one.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        // These markers stand alone, with no length after them.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const int length = Big16(b, at + 2);
        if (length < 2)
            return false;
        // C4, C8 and CC lie in the range but are not frame headers.
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            // The width's last byte is at `at` + 8, hence the 9.
            if (length < 7 || at + 9 > b.size())
                return false;
            height = Big16(b, at + 5);
            width = Big16(b, at + 7);
            return true;
        }
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16
        // leads to 20.
        at += 2 + static_cast<std::size_t>(length);
    }
    return false;
}

} // namespace

bool ReadImageHeader(std::string_view bytes, ImageFileKind& kind, int& width, int& height, std::string& error)
{
    static constexpr std::string_view kPngSignature("\x89PNG\r\n\x1A\n", 8);
    if (bytes.substr(0, kPngSignature.size()) == kPngSignature) {
        kind = ImageFileKind::Png;
        if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") {
            error = "a PNG file without its header";
            return false;
        }
        const uint32_t w = Big32(bytes, 16);
        const uint32_t h = Big32(bytes, 20);
        // Capped before the cast, so a huge value cannot turn negative; one past the limit still
        // fails the check below.
        width = w > static_cast<uint32_t>(kMaxImageSide) ? kMaxImageSide + 1 : static_cast<int>(w);
        height = h > static_cast<uint32_t>(kMaxImageSide) ? kMaxImageSide + 1 : static_cast<int>(h);
    } else if (bytes.size() >= 3 && bytes.substr(0, 3) == std::string_view("\xFF\xD8\xFF", 3)) {
        kind = ImageFileKind::Jpeg;
        if (!ReadJpegSize(bytes, width, height)) {
            error = "a JPEG file without a frame header";
            return false;
        }
    } else {
        error = "neither a PNG nor a JPEG file";
        return false;
    }
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide ||
        static_cast<int64_t>(width) * height > kMaxImagePixels) {
        error =
            "a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is beyond the bounds";
        return false;
    }
    return true;
}

} // namespace Sexy
