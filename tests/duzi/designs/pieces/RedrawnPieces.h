#pragma once
// How many of a look's pieces must be drawn afresh when drawn after `before`: every piece should be a
// keyed group, and only those whose content (all but opacity and transform) changed cost a raster.

#include "toolkit/layer/Layer.h"

#include <map>
#include <string>

namespace vorn {

inline int redrawnPieces(const Layer& before, const Layer& after)
{
    std::map<std::string, const GroupLayer*> kept;
    for (const Layer& piece : before.group()->children)
        if (const GroupLayer* g = piece.group(); g && !g->key.empty()) kept[g->key] = g;
    int redrawn = 0;
    for (const Layer& piece : after.group()->children) {
        const GroupLayer* g = piece.group();
        const auto old = g ? kept.find(g->key) : kept.end();
        if (!g || g->key.empty() || old == kept.end() || !old->second->sameContent(*g)) ++redrawn;
    }
    return redrawn;
}

} // namespace vorn
