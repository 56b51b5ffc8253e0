#pragma once
// Questions the fan asks of the layers its items and plate come as, before it gathers some of them into
// one kept picture: only layers that nothing about their groups changes may be drawn elsewhere.

#include "toolkit/layer/Layer.h"

#include <algorithm>

namespace vorn {

// Whether a layer is groups all the way down with nothing in them.
inline bool holdsNoLayer(const Layer& layer)
{
    const GroupLayer* g = layer.group();
    return g && std::all_of(g->children.begin(), g->children.end(), holdsNoLayer);
}

// A group that draws its children as they are, moved at most: nothing about it changes their pixels.
inline bool drawsChildrenAsTheyAre(const GroupLayer& g)
{
    return g.opacity == 1 && g.blendMode == BlendMode::normal && !g.clip && !g.mask && !g.shadow && g.blurRadius == 0 &&
           g.brightness == 0 && !g.hasColourEffects() && g.rasterScale == 1 && !g.compositingGroup;
}

} // namespace vorn
