#include "toolkit/render/RecentStrokeCoverage.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace vorn {

namespace {

bool same(const AreaCoverageFill::Point& a, const AreaCoverageFill::Point& b) { return a.x == b.x && a.y == b.y; }

// The rows [top, bottom) that points first … last (inclusive) of `polygon` span, added to `rows`.
void spanRows(const std::vector<AreaCoverageFill::Point>& polygon, std::size_t first, std::size_t last, int& top, int& bottom)
{
    for (std::size_t i = first; i <= last && i < polygon.size(); ++i) {
        const double y = polygon[i].y;
        if (!std::isfinite(y)) {
            top = INT_MIN;
            bottom = INT_MAX;
            return;
        }
        top = std::min(top, static_cast<int>(std::floor(std::max(y, -1e9))));
        bottom = std::max(bottom, static_cast<int>(std::ceil(std::min(y, 1e9))));
    }
}

} // namespace

RecentStrokeCoverage::Kept* RecentStrokeCoverage::match(const std::vector<std::vector<Point>>& polygons)
{
    // A line growing from its start keeps its first outline points. Which kept stroke is asked for
    // only decides how much is copied: the rows are compared edge by edge all the same.
    if (polygons.empty() || polygons.front().size() < 2) return nullptr;
    const std::vector<Point>& outline = polygons.front();
    for (Kept& k : kept_)
        if (k.polygons.size() == polygons.size() && k.polygons.front().size() >= 2 && same(k.polygons.front()[0], outline[0]) &&
            same(k.polygons.front()[1], outline[1]))
            return &k;
    return nullptr;
}

void RecentStrokeCoverage::fill(const std::vector<std::vector<Point>>& polygons, Box box, std::vector<Run>& out)
{
    if (box.bottom <= box.top) return;
    fill_.reset(box);
    // Each polygon's edges as addPolygon adds them, those wholly above or below the rows asked for
    // passed over here rather than in the call (a moved end fills a band of a few rows of thousands of edges).
    const auto edge = [&](const Point& from, const Point& to) {
        if (std::max(from.y, to.y) <= box.top || std::min(from.y, to.y) >= box.bottom) return;
        fill_.addEdge(from, to);
    };
    for (const std::vector<Point>& polygon : polygons) {
        if (polygon.size() < 3) continue;
        for (std::size_t i = 0; i + 1 < polygon.size(); ++i) edge(polygon[i], polygon[i + 1]);
        edge(polygon.back(), polygon.front());
    }
    fill_.runs([&](int y, int x, int count, float coverage) { out.push_back({y, x, count, coverage}); });
    rowsFilled_ += box.bottom - box.top;
}

const std::vector<RecentStrokeCoverage::Run>& RecentStrokeCoverage::runs(const std::vector<std::vector<Point>>& polygons, Box box)
{
    rowsFilled_ = 0;
    made_.clear();
    Kept* kept = match(polygons);
    if (!kept) {
        fill(polygons, box, made_);
        if (kept_.size() < kKept) {
            kept_.emplace_back();
            kept = &kept_.back();
        } else {
            kept = &kept_[next_];
            next_ = (next_ + 1) % kKept;
        }
    } else {
        // The rows any edge not shared crosses: an outline's edges run from each point to the next and
        // from its last back to its first, so past the points both share at the start and at the end
        // the edges between differ, in the old outline and the new.
        int top = INT_MAX, bottom = INT_MIN;
        for (std::size_t k = 0; k < polygons.size(); ++k) {
            const std::vector<Point>& a = kept->polygons[k];
            const std::vector<Point>& b = polygons[k];
            const std::size_t n = std::min(a.size(), b.size());
            std::size_t prefix = 0;
            while (prefix < n && same(a[prefix], b[prefix])) ++prefix;
            if (prefix == a.size() && prefix == b.size()) continue;
            std::size_t suffix = 0;
            while (suffix < n - prefix && same(a[a.size() - 1 - suffix], b[b.size() - 1 - suffix])) ++suffix;
            if (prefix == 0 || suffix == 0 || a.size() < 3 || b.size() < 3) {
                // The edge from the last point back to the first changed too, or one of them is too
                // short to have edges at all: the whole outline.
                spanRows(a, 0, a.size(), top, bottom);
                spanRows(b, 0, b.size(), top, bottom);
            } else {
                spanRows(a, prefix - 1, a.size() - suffix, top, bottom);
                spanRows(b, prefix - 1, b.size() - suffix, top, bottom);
            }
        }
        // Rows the old box did not hold were not filled before.
        const auto widen = [&](int from, int to) {
            if (from >= to) return;
            top = std::min(top, from);
            bottom = std::max(bottom, to);
        };
        widen(box.top, std::min(kept->box.top, box.bottom));
        widen(std::max(kept->box.bottom, box.top), box.bottom);
        // Every point lies in both boxes, so no cell gathered at either's left or fell off its right,
        // and a row's runs end where its cells do: only a row whose sum stayed above a crumb past its
        // last cell ran on to the box's right side, and a wider box would run it further.
        if (box.right != kept->box.right &&
            std::any_of(kept->runs.begin(), kept->runs.end(), [&](const Run& run) { return run.x + run.count == kept->box.right; }))
            top = box.top, bottom = box.bottom;
        top = std::max(top, box.top);
        bottom = std::min(bottom, box.bottom);
        // The kept runs are in row order.
        const auto copy = [&](int from, int to) {
            const auto byRow = [](const Run& run, int y) { return run.y < y; };
            const auto first = std::lower_bound(kept->runs.begin(), kept->runs.end(), from, byRow);
            const auto last = std::lower_bound(first, kept->runs.end(), to, byRow);
            made_.insert(made_.end(), first, last);
        };
        if (top >= bottom) {
            copy(box.top, box.bottom);
        } else {
            copy(box.top, top);
            fill(polygons, {box.left, top, box.right, bottom}, made_);
            copy(bottom, box.bottom);
        }
    }
    kept->polygons.resize(polygons.size());
    for (std::size_t k = 0; k < polygons.size(); ++k) kept->polygons[k].assign(polygons[k].begin(), polygons[k].end());
    kept->box = box;
    std::swap(kept->runs, made_);
    return kept->runs;
}

} // namespace vorn
