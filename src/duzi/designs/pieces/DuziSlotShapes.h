#pragma once
// The outline of one seat (a DuziSlotShape) in a rectangle whose middle is the ring's centre, and the
// rounded ring sector most designs draw. Angles are radians from the +x axis, clockwise on screen.
// Degenerate seats give an empty path, which draws nothing; so does any non-finite number or negative
// radius (never points made of NaN).

#include "duzi/view/DuziDesignPieces.h"

namespace vorn {

// An annular sector with rounded corners: corners of at least 0.5 and at most half the band less 0.5;
// empty when the band is 1 or less or the sweep is too narrow for the corners.
Path duziWedgePath(Box rect, double startAngle, double endAngle, double innerRadius, double outerRadius,
                   double cornerRadius);

Path duziSlotShapePath(const DuziSlotShape& shape, Box rect);

// The radius of the inner edge of a centre-following sector at an angle: the chrome outline about the
// centre radius (the inner radius when that is 0 or less), `hairline` further out.
double duziFollowedInnerRadius(const DuziSlotShape& shape, double angle);

} // namespace vorn
