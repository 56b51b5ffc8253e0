#pragma once
// A colour computed per pixel, standing in for a colour-effect shader. `function` is called for
// every pixel of `frame` at the layer's resolution with the pixel centre in the layer's points,
// the coverage of the base there (0...1) and `time`, and returns the pixel's straight
// (non-premultiplied) colour. The base is `coverage` drawn as an alpha mask; without one the whole
// frame is covered. Pixels the base does not touch are left clear without calling the function;
// a function that recolours the base should scale its opacity by the coverage it is given.
//
// A caller whose colours share work along a row (terms of the row's height, a running phase) can
// also give `row`: it is then called once for each covered run of a row instead of `function` for
// each pixel, with the centre of the run's first pixel in points, the step between pixel centres
// along x (1 / resolution: pixel i's centre is first.x + i × step, at first.y), the run's coverage
// (0...255 for 0...1), its length, the time, and an array of that many colours to fill. Its colours
// must be those `function` gives for the same pixels; either may then stand for the other.
//
// Functions do not compare, so layers compare by `key`, `time`, frame, resolution and base: the
// same key must always name the same function. The renderer caches the result on that identity.

#include "base/Rgba.h"
#include "toolkit/layer/Box.h"
#include "toolkit/layer/Vec2.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vorn {

struct Layer;

struct ColorFunctionLayer {
    std::string key{};
    double time = 0;
    Box frame{};
    // Pixels per point at which the function runs; 0 follows the render's own scale. A lower
    // resolution is scaled up smoothly.
    double pixelsPerPoint = 0;
    std::function<Rgba(Vec2 point, double coverage, double time)> function{};
    std::function<void(Vec2 first, double step, const std::uint8_t* coverage, int count, double time, Rgba* out)> row{};
    std::shared_ptr<const Layer> coverage{};

    bool operator==(const ColorFunctionLayer& other) const;
};

} // namespace vorn
