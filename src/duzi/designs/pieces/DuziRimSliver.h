#pragma once
// A thin crescent of light inside the rim of a seat (or of the hub's circle) at the rim point nearest
// to the pointer, sliding along the rim as the pointer moves. The rim is a closed polyline of offsets
// from the canvas centre; the sliver is 88·scale long along it, tapered at both ends, drawn with a
// soft glow under it and clipped to the outline, so it never spills outside what it lights.

#include "duzi/view/DuziDesignPieces.h"

#include <optional>
#include <vector>

namespace vorn {

class DuziRimPolyline {
public:
    explicit DuziRimPolyline(std::vector<Vec2> points);

    const std::vector<Vec2>& points() const { return points_; }
    // Cumulative arc lengths: lengths()[k] is the length up to point k; the last entry is the perimeter.
    const std::vector<double>& lengths() const { return lengths_; }
    double perimeter() const { return lengths_.empty() ? 0 : lengths_.back(); }
    // The point at arc position u, taken modulo the perimeter.
    Vec2 at(double u) const;

private:
    std::vector<Vec2> points_;
    std::vector<double> lengths_;
};

// n = max(trunc(π r), 48) points round a circle of radius r.
std::vector<Vec2> duziRimCirclePoints(double radius);
// The rounded outline of a sector seat, about 2 points apart along arcs and sides with six samples per
// corner; none for other kinds of seat or a sector too narrow for its corners.
std::vector<Vec2> duziRimSectorPoints(const DuziSlotShape& shape);

struct DuziRimNearest {
    double distance = 0;
    double position = 0; // arc position of the nearest rim point
};
// The first segment nearest to `point`; none for an empty polyline.
std::optional<DuziRimNearest> duziRimNearest(const DuziRimPolyline& rim, Vec2 point);

// 1 on the rim, dimming with distance to 0.6 (clamped to 0.6 … 1, over 24 × scale).
double duziRimStrength(double distance, double scale);

// The unit normal at arc position u, pointing towards `inside`.
Vec2 duziRimNormal(const DuziRimPolyline& rim, double u, double scale, Vec2 inside);

// The tapered sliver centred at arc position `position`, `thickness` thick in its middle.
Path duziRimSliverPath(const DuziRimPolyline& rim, double position, double thickness, double scale, Vec2 inside);

struct DuziRimSliver {
    std::optional<Vec2> rim{}; // the pointer, as an offset from the canvas centre
    std::optional<DuziSlotShape> outline{};
    std::optional<double> circle{};
    double scale = 1;
    double canvas = 0;
    Rgba ink{};
};

// The sliver in a square of side `canvas`; nothing without a rim point or with 8 rim points or fewer.
Layer duziRimSliverLayer(const DuziRimSliver& sliver);

} // namespace vorn
