#pragma once
// A colour computed per pixel, standing in for a colour-effect shader. `function` is called for
// every pixel of `frame` at the layer's resolution with the pixel centre in the layer's points,
// the coverage of the base there (0...1) and `time`, and returns the pixel's straight
// (non-premultiplied) colour. The base is `coverage` drawn as an alpha mask; without one the whole
// frame is covered. Pixels the base does not touch are left clear without calling the function;
// a function that recolours the base should scale its opacity by the coverage it is given.
//
// Functions do not compare, so layers compare by `key`, `time`, frame, resolution and base: the
// same key must always name the same function. The renderer caches the result on that identity.

#include "base/Rgba.h"
#include "toolkit/layer/Box.h"
#include "toolkit/layer/Vec2.h"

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
    std::shared_ptr<const Layer> coverage{};

    bool operator==(const ColorFunctionLayer& other) const;
};

} // namespace vorn
