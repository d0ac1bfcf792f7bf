/*
 * A colour value usable in constant expressions and compared channel by channel; its constructors
 * store the numbers unclamped.
 */
#pragma once

namespace Sexy {

// Straight (not premultiplied) colour; channels 0..255.
struct Color {
    int r = 0;
    int g = 0;
    int b = 0;
    // Opaque by default, so Color() equals gColorBlack.
    int a = 255;

    constexpr Color() = default;
    constexpr Color(int red, int green, int blue, int alpha = 255) : r(red), g(green), b(blue), a(alpha) {}

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color gColorBlack{0, 0, 0};
inline constexpr Color gColorWhite{255, 255, 255};

} // namespace Sexy
