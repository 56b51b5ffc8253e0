#include "NeighbourhoodBound.h"

#include <QRgb>

#include <algorithm>
#include <cstring>

namespace vorn::test {

// A pixel equal to `near`'s at its place lies inside its neighbourhood's range, so rows and pixels the
// two drawings share (most of them) are passed over.
NeighbourhoodBound outsideNeighbourhood(const QImage& exact, const QImage& near, int slack)
{
    NeighbourhoodBound bound;
    const std::size_t rowBytes = static_cast<std::size_t>(exact.width()) * sizeof(QRgb);
    for (int y = 1; y + 1 < exact.height(); ++y) {
        const uchar* const rows[3] = {near.constScanLine(y - 1), near.constScanLine(y), near.constScanLine(y + 1)};
        const uchar* const row = exact.constScanLine(y);
        if (std::memcmp(row, rows[1], rowBytes) == 0) continue;
        const auto* pixels = reinterpret_cast<const QRgb*>(row);
        const auto* nearPixels = reinterpret_cast<const QRgb*>(rows[1]);
        for (int x = 1; x + 1 < exact.width(); ++x) {
            if (pixels[x] == nearPixels[x]) continue;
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
    }
    return bound;
}

} // namespace vorn::test
