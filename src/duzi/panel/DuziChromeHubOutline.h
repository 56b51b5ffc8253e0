#pragma once
// The chrome design's hub is a rounded square, not a circle. This gives its radius, as a factor of
// the hub radius, at a compass angle (degrees, 0 straight up, clockwise): 1 on the axes, 0.79912 on
// the diagonals, sampled every 5 degrees and linear in between. Drawing and the hub hit test both
// read it so that what looks like the hub is what takes the hub's clicks.

namespace vorn {

double duziChromeHubOutlineFactor(double degrees);

} // namespace vorn
