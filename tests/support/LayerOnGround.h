#pragma once

#include "toolkit/layer/Layer.h"
#include "toolkit/render/LayerRenderer.h"

#include <QImage>

#include <utility>

namespace vorn::test {

// A layer drawn over an opaque square of this side and colour, so pixel tests compare finished
// colours with no transparency in the way.
inline QImage onGround(LayerRenderer& renderer, const Layer& layer, double side, Rgba ground, double scale)
{
    LayerTree tree;
    tree.size = {side, side};
    GroupLayer base;
    base.children.push_back(ShapeLayer{Path::rect({0, 0, side, side}), Fill(ground), std::nullopt});
    base.children.push_back(layer);
    tree.layers.push_back(std::move(base));
    return renderer.renderImage(tree, scale);
}

} // namespace vorn::test
