#pragma once

#include "toolkit/layer/Layer.h"

#include <utility>
#include <variant>

namespace vorn::test {

// The layer with every group's key taken away: what the renderer draws without keeping anything.
inline Layer unkept(Layer layer)
{
    if (auto* group = std::get_if<GroupLayer>(&layer.node)) {
        group->key.clear();
        for (Layer& child : group->children) child = unkept(std::move(child));
    }
    return layer;
}

} // namespace vorn::test
