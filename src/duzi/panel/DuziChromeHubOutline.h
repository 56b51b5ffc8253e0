#pragma once
// The chrome design's hub is a rounded square, not a circle. This gives its radius, as a factor of
// the hub radius, at a compass angle (degrees, 0 straight up, clockwise): 1 on the axes, 0.79912 on
// the diagonals, sampled every 5 degrees and linear in between. Drawing and the hub hit test both
// read it so that what looks like the hub is what takes the hub's clicks.

#include <array>
#include <span>

namespace vorn {

// A full turn sampled every 5 degrees (sample k at k·5°), five decimals.
using DuziAngularTable = std::array<double, 72>;

// The outline's radius over its largest radius.
extern const DuziAngularTable chromeOutlineRadii;

// The value of a 72-sample angular table at a compass angle in degrees: taken modulo 360 (negative
// angles plus 360), linear between the two neighbouring samples, wrapping from the last to the first
// (357.5° is the mean of samples 71 and 0). A non-finite angle reads sample 0.
double angularTableValue(const DuziAngularTable& table, double degrees);

double duziChromeHubOutlineFactor(double degrees);

} // namespace vorn
