// Angles between points and the direction frame offsets of 8- and 16-way animations, shared
// by the Board and the mini-game.

#include "battlefield/BoardGeometry.h"

#include "battlefield/Board.h"

#include <cmath>

namespace Sexy {

// Turns the line between two points into an angle, then uses it to choose an animation block or
// the heading of a shot. The angle runs from point 2 to point 1, so 90 means that point 1 lies
// below point 2 and the facing is up. The frame functions sort the angle into sectors, while the
// motion functions reverse its sense to suit a y axis that grows upward.
float GetAngleBetweenPoints(float x1, float y1, float x2, float y2)
{
    constexpr float kPi = 3.1415927f;
    const float dx = x1 - x2;
    const float dy = y1 - y2;
    float a = 0;
    if (dx == 0)
        a = dy >= 0 ? 90.0f : 270.0f;
    else if (dy != 0)
        a = std::fabs(std::atan(dy / dx) * 180.0f / kPi);
    else
        a = dx > 0 ? 0.0f : 180.0f;

    // The arctangent above lost its sign and lies in 0..90, so the quadrant is put back here: dx =
    // -1 and dy = -1 give 45, which becomes 225.
    if (dx < 0) {
        if (dy > 0)
            a = 180.0f - a;
        else if (dy < 0)
            a = a + 180.0f;
    }
    if (dx > 0 && dy < 0)
        a = 360.0f - a;
    if (a < 0)
        a += 360.0f;
    if (a > 360.0f)
        a -= 360.0f;
    return a;
}

// Straight directions take 60 degrees and diagonals 30. Angles between 120 and 240 reuse the
// blocks of the opposite side with mirrored set; around 90 the frame stays as it is.
void GetDirectionFrameOffset8(int& frame, bool& mirrored, float x1, float y1, float x2, float y2)
{
    const float a = GetAngleBetweenPoints(x1, y1, x2, y2);
    if (a >= 60 && a < 120)
        return;
    if (a >= 30 && a < 60) {
        frame += 9;
    } else if (a >= 330 || a < 30) {
        frame += 18;
    } else if (a >= 300 && a < 330) {
        frame += 27;
    } else if (a >= 240 && a < 300) {
        frame += 36;
    } else if (a >= 210 && a < 240) {
        frame += 27;
        mirrored = true;
    } else if (a >= 150 && a < 210) {
        frame += 18;
        mirrored = true;
    } else {
        frame += 9;
        mirrored = true;
    }
}

void GetDirectionFrameOffset16(bool& mirrored, int& frame, int framesPerDirection, float x1, float y1, float x2,
                               float y2)
{
    // Sectors of 22.5 degrees; the block straight right (k = 4) also takes 348.75 .. 360.
    struct Sector {
        float from;
        float to;
        int block;
        bool mirror;
    };
    static constexpr Sector kSectors[] = {
        {78.75f, 101.25f, 0, false},  {56.25f, 78.75f, 1, false},   {33.75f, 56.25f, 2, false},
        {11.25f, 33.75f, 3, false},   {0.0f, 11.25f, 4, false},     {348.75f, 360.1f, 4, false},
        {326.25f, 348.75f, 5, false}, {303.75f, 326.25f, 6, false}, {281.25f, 303.75f, 7, false},
        {258.75f, 281.25f, 8, false}, {236.25f, 258.75f, 7, true},  {213.75f, 236.25f, 6, true},
        {191.25f, 213.75f, 5, true},  {168.75f, 191.25f, 4, true},  {146.25f, 168.75f, 3, true},
        {123.75f, 146.25f, 2, true},  {101.25f, 123.75f, 1, true},
    };
    const float a = GetAngleBetweenPoints(x1, y1, x2, y2);
    // Ranges include their lower end only, hence 360.1 to catch an exact 360. An angle of 200 with
    // 19 frames per direction adds 5 * 19 = 95 and mirrors.
    for (const Sector& sector : kSectors) {
        if (a >= sector.from && a < sector.to) {
            frame += sector.block * framesPerDirection;
            if (sector.mirror)
                mirrored = true;
            return;
        }
    }
}

float GetMotionAngleSimple(float x, float y, float targetX, float targetY, const Board& board)
{
    return (360.0f - GetAngleBetweenPoints(x, y, targetX, targetY)) * board.degToRad;
}

float GetMotionAngle(float& x, float& y, float targetX, float targetY, const Board& board)
{
    const float t = GetMotionAngleSimple(x, y, targetX, targetY, board);
    if (t > 0) {
        // With cells of 20 the step is 30, so a target straight to the left moves x by -30.
        const float step = 1.5f * static_cast<float>(board.cellSize);
        x -= std::cos(t) * step;
        y += std::sin(t) * step;
    }
    return t;
}

} // namespace Sexy
