#pragma once
// A polygon filler for antialiased shapes: each pixel gets the exact share of its area the polygon
// covers (nonzero winding), as Qt's own rasteriser gives it, but walked into a caller's box of pixels
// and handed out as runs of one coverage. Plain C++: the caller paints the runs.
//
// Every edge adds, to each pixel row it crosses, signed area at the few cells it passes through; a
// row's coverage at a pixel is the sum of the cells up to it. Rows are kept as short lists of cells,
// not as whole rows of pixels, so a thin outline in a large box costs its length, not the box.

#include <cstdint>
#include <vector>

namespace vorn {

class AreaCoverageFill {
public:
    struct Point {
        double x = 0;
        double y = 0;
    };
    // Pixels [left, right) x [top, bottom).
    struct Box {
        int left = 0, top = 0, right = 0, bottom = 0;
    };

    // Forget every edge and fill within `box` from now on.
    void reset(Box box);
    // A closed polygon's edges (the last point joins the first).
    void addPolygon(const std::vector<Point>& points);
    void addEdge(Point from, Point to);

    // Calls run(y, x, count, coverage) for each run of `count` pixels of one coverage (0 < coverage ≤ 1),
    // row by row from the top, left to right within a row.
    template <class Run>
    void runs(Run&& run)
    {
        // The box's sides as copies: the callback's writes could be the box as far as the compiler knows.
        const int top = box_.top, right = box_.right;
        for (int row = 0; row < height_; ++row) {
            std::vector<Cell>& cells = rows_[static_cast<std::size_t>(row)];
            if (cells.empty())
                continue;
            sortCells(cells);
            // The row's cells through plain pointers: the callback's writes could be the list as far as
            // the compiler knows, which read its start and end again after every run.
            const Cell* cell = cells.data();
            const Cell* const end = cell + cells.size();
            float sum = 0;
            while (cell != end) {
                const int x = cell->x;
                while (cell != end && cell->x == x)
                    sum += (cell++)->delta;
                const int next = cell != end ? cell->x : right;
                float coverage = sum < 0 ? -sum : sum;
                if (coverage > 1)
                    coverage = 1;
                // Below a 512th no 8-bit pixel changes; float sums leave such crumbs inside shapes.
                if (coverage > 1.0f / 512 && next > x)
                    run(top + row, x, next - x, coverage);
            }
            cells.clear();
        }
    }

    // A row's cell: signed area added at pixel x.
    struct Cell {
        int x;
        float delta;
    };
    // Puts a row's cells in order of x. Cells at one x keep the order they came in on a row of up to
    // sixteen (as a stable sort keeps them); a longer row is sorted by std::sort. The order of cells at
    // one x decides the last bit of a row's sums, so it is fixed for any given list.
    static void sortCells(std::vector<Cell>& cells);

private:
    Box box_{};
    int height_ = 0;
    std::vector<std::vector<Cell>> rows_;
};

} // namespace vorn
