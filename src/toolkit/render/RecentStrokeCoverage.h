#pragma once
// The coverage runs of the last few round strokes filled, so a stroke filled again with only part of its
// outline moved (a line growing frame by frame, its end moving on) fills again only the rows that part
// crosses. Plain C++.
//
// A row's coverage is the sum of the cells the edges crossing it leave there, added in the order the
// polygons give the edges (AreaCoverageFill). An edge that both outlines share, in the same order,
// leaves the same cells; so a row that only shared edges cross has the same runs as before, to the
// bit, and is copied. Rows an edge of either outline alone crosses are filled again.

#include "toolkit/render/AreaCoverageFill.h"

#include <cstddef>
#include <vector>

namespace vorn {

class RecentStrokeCoverage {
public:
    using Point = AreaCoverageFill::Point;
    using Box = AreaCoverageFill::Box;
    struct Run {
        int y = 0;
        int x = 0;
        int count = 0;
        float coverage = 0;
        friend bool operator==(const Run&, const Run&) = default;
    };

    // The runs AreaCoverageFill gives for `polygons` within `box`, row by row from the top. `box` must
    // hold every point of the polygons, so that no cell gathers at its left edge or falls off its right:
    // a row's runs then depend on the edges crossing it alone, whatever the box.
    const std::vector<Run>& runs(const std::vector<std::vector<Point>>& polygons, Box box);

    // How many rows the last call filled again (the rest were copied).
    int rowsFilled() const { return rowsFilled_; }

private:
    struct Kept {
        std::vector<std::vector<Point>> polygons;
        std::vector<Run> runs;
        Box box{};
    };
    // The kept stroke `polygons` is most likely a moved form of, or none.
    Kept* match(const std::vector<std::vector<Point>>& polygons);
    void fill(const std::vector<std::vector<Point>>& polygons, Box box, std::vector<Run>& out);

    // A frame strokes a few dozen lines (a ring's seats); more than that and the oldest go.
    static constexpr std::size_t kKept = 64;
    std::vector<Kept> kept_;
    std::size_t next_ = 0;
    AreaCoverageFill fill_;
    std::vector<Run> made_;
    int rowsFilled_ = 0;
};

} // namespace vorn
