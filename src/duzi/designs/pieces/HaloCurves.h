#pragma once
// The easing curves the halo looks derive their layers from, and the one way they keep state in the
// frame's store.

#include "duzi/designs/pieces/DuziOrnamentLayers.h"
#include "duzi/view/DuziDesignPieces.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vorn::halo {

// Cubic ease-out: 0 before 0, 1 from 1 on.
inline double cubicOut(double t)
{
    if (!(t >= 0)) return 0;
    const double u = 1 - std::min(t, 1.0);
    return 1 - u * u * u;
}

// Exponential ease-out, exactly 1 from 1 on.
inline double exponentialOut(double t)
{
    if (!(t >= 0)) return 0;
    if (t >= 1) return 1;
    return 1 - std::pow(2.0, -10 * t);
}

inline double smoothstep(double t) { return t * t * (3 - 2 * t); }

inline double unitClamp(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

// An animated opacity as it is shown: the painter works opacity in 256ths, rounding half up, so a level
// snapped to them draws the pixels the exact level draws. The long tail of a spring, which creeps by less
// than a 256th a frame, then hands the renderer the same layer on most frames and costs no redraw.
inline double shownLevel(double v) { return std::floor(unitClamp(v) * 256 + 0.5) / 256; }

// A path stroked with `paint`, unfilled.
inline ShapeLayer stroked(const Path& path, Fill paint, double width)
{
    Stroke stroke;
    stroke.paint = std::move(paint);
    stroke.width = width;
    // The renderer sizes a stroke's raster for its longest possible miter. A limit of 4 still miters
    // every corner of 29° or more (a seat's right-angled corners need √2, the 30° tip of a twelfth of a
    // pie 3.9), so the pixels stay the same while a kept bloom no longer carries a margin of ten
    // half-widths that every masked frame of a moving light had to fill.
    stroke.miterLimit = 4;
    return ShapeLayer{path, std::nullopt, stroke};
}

// `mask` with a clear rectangle `area` beside it: it draws the same coverage, but a group it masks is
// then as large as its own content inside `area`, frame after frame, instead of shrinking and moving
// with a growing or sliding light, so its picture keeps one size.
inline Layer steadyMask(Layer mask, Box area)
{
    GroupLayer steady;
    steady.children.push_back(std::move(mask));
    steady.children.push_back(ornament::clearArea(area));
    return Layer(std::move(steady));
}

inline Rgba withOpacity(Rgba colour, double opacity)
{
    colour.alpha *= unitClamp(opacity);
    return colour;
}

// The state of one look under `identity` in the frame's store; without a store (a one-off drawing) a
// fresh state that lives for this call only. `settled` tells the store when it may forget the entry.
template <typename State>
State& lookState(const DuziDesignFrame& frame, const std::string& identity, State& scratch)
{
    if (!frame.store) return scratch;
    State& state = frame.store->entry<State>(identity);
    frame.store->setSettled(identity, [](const void* value, double now) {
        return static_cast<const State*>(value)->settled(now);
    });
    return state;
}

} // namespace vorn::halo
