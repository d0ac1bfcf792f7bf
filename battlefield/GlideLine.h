#pragma once

#include <cmath>

namespace Sexy {

// A point gliding along a straight line from a start to a target.
struct GlideLine {
    float startX = 0, startY = 0;
    float targetX = 0, targetY = 0;
    float dx = 0, dy = 0;
    float length = 0;
    float progress = 0; // distance covered
    float x = 0, y = 0; // where the last step put the point

    void Set(float x1, float y1, float x2, float y2)
    {
        startX = x1;
        startY = y1;
        targetX = x2;
        targetY = y2;
        dx = x2 - x1;
        dy = y2 - y1;
        length = std::sqrt(dx * dx + dy * dy);
        progress = 0;
    }

    // Places the point at the distance covered so far, then covers `distance` more. A line of
    // no length has nothing to divide by: its point is its target.
    void Step(float distance)
    {
        if (length > 0) {
            x = progress / length * dx + startX;
            y = progress / length * dy + startY;
        } else {
            x = targetX;
            y = targetY;
        }
        progress += distance;
    }

    bool Passed() const { return progress > length; }
};

} // namespace Sexy
