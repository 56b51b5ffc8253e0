#pragma once
// Dims the rim of a round surface: the content masked by a radial gradient about `centre` that stays
// opaque to max(1 − 0.3 f, 0.55) of `radius` and falls to 1 − 0.92 f at `radius` and beyond. A fade at
// or below 0.001, negative or not a number leaves the content as it is; above 1 it counts as 1.

#include "toolkit/layer/Layer.h"

namespace vorn {

struct DuziEdgeFade {
    double fade = 0;
    double radius = 0;

    bool isActive() const;
    Layer body(Layer content, Vec2 centre) const;
};

} // namespace vorn
