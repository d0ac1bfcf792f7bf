#pragma once

namespace Sexy {

// An affine map of screen points (y pointing down):
//   x' = m00 x + m01 y + m02,  y' = m10 x + m11 y + m12.
// Each operation applies after those before it (M := Op * M).
class Transform2D {
public:
    Transform2D() = default;

    void LoadIdentity() { *this = Transform2D(); }
    // Positive radians turn counter-clockwise on screen.
    void Rotate(double radians);
    void Scale(double sx, double sy);
    void Translate(double tx, double ty);

    // This map applied after `before`.
    Transform2D operator*(const Transform2D& before) const;
    // False when the map is singular (then `out` is left alone).
    bool Inverted(Transform2D& out) const;

    double MapX(double x, double y) const { return m00 * x + m01 * y + m02; }
    double MapY(double x, double y) const { return m10 * x + m11 * y + m12; }

    double m00 = 1, m01 = 0, m02 = 0;
    double m10 = 0, m11 = 1, m12 = 0;
};

} // namespace Sexy
