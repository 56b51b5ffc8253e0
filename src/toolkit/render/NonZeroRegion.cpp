#include "toolkit/render/NonZeroRegion.h"

#include <algorithm>
#include <vector>

namespace vorn {

QRegion nonZeroRegion(const RasterCompositor::Rows& rows, const QRect& placed, int band)
{
    if (placed.isEmpty())
        return {};
    const auto height = static_cast<std::size_t>(placed.height());
    if (rows.first.size() != height || rows.last.size() != height)
        return QRegion(placed);
    const auto step = static_cast<std::size_t>(std::max(band, 1));
    std::vector<QRect> rects;
    for (std::size_t top = 0; top < height; top += step) {
        const std::size_t bottom = std::min(height, top + step);
        int first = placed.width(), last = -1;
        std::size_t from = bottom, to = top; // the band's first and last rows that are not clear
        for (std::size_t y = top; y < bottom; ++y) {
            if (rows.first[y] > rows.last[y])
                continue;
            first = std::min(first, rows.first[y]);
            last = std::max(last, rows.last[y]);
            from = std::min(from, y);
            to = y;
        }
        first = std::max(first, 0);
        last = std::min(last, placed.width() - 1);
        if (first > last)
            continue;
        const QRect r(placed.left() + first, placed.top() + static_cast<int>(from), last - first + 1,
                      static_cast<int>(to - from) + 1);
        // A band as wide as the one right above it joins it: a region of fewer rectangles.
        if (!rects.empty() && rects.back().left() == r.left() && rects.back().right() == r.right() &&
            rects.back().bottom() + 1 == r.top())
            rects.back().setBottom(r.bottom());
        else
            rects.push_back(r);
    }
    // Bands in order, one rectangle each and apart: the order setRects takes as it is.
    QRegion region;
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

} // namespace vorn
