#pragma once
// Light that sweeps round an obsidian ring's guide circles on hover: from one angle, two arcs per
// circle grow in opposite directions and meet on the far side, each over a soft glow; the circles
// start one after another. Each arc runs 3.1445926535897932 rad, a hair more than half a turn, so the
// two meet with a small overlap and no seam shows.

#include "duzi/view/DuziDesignPieces.h"

#include <vector>

namespace vorn {

inline constexpr double kObsidianArcSweep = 3.1445926535897932;
inline constexpr double kObsidianSweepDuration = 0.95;

// The arc of the circle of `radius` about `centre` from `from` to from + direction × the arc sweep.
Path obsidianOrbitArcPath(Vec2 centre, double radius, double from, double direction);

struct ObsidianSweepDuzi {
    double radius = 0;
    double width = 0;  // line width before scaling
    double delay = 0;  // seconds before its arcs start
    friend bool operator==(const ObsidianSweepDuzi&, const ObsidianSweepDuzi&) = default;
};

// The circles of a sweep over guide radii: per layer two, of widths 0.8 and 1.2, their delays growing
// by 0.3 s from circle to circle.
std::vector<ObsidianSweepDuzi> obsidianSweepCircles(const std::vector<double>& radii);

// The sweep with every circle's arcs grown to `progress[i]` (0 … 1), in a square of side `side`.
Layer obsidianOrbitSweepLayer(const ObsidianOrbitSweep& sweep, const std::vector<ObsidianSweepDuzi>& circles,
                              const std::vector<double>& progress);

DuziDesignDrawing drawObsidianOrbitSweep(const ObsidianOrbitSweep& sweep, const DuziDesignFrame& frame);

// The obsidian hub's lift while lit: a black shadow (opacity 0.5 on dark paint, none on light), 3 ×
// scale soft, one point down, all following `lit` over 0.6 s.
DuziDesignDrawing applyObsidianHubHoverFeel(const ObsidianHubHoverFeel& feel, DuziDesignDrawing content,
                                            const DuziDesignFrame& frame);
Shadow obsidianHubShadow(const ObsidianHubHoverFeel& feel, double level);

} // namespace vorn
