/*
 * Checks the angle and sprite-frame helpers of the board geometry against tables of known answers.
 * The angle table fixes the convention: the first point as seen from the second, in degrees from 0
 * up to 360. PointAt turns an angle of that convention back into a point, which the two direction
 * tests feed to the frame helpers with the origin as second point.
 */
#include "battlefield/BoardGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Sexy;

TEST(BoardGeometry, AnglesBetweenPoints)
{
    const struct {
        float x1, y1, x2, y2, degrees;
    } cases[] = {
        {0, 10, 0, 0, 90},  {10, 0, 0, 0, 0},     {0, 0, 10, 0, 180},   {0, 0, 0, 10, 270},
        {10, 10, 0, 0, 45}, {10, -10, 0, 0, 315}, {-10, 10, 0, 0, 135}, {-10, -10, 0, 0, 225},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(GetAngleBetweenPoints(c.x1, c.y1, c.x2, c.y2), c.degrees, 1e-3f)
            << "(" << c.x1 << ", " << c.y1 << ") from (" << c.x2 << ", " << c.y2 << ")";
}

// A point at `degrees` seen from the origin, by the angle's own convention.
static void PointAt(float degrees, float& x, float& y)
{
    const float radians = degrees * 3.14159265f / 180.0f;
    x = 100.0f * std::cos(radians);
    y = 100.0f * std::sin(radians);
}

TEST(BoardGeometry, EightDirectionBlocks)
{
    const struct {
        // 90 degrees owns the sector from 60 to 120, so 60.01 and 119.9 add nothing while 59.9 and
        // 120.01 add one block of nine frames, the latter mirrored.
        float degrees;
        int added;
        bool mirrored;
    } cases[] = {
        {90, 0, false},   {60.01f, 0, false}, {59.9f, 9, false},  {45, 9, false},  {10, 18, false},
        {350, 18, false}, {315, 27, false},   {270, 36, false},   {225, 27, true}, {180, 18, true},
        {135, 9, true},   {120.01f, 9, true}, {119.9f, 0, false},
    };
    for (const auto& c : cases) {
        float x = 0, y = 0;
        PointAt(c.degrees, x, y);
        // Starting at 3 instead of 0 shows that the offset is added to the frame: 45 degrees must
        // give 3 + 9 = 12.
        int frame = 3;
        bool mirrored = false;
        GetDirectionFrameOffset8(frame, mirrored, x, y, 0, 0);
        EXPECT_EQ(frame, 3 + c.added) << c.degrees;
        EXPECT_EQ(mirrored, c.mirrored) << c.degrees;
    }
}

TEST(BoardGeometry, SixteenDirectionBlocks)
{
    const struct {
        float degrees;
        int block;
        bool mirrored;
    } cases[] = {
        {90, 0, false},  {70, 1, false},  {45, 2, false},  {20, 3, false}, {0, 4, false},  {340, 5, false},
        {315, 6, false}, {290, 7, false}, {270, 8, false}, {250, 7, true}, {225, 6, true}, {200, 5, true},
        {180, 4, true},  {160, 3, true},  {135, 2, true},  {110, 1, true},
    };
    for (const auto& c : cases) {
        float x = 0, y = 0;
        PointAt(c.degrees, x, y);
        int frame = 0;
        bool mirrored = false;
        // Here the flag comes before the frame, and 5 is the block length: 250 degrees gives block
        // 7 mirrored, frame 35.
        GetDirectionFrameOffset16(mirrored, frame, 5, x, y, 0, 0);
        EXPECT_EQ(frame, c.block * 5) << c.degrees;
        EXPECT_EQ(mirrored, c.mirrored) << c.degrees;
    }
}
