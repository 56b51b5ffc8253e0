#include "toolkit/render/AreaCoverageFill.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace vorn {

namespace {

// std::floor and std::ceil are library calls on a build without SSE4.1, made for each row an edge
// crosses. Through a 64-bit integer they are a few instructions; values too large for one (or not
// finite) go to the library. (A negative zero comes back positive, which no sum here tells apart.)
double floorOf(double v)
{
    if (!(std::abs(v) < 4.0e15))
        return std::floor(v);
    const double t = static_cast<double>(static_cast<std::int64_t>(v));
    return t > v ? t - 1 : t;
}

double ceilOf(double v)
{
    if (!(std::abs(v) < 4.0e15))
        return std::ceil(v);
    const double t = static_cast<double>(static_cast<std::int64_t>(v));
    return t < v ? t + 1 : t;
}

} // namespace

void AreaCoverageFill::reset(Box box)
{
    box_ = box;
    const int height = std::max(box.bottom - box.top, 0);
    for (std::vector<Cell>& cells : rows_)
        cells.clear();
    // Rows keep their storage from shape to shape (a frame fills dozens of strokes): the list only grows.
    height_ = height;
    if (static_cast<int>(rows_.size()) < height)
        rows_.resize(static_cast<std::size_t>(height));
}

void AreaCoverageFill::addPolygon(const std::vector<Point>& points)
{
    if (points.size() < 3)
        return;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        addEdge(points[i], points[i + 1]);
    addEdge(points.back(), points.front());
}

namespace {

// Adds cells to one row. Inlined into the edge walk: a thin outline adds several cells an edge a row,
// and a call was a good part of each. The box's sides are its own copies: a cell written could be the
// fill's own box as far as the compiler knows, which read them again after every cell.
class RowCells {
public:
    RowCells(std::vector<AreaCoverageFill::Cell>& cells, int left, int right) : cells_(cells), left_(left), right_(right) {}

    [[gnu::always_inline]] void add(int x, float delta)
    {
        // Cells right of the box only bring the sum back past pixels not asked for; cells left of it
        // count for every pixel of the row, so they gather at its first pixel.
        if (x >= right_)
            return;
        x = std::max(x, left_);
        if (!cells_.empty() && cells_.back().x == x)
            cells_.back().delta += delta;
        else
            cells_.push_back({x, delta});
    }

private:
    std::vector<AreaCoverageFill::Cell>& cells_;
    const int left_, right_;
};

} // namespace

void AreaCoverageFill::addEdge(Point from, Point to)
{
    if (!(std::isfinite(from.x) && std::isfinite(from.y) && std::isfinite(to.x) && std::isfinite(to.y)))
        return;
    if (from.y == to.y)
        return; // a level edge bounds no area of a row
    // Walked downwards; an upward edge counts negatively.
    const float direction = from.y < to.y ? 1.0f : -1.0f;
    const Point p0 = from.y < to.y ? from : to;
    const Point p1 = from.y < to.y ? to : from;
    if (p1.y <= box_.top || p0.y >= box_.bottom)
        return;
    const double dxdy = (p1.x - p0.x) / (p1.y - p0.y);
    const int firstRow = std::max(static_cast<int>(floorOf(p0.y)), box_.top);
    const int endRow = std::min(static_cast<int>(ceilOf(p1.y)), box_.bottom);
    double x = p0.x + (std::max(double(firstRow), p0.y) - p0.y) * dxdy;
    const int boxLeft = box_.left, boxRight = box_.right, boxTop = box_.top;
    for (int y = firstRow; y < endRow; ++y) {
        RowCells row(rows_[static_cast<std::size_t>(y - boxTop)], boxLeft, boxRight);
        const double dy = std::min(double(y + 1), p1.y) - std::max(double(y), p0.y);
        const double xNext = x + dxdy * dy;
        const double d = dy * direction;
        const double x0 = std::min(x, xNext);
        const double x1 = std::max(x, xNext);
        const double x0Floor = floorOf(x0);
        const int x0i = static_cast<int>(x0Floor);
        const double x1Ceil = ceilOf(x1);
        const int x1i = static_cast<int>(x1Ceil);
        if (x1i <= x0i + 1) {
            // Within one pixel: the area right of the edge's middle goes to the next cell.
            const double middle = 0.5 * (x + xNext) - x0Floor;
            row.add(x0i, static_cast<float>(d - d * middle));
            row.add(x0i + 1, static_cast<float>(d * middle));
        } else {
            // Across pixels: a triangle at each end, equal slices between.
            const double s = 1 / (x1 - x0);
            const double x0f = x0 - x0Floor;
            const double a0 = 0.5 * s * (1 - x0f) * (1 - x0f);
            const double x1f = x1 - x1Ceil + 1;
            const double aEnd = 0.5 * s * x1f * x1f;
            row.add(x0i, static_cast<float>(d * a0));
            if (x1i == x0i + 2) {
                row.add(x0i + 1, static_cast<float>(d * (1 - a0 - aEnd)));
            } else {
                const double a1 = s * (1.5 - x0f);
                row.add(x0i + 1, static_cast<float>(d * (a1 - a0)));
                for (int xi = x0i + 2; xi < x1i - 1; ++xi)
                    row.add(xi, static_cast<float>(d * s));
                const double a2 = a1 + (x1i - x0i - 3) * s;
                row.add(x1i - 1, static_cast<float>(d * (1 - a2 - aEnd)));
            }
            row.add(x1i, static_cast<float>(d * aEnd));
        }
        x = xNext;
    }
}

void AreaCoverageFill::sortCells(std::vector<Cell>& cells)
{
    // Long rows (level edges leave cells in runs walked either way) by a general sort. Cells at one x
    // sum in the order the sort leaves them, which decides a sum's last bit: a row's order is the same
    // whichever way it is sorted as long as each way keeps it.
    const std::size_t n = cells.size();
    if (n > 16) {
        std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.x < b.x; });
        return;
    }
    if (n < 2)
        return;
    // Short rows, in the order a stable sort gives (cells at one x as they came). A thin stroke's row
    // holds a few stretches of cells, each walked left or right by one edge: each stretch is put in
    // order on its own (one walked leftwards has no two cells at one x, so turning it round keeps the
    // order) and the stretches are merged, earlier ones first where x is the same. Sorting them by
    // insertion moved most cells past all the cells of the stretch walked the other way.
    std::array<Cell, 16> merged;
    std::size_t sorted = 0; // cells[0, sorted) are in order
    while (sorted < n) {
        std::size_t end = sorted + 1;
        if (end < n && cells[end].x < cells[end - 1].x) {
            while (end < n && cells[end].x < cells[end - 1].x)
                ++end;
            std::reverse(cells.begin() + static_cast<std::ptrdiff_t>(sorted), cells.begin() + static_cast<std::ptrdiff_t>(end));
        } else {
            while (end < n && cells[end].x >= cells[end - 1].x)
                ++end;
        }
        if (sorted > 0 && cells[sorted].x < cells[sorted - 1].x) {
            const auto first = cells.begin(), middle = cells.begin() + static_cast<std::ptrdiff_t>(sorted),
                       last = cells.begin() + static_cast<std::ptrdiff_t>(end);
            std::merge(first, middle, middle, last, merged.begin(), [](const Cell& a, const Cell& b) { return a.x < b.x; });
            std::copy(merged.begin(), merged.begin() + static_cast<std::ptrdiff_t>(end), first);
        }
        sorted = end;
    }
}

} // namespace vorn
