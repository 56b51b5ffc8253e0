/*
 * Clamps progress and interpolates linearly from `start` to `end`; non-finite progress leaves only
 * the starting dot.
 */
#include "duzi/panel/DuziTetherReveal.h"

#include <algorithm>
#include <cmath>

namespace vorn {

DuziTetherReveal::TetherClip::Segment DuziTetherReveal::TetherClip::segment() const
{
    const double p = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    return {start, start + (end - start) * p};
}

} // namespace vorn
