#pragma once

namespace Sexy {

class Board;

// Degrees in 0..360 from (x2, y2) to (x1, y1), growing from +x towards +y (down the screen).
float GetAngleBetweenPoints(float x1, float y1, float x2, float y2);

// Adds the block of an 8-direction strip (blocks of 9 frames) facing from point 1 to point 2;
// the caller resets frame and mirrored first.
void GetDirectionFrameOffset8(int& frame, bool& mirrored, float x1, float y1, float x2, float y2);

// The same for 16 directions of framesPerDirection frames each.
void GetDirectionFrameOffset16(bool& mirrored, int& frame, int framesPerDirection, float x1, float y1, float x2,
                               float y2);

// The screen angle in radians of a motion from (x, y) towards its target.
float GetMotionAngleSimple(float x, float y, float targetX, float targetY, const Board& board);

// The same angle; when it is above 0 the start point also moves 1.5 cells towards the target,
// so that a shot leaves its tower beside it.
float GetMotionAngle(float& x, float& y, float targetX, float targetY, const Board& board);

} // namespace Sexy
