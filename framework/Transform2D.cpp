/*
 * Composes and inverts affine maps; Rotate and Scale multiply from the left, so they also turn and
 * scale the offset already built up, while Translate merely adds to it.
 */
#include "framework/Transform2D.h"

#include <cmath>

namespace Sexy {

Transform2D Transform2D::operator*(const Transform2D& b) const
{
    Transform2D r;
    r.m00 = m00 * b.m00 + m01 * b.m10;
    r.m01 = m00 * b.m01 + m01 * b.m11;
    r.m02 = m00 * b.m02 + m01 * b.m12 + m02;
    r.m10 = m10 * b.m00 + m11 * b.m10;
    r.m11 = m10 * b.m01 + m11 * b.m11;
    r.m12 = m10 * b.m02 + m11 * b.m12 + m12;
    return r;
}

void Transform2D::Rotate(double radians)
{
    Transform2D op;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // A quarter turn takes (1, 0) to (0, -1), which is up on screen.
    op.m00 = c;
    op.m01 = s;
    op.m10 = -s;
    op.m11 = c;
    *this = op * *this;
}

void Transform2D::Scale(double sx, double sy)
{
    Transform2D op;
    op.m00 = sx;
    op.m11 = sy;
    *this = op * *this;
}

void Transform2D::Translate(double tx, double ty)
{
    m02 += tx;
    m12 += ty;
}

bool Transform2D::Inverted(Transform2D& out) const
{
    const double det = m00 * m11 - m01 * m10;
    if (det == 0 || !std::isfinite(det))
        return false;
    Transform2D r;
    r.m00 = m11 / det;
    r.m01 = -m01 / det;
    r.m10 = -m10 / det;
    r.m11 = m00 / det;
    // The inverse offset is the old one passed through the inverted linear part and negated: x' =
    // 2x + 6 gives m00 = 0.5 and m02 = -3.
    r.m02 = -(r.m00 * m02 + r.m01 * m12);
    r.m12 = -(r.m10 * m02 + r.m11 * m12);
    out = r;
    return true;
}

} // namespace Sexy
