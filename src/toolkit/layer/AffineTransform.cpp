/*
 * Builds and combines affine transforms. Scaling and rotating about an anchor are composed from
 * the plain forms through then(), whose order matters.
 */
#include "toolkit/layer/AffineTransform.h"

#include <cmath>

namespace vorn {

AffineTransform AffineTransform::rotation(double radians)
{
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    return {cosine, sine, -sine, cosine, 0, 0};
}

AffineTransform AffineTransform::scalingAbout(Vec2 anchor, double s)
{
    // The anchor moves to the origin and back, so it stays fixed: with anchor x 10 and s 2, tx is
    // -20 + 10 = -10, and 10 maps to 10.
    return translation(-anchor.x, -anchor.y).then(scaling(s)).then(translation(anchor.x, anchor.y));
}

AffineTransform AffineTransform::rotationAbout(Vec2 anchor, double radians)
{
    return translation(-anchor.x, -anchor.y).then(rotation(radians)).then(translation(anchor.x, anchor.y));
}

AffineTransform AffineTransform::then(const AffineTransform& n) const
{
    return {a * n.a + b * n.c,         a * n.b + b * n.d,         c * n.a + d * n.c,
            c * n.b + d * n.d,         tx * n.a + ty * n.c + n.tx, tx * n.b + ty * n.d + n.ty};
}

double AffineTransform::scaleFactor() const
{
    // The absolute value lets mirrored transforms, whose determinant is negative, pass the root.
    return std::sqrt(std::abs(a * d - b * c));
}

} // namespace vorn
