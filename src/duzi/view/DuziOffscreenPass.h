#pragma once
// On request, draws its content as one layer of its own clipped to its frame; otherwise passes it on.

#include "toolkit/layer/Layer.h"

namespace vorn {

struct DuziOffscreenPass {
    bool on = false;

    Layer body(Layer content, Box frame) const;
};

} // namespace vorn
