/*
 * Small integer value types for positions, rectangles and edge distances.
 */
#pragma once

namespace Sexy {

struct Point {
    int x = 0;
    int y = 0;

    friend constexpr bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr Rect() = default;
    constexpr Rect(int left, int top, int w, int h) : x(left), y(top), width(w), height(h) {}

    // The right and bottom edges lie outside: Rect(0, 0, 10, 10) contains x = 9 but not x = 10.
    constexpr bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
    constexpr Rect Intersection(const Rect& o) const
    {
        const int left = x > o.x ? x : o.x;
        const int top = y > o.y ? y : o.y;
        const int right = (x + width < o.x + o.width) ? x + width : o.x + o.width;
        const int bottom = (y + height < o.y + o.height) ? y + height : o.y + o.height;
        // Rectangles that miss or merely touch give zero sizes, not negative ones. Rect(0, 0, 10,
        // 10) and Rect(5, 5, 10, 10) give (5, 5, 5, 5).
        if (right <= left || bottom <= top)
            return Rect(left, top, 0, 0);
        return Rect(left, top, right - left, bottom - top);
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

struct Insets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

} // namespace Sexy
