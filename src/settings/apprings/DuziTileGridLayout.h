#pragma once
// Where the tiles of an app grid go: six flexible columns of equal width with 8 between columns and
// rows, every tile the same height. The grid is lazy: only the tiles whose rows cross the visible
// part (with some room around it) are made, so a grid of every installed app costs what is on screen.
// All lengths are in content units.

#include <cstddef>

namespace vorn {

struct DuziTileRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const DuziTileRect&, const DuziTileRect&) = default;
};

// The tiles [first, last) of a grid.
struct DuziTileRange {
    std::size_t first = 0;
    std::size_t last = 0;
    bool empty() const { return first >= last; }
    bool contains(std::size_t index) const { return index >= first && index < last; }
    friend bool operator==(const DuziTileRange&, const DuziTileRange&) = default;
};

struct DuziTileGridLayout {
    static constexpr int columns = 6;
    static constexpr double spacing = 8;
    static constexpr double minimumColumnWidth = 10;

    std::size_t count = 0;
    double width = 0;      // the grid's width
    double tileHeight = 0; // every tile's height

    std::size_t rows() const { return (count + columns - 1) / columns; }
    double columnWidth() const;
    double height() const;
    DuziTileRect rectOf(std::size_t index) const;
    // The tiles whose rows meet the band [top, bottom) of the grid; empty when the band misses it.
    DuziTileRange visible(double top, double bottom) const;
};

} // namespace vorn
