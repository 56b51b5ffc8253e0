#include "NeighbourhoodBound.h"

#include <algorithm>

namespace vorn::test {

NeighbourhoodBound outsideNeighbourhood(const QImage& exact, const QImage& near, int slack)
{
    NeighbourhoodBound bound;
    for (int y = 1; y + 1 < exact.height(); ++y) {
        const uchar* const rows[3] = {near.constScanLine(y - 1), near.constScanLine(y), near.constScanLine(y + 1)};
        const uchar* const row = exact.constScanLine(y);
        for (int x = 1; x + 1 < exact.width(); ++x)
            for (int k = 0; k < 4; ++k) {
                int low = 255, high = 0;
                for (const uchar* around : rows)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int v = around[4 * (x + dx) + k];
                        low = std::min(low, v);
                        high = std::max(high, v);
                    }
                const int v = row[4 * x + k];
                if (v < low - slack || v > high + slack) ++bound.outside;
                bound.worst = std::max({bound.worst, low - v, v - high});
            }
    }
    return bound;
}

} // namespace vorn::test
