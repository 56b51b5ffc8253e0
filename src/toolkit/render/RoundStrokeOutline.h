#pragma once
// The outline of a round-capped, round-joined stroke along flattened lines, as polygons to fill with
// nonzero winding (see AreaCoverageFill). Plain C++, in the target's pixels.
//
// The outline overlaps itself as little as it can: an area counted twice where it meets the stroke's
// edge would make the edge's antialiased pixels too bright there. So on the inside of a bend the two
// offset lines meet at their crossing rather than running on past each other to the corner (as a
// general stroker's do, whose joins between very short segments then show as bright specks). A piece
// whose offset line the crossings pass by altogether (a bend tighter than the stroke is wide) is left
// out, its neighbours' lines meeting instead; a stroke whose lines cannot meet (it folds back over
// itself) has no outline here.

#include "toolkit/render/AreaCoverageFill.h"

#include <optional>
#include <vector>

namespace vorn {

struct StrokeLine {
    std::vector<AreaCoverageFill::Point> points;
    bool closed = false;
};

class RoundStrokeOutline {
public:
    // `radius`: half the stroke's width in pixels; `tolerance`: how far the arcs' chords may fall
    // inside the true round ends, in pixels.
    RoundStrokeOutline(double radius, double tolerance);

    // The polygons of the stroke along `line` (points closer than a 32nd of a pixel are one). None where
    // the stroke folds back over itself (a bend sharper than the lines on its inside can meet at, a
    // turn straight back): no outline of this kind fills that without counting the fold twice. None
    // for a line of no length either.
    std::optional<std::vector<std::vector<AreaCoverageFill::Point>>> polygons(const StrokeLine& line) const;

private:
    using Point = AreaCoverageFill::Point;
    // One side of the stroke, left of the line's way, from its first point to its last, joining
    // segments with round bends outside and where the offset lines cross inside. False where they cannot.
    bool appendLeftSide(const std::vector<Point>& line, bool closed, std::vector<Point>& out) const;
    // The arc about `centre` from `fromDirection` turning by `sweep` to `toDirection` (unit vectors).
    void appendArc(Point centre, Point fromDirection, Point toDirection, double sweep, std::vector<Point>& out) const;

    double radius_;
    double step_; // the largest angle one chord of an arc spans
};

} // namespace vorn
