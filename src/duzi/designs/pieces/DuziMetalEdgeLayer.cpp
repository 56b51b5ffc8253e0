#include "duzi/designs/pieces/DuziMetalEdgeLayer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace vorn {

namespace {

bool animated(const DuziMetalEdge& edge, const DuziDesignEnvironment& environment)
{
    return !edge.frozen && !environment.metalPaused;
}

Box coveredBox(const DuziMetalEdge& edge, double canvas)
{
    const Box bounds = edge.shape.controlBounds();
    const double reach = edge.filled ? 1.0 : std::max(edge.width, 0.0) * (edge.roundJoins || edge.bevelJoins ? 0.5 : 5.0) + 1;
    const double x0 = std::clamp(std::floor(bounds.x - reach), 0.0, canvas);
    const double y0 = std::clamp(std::floor(bounds.y - reach), 0.0, canvas);
    const double x1 = std::clamp(std::ceil(bounds.x + bounds.width + reach), 0.0, canvas);
    const double y1 = std::clamp(std::ceil(bounds.y + bounds.height + reach), 0.0, canvas);
    if (!std::isfinite(x0 + y0 + x1 + y1) || x1 <= x0 || y1 <= y0) return Box{0, 0, canvas, canvas};
    return Box{x0, y0, x1 - x0, y1 - y0};
}

// "duziLiquidMetal", then every argument of the field but its time, each exactly (the shortest text
// that reads back as the same number), then the base's hash in hex, written without a stream (every
// edge builds its key on every frame). The function's picture follows from these and the time alone, so
// two edges that differ in any of them, however little, never share a picture.
std::string functionKey(const DuziLiquidMetalArguments& a, std::size_t hash)
{
    std::string key = "duziLiquidMetal";
    char number[64];
    char* const end = number + sizeof number;
    const auto add = [&](std::to_chars_result written) {
        key += '/';
        key.append(number, written.ec == std::errc() ? written.ptr : number);
    };
    for (const double value : {a.a0.x, a.a0.y}) add(std::to_chars(number, end, value));
    for (const Rgba& colour : {a.a2, a.a3})
        for (const double value : {colour.red, colour.green, colour.blue, colour.alpha}) add(std::to_chars(number, end, value));
    for (const float value : {a.a4, a.a5, a.a6, a.a7, a.a8, a.a9, a.a10, a.a11, a.a12, a.a13, a.a14})
        add(std::to_chars(number, end, value));
    add(std::to_chars(number, end, hash, 16));
    return key;
}

} // namespace

DuziMetalClock& DuziMetalClock::shared()
{
    static DuziMetalClock clock;
    return clock;
}

double DuziMetalClock::time(const DuziMetalEdge& edge, const DuziDesignEnvironment& environment)
{
    if (edge.frozen) return 0;
    if (!animated(edge, environment) || !std::isfinite(environment.mediaTime)) return last_;
    if (!epoch_) epoch_ = environment.mediaTime;
    double elapsed = std::max(0.0, environment.mediaTime - *epoch_);
    // The metal moves on its ticks: a ring drawn faster for something else (a hover easing at 120 Hz)
    // shows the same metal until the next tick instead of running the field over every edge each frame.
    // (A frame a hair early for its tick, by rounding, still counts as on it.)
    const double interval = environment.metalInterval.value_or(0.0);
    if (interval > 0 && std::isfinite(interval)) elapsed = std::floor(elapsed / interval + 1e-6) * interval;
    last_ = elapsed * 0.22;
    return last_;
}

DuziLiquidMetalArguments duziMetalEdgeArguments(const DuziMetalEdge& edge, float t)
{
    const double canvas = std::isfinite(edge.canvas) ? edge.canvas : 0;
    const double field = std::isfinite(edge.fieldSize) ? edge.fieldSize : 0;
    const float k = static_cast<float>(std::max(field, 1.0) / std::max(canvas, 1.0));
    DuziLiquidMetalArguments a;
    a.a0 = {canvas, canvas};
    a.a1 = t;
    a.a2 = {0, 0, 0, 1};
    a.a3 = {1, 1, 1, 1};
    a.a4 = 4.0f;
    a.a5 = 0.5f;
    a.a6 = edge.fringeAmount * 0.3f;
    a.a7 = edge.fringeAmount * 0.3f;
    a.a8 = 0;
    a.a9 = 0;
    a.a10 = 45.0f;
    a.a11 = 8 * k;
    a.a12 = 0.1f * k;
    a.a13 = -0.1f * k;
    a.a14 = edge.exposure;
    return a;
}

DuziDesignDrawing duziMetalEdgeDrawing(const DuziMetalEdge& edge, const DuziDesignEnvironment& environment,
                                       DuziMetalClock& clock)
{
    DuziDesignDrawing drawing;
    const double canvas = edge.canvas;
    if (edge.shape.isEmpty() || !std::isfinite(canvas) || canvas <= 0) return drawing;
    const float t = static_cast<float>(clock.time(edge, environment));

    ShapeLayer base{edge.shape, std::nullopt, std::nullopt};
    if (edge.filled) {
        base.fill = Fill(Rgba{1, 1, 1, 1});
    } else {
        Stroke stroke;
        stroke.paint = Rgba{1, 1, 1, 1};
        stroke.width = std::isfinite(edge.width) ? std::max(edge.width, 0.0) : 0.0;
        stroke.join = edge.roundJoins ? LineJoin::round : edge.bevelJoins ? LineJoin::bevel : LineJoin::miter;
        base.stroke = stroke;
    }

    const DuziLiquidMetalArguments arguments = duziMetalEdgeArguments(edge, t);
    // The key names everything the function and its base depend on but the time, so edges that share
    // a canvas keep their own rasters between ticks.
    const Layer baseLayer(base);
    const std::string key = functionKey(arguments, hashLayer(baseLayer));
    ColorFunctionLayer function;
    function.key = key;
    function.time = t;
    // Only the base's own bounds within the canvas are scanned: a small hub rim on a ring-sized canvas
    // costs its own pixels, not the canvas's.
    function.frame = coveredBox(edge, canvas);
    function.coverage = std::make_shared<const Layer>(Layer(std::move(base)));
    // The raster asks for its pixels run by run along rows: the row's terms are kept between calls.
    function.function = [field = DuziLiquidMetalField(arguments), row = DuziLiquidMetalRow{}](Vec2 point, double coverage,
                                                                                             double time) mutable {
        return field.at(point, coverage, time, row);
    };
    // The renderer asks for whole covered runs when it can: one call a run instead of one a pixel.
    function.row = [field = DuziLiquidMetalField(arguments)](Vec2 first, double step, const std::uint8_t* coverage,
                                                             int count, double time, Rgba* out) {
        field.atRow(first, step, coverage, count, time, out);
    };

    GroupLayer group;
    // A filled edge is cut to its shape. A stroked one needs no clip: its function's frame lies within the
    // canvas already, and a clip would cost a second picture of the group filled and multiplied on every
    // tick while cutting nothing.
    if (edge.filled) group.clip = edge.shape;
    // Kept as a picture of its own, redrawn on each tick: between ticks it is composited over the rows
    // and columns the edge covers only (a rim on a ring-sized canvas is mostly clear), and a filled
    // edge's clip is applied once a tick rather than once a frame. A frozen edge's time differs from the
    // moving ones', so it is kept apart from theirs.
    group.key = std::string(edge.frozen ? "metalEdge/still/" : "metalEdge/") + key;
    group.children.push_back(std::move(function));
    drawing.layer = std::move(group);
    const bool moving = animated(edge, environment) && !environment.duziPreviewHidden;
    drawing.animating = false;
    if (moving) drawing.tickInterval = environment.metalInterval.value_or(0.0);
    return drawing;
}

} // namespace vorn
