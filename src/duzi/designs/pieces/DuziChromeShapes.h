#pragma once
// The chrome design's bezel: a four-lobed rounded diamond around an almost circular opening, as two
// radius ratios of the compass angle (degrees from straight up, clockwise), and the paths drawn from
// them. Paths are asked for in a rectangle: the reference radius is half its smaller side, the centre
// its middle. Also the superellipse "star" that stands in for a circle on hubs.

#include "duzi/panel/DuziChromeHubOutline.h"
#include "toolkit/layer/Box.h"
#include "toolkit/layer/Path.h"

namespace vorn {

// The opening's radius over the outline's largest radius, sampled like chromeOutlineRadii.
extern const DuziAngularTable chromeOpeningRadii;

// The two ratios from their series (the tables hold them to five decimals).
double chromeOutlineRatio(double degrees);
double chromeOpeningRatio(double degrees);

// Polygons of 180 sides read from the tables. A rectangle of zero size gives a closed path whose points
// all sit at its centre; a non-finite or negative one gives an empty path.
Path duziChromeOutlinePath(Box rect);
Path duziChromeOpeningPath(Box rect);
// The outline with the opening as a second sub-path, to be filled even-odd (the path says so).
Path duziChromeBandPath(Box rect);

// The superellipse |x|^p + |y|^p = R^p inscribed in a rectangle, `samples` segments, clockwise on
// screen from the right-hand tip. p below 1 is a four-pointed star, 2 a circle, more a rounded square.
struct DuziStarShape {
    double exponent = 2;
    int samples = 180;

    // Empty for no samples, a non-finite or non-positive exponent, or a bad rectangle.
    Path path(Box rect) const;
};

// The shading of the bezel at an angle (radians, from straight up, clockwise) and a fraction across
// the band from the opening outwards: streaks of reflected light, 0 … 1.
double chromeReflection(double radians, double fraction);

} // namespace vorn
