#pragma once
// Numbers from the configuration reach the geometry and motion unchecked (the model stores values and
// clamps none). Holding them to their range here, with NaN replaced by the standard value, keeps a
// damaged document from turning radii, durations or the panel's size into NaN.

#include <algorithm>
#include <cmath>

namespace vorn {

inline double clampFinite(double value, double low, double high, double fallback)
{
    if (std::isnan(value)) return fallback;
    return std::clamp(value, low, high);
}

} // namespace vorn
