/*
 * Computes tile positions and the range of tiles a scrolled band needs, from the count, width and
 * tile height alone.
 */
#include "settings/apprings/DuziTileGridLayout.h"

#include <algorithm>
#include <cmath>

namespace vorn {

double DuziTileGridLayout::columnWidth() const
{
    // A width of 640 gives (640 - 40) / 6 = 100; a width of 40 would give 0 and is raised to 10.
    return std::max(minimumColumnWidth, (width - spacing * (columns - 1)) / columns);
}

double DuziTileGridLayout::height() const
{
    const std::size_t n = rows();
    // Zero rows are handled apart because n - 1 would wrap around in the unsigned type.
    return n == 0 ? 0 : n * tileHeight + (n - 1) * spacing;
}

DuziTileRect DuziTileGridLayout::rectOf(std::size_t index) const
{
    const double column = columnWidth();
    const auto row = static_cast<double>(index / columns);
    const auto col = static_cast<double>(index % columns);
    return {col * (column + spacing), row * (tileHeight + spacing), column, tileHeight};
}

DuziTileRange DuziTileGridLayout::visible(double top, double bottom) const
{
    const double pitch = tileHeight + spacing;
    if (count == 0 || pitch <= 0 || !(bottom > top) || bottom <= 0 || top >= height()) return {};
    // A row starting at r·pitch is seen when it starts before the bottom and ends after the top.
    const double firstRow = std::max(0.0, std::floor((top + spacing) / pitch));
    // With tiles 92 high the pitch is 100, so a band from 95 to 210 gives rows 1 up to 3, tiles 6
    // to 17 when there are 20.
    const double lastRow = std::min(static_cast<double>(rows()), std::ceil(bottom / pitch));
    // A band lying wholly in the gap between two rows ends up here.
    if (lastRow <= firstRow) return {};
    const auto first = static_cast<std::size_t>(firstRow) * columns;
    const auto last = std::min(count, static_cast<std::size_t>(lastRow) * columns);
    return {first, last};
}

} // namespace vorn
