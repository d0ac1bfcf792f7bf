#pragma once

#include <cmath>

namespace Sexy {

// One step of a walker between two cells. A road walker (monster, knight, road villager, the
// road preview) goes straight from p0 to the cell centre p1 or, while a next road cell follows,
// on the quadratic curve through the control point p1 to p2, halfway to that next cell. A walker
// on a grid path (hero, shot, girl) only takes the straight leg from p0 to p1.
struct CurveWalk {
    float p0x = 0, p0y = 0;
    float p1x = 0, p1y = 0;
    float p2x = 0, p2y = 0;
    float posX = 0, posY = 0;
    float straightDistance = 0; // px travelled along the straight leg
    float straightLength = 0;   // px from p0 to p1
    float curveLength = 0;      // px from p1 to p2
    float curveT = 1.0f;        // 0..1 along the curve; 1 = done, the walker wants its next cell
    float curveStep = 0;        // added to curveT by each update
    float straightX = 0, straightY = 0;
    float curveX = 0, curveY = 0;

    // The leg from (fromX, fromY) to the centre (toX, toY), not yet begun.
    void BeginLeg(float fromX, float fromY, float toX, float toY)
    {
        p0x = fromX;
        p0y = fromY;
        p1x = toX;
        p1y = toY;
        straightX = p1x - p0x;
        straightY = p1y - p0y;
        straightLength = std::sqrt(straightX * straightX + straightY * straightY);
        curveT = 0;
        straightDistance = 0;
    }

    // The curve goes on halfway towards the next cell's centre (nextX, nextY).
    void AimCurveAt(float nextX, float nextY)
    {
        p2x = p1x + (nextX - p1x) / 2;
        p2y = p1y + (nextY - p1y) / 2;
        curveX = p2x - p1x;
        curveY = p2y - p1y;
        curveLength = std::sqrt(curveX * curveX + curveY * curveY);
    }

    bool LegDone() const { return straightLength < straightDistance || curveT >= 1; }

    // The curve step that covers the straight and the curved part at `speed` px per update.
    void SetSpeed(float speed)
    {
        const float span = curveLength + straightLength;
        curveStep = span > 0 ? 1.0f / (span / speed) : 1.0f;
    }

    void StepCurve()
    {
        const float t = curveT;
        const float a = (1 - t) * (1 - t);
        const float b = 2 * t * (1 - t);
        const float c = t * t;
        posX = a * p0x + b * p1x + c * p2x;
        posY = a * p0y + b * p1y + c * p2y;
        curveT += curveStep;
    }

    void StepStraight(float distance)
    {
        const float along = straightLength > 0 ? straightDistance / straightLength : 1.0f;
        posX = p0x + along * straightX;
        posY = p0y + along * straightY;
        straightDistance += distance;
    }
};

} // namespace Sexy
