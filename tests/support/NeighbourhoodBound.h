#pragma once
// How far one drawing strays from another drawn up to about a pixel apart (a snapped shrink or lift,
// a kept picture at a nearby scale): each channel of `exact` is checked against the range of that
// channel over `near`'s 3×3 pixels around it, as resampling by less than a pixel only blends those.
#include <QImage>

namespace vorn::test {

struct NeighbourhoodBound {
    int outside = 0; // channels more than the slack outside their neighbourhood's range
    int worst = 0;   // the farthest any channel lies outside that range, in levels
};

// Both images the same size, 32-bit, and `slack` at least zero; their one-pixel border is not checked.
NeighbourhoodBound outsideNeighbourhood(const QImage& exact, const QImage& near, int slack);

} // namespace vorn::test
