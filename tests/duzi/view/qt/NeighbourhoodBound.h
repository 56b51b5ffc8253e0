#pragma once
// How far one drawing strays from another drawn up to about a pixel apart (a snapped shrink or lift,
// a kept picture at a nearby scale): each channel of `exact` is checked against the range of that
// channel over `near`'s 3×3 pixels around it, as resampling by less than a pixel only blends those.
#include <QImage>

#include <algorithm>

namespace vorn::test {

struct NeighbourhoodBound {
    int outside = 0; // channels more than the slack outside their neighbourhood's range
    int worst = 0;   // the farthest any channel lies outside that range, in levels
};

// Both images the same size, 32-bit; their one-pixel border is not checked.
inline NeighbourhoodBound outsideNeighbourhood(const QImage& exact, const QImage& near, int slack)
{
    NeighbourhoodBound bound;
    for (int y = 1; y + 1 < exact.height(); ++y)
        for (int x = 1; x + 1 < exact.width(); ++x)
            for (int k = 0; k < 4; ++k) {
                int low = 255, high = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int v = near.constScanLine(y + dy)[4 * (x + dx) + k];
                        low = std::min(low, v);
                        high = std::max(high, v);
                    }
                const int v = exact.constScanLine(y)[4 * x + k];
                if (v < low - slack || v > high + slack) ++bound.outside;
                bound.worst = std::max({bound.worst, low - v, v - high});
            }
    return bound;
}

} // namespace vorn::test
