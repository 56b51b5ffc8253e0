// The charge light's fill is held to the square its disc reaches (rounded up to quarters of the full
// reach) rather than to the light's whole box: the same pixels from a smaller picture while the disc is
// small, placed plainly; squashed along a turned axis, within a level at a few pixels.
#include "duzi/designs/pieces/DuziOrnamentLayers.h"
#include "duzi/designs/pieces/HaloChargeLight.h"
#include "duzi/designs/pieces/HaloSquash.h"
#include "toolkit/render/LayerRenderer.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace vorn;

namespace {

HaloChargeLight cornerLight()
{
    HaloChargeLight light;
    light.shape = Path::rect({100, 80, 60, 44});
    light.side = 300;
    light.scale = 2;
    light.thickness = 30;
    light.anchor = {152, 116}; // near a corner: the disc's square reaches past the box
    light.reach = 50;
    light.fillColours = {{0.2, 0.9, 0.3, 1}, {0.2, 0.4, 0.9, 0.3}};
    light.fillStart = 10;
    light.fillEnd = 70;
    light.accent = {0.3, 0.5, 1, 1};
    light.line = {1, 1, 1, 1};
    light.bloom = Rgba{0.6, 0.8, 1, 1};
    light.strength = 1;
    light.identity = "seat";
    return light;
}

// The light's layer with its fill held to the whole box, as it was before the disc's square.
Layer heldToTheBox(Layer layer, Box box)
{
    auto& stack = std::get<GroupLayer>(layer.node);
    for (Layer& child : stack.children) {
        auto* fill = std::get_if<GroupLayer>(&child.node);
        if (!fill || fill->key.rfind("haloChargeFill|", 0) != 0) continue;
        GroupLayer mask = std::get<GroupLayer>(fill->mask->node);
        EXPECT_EQ(mask.children.size(), 2u);
        mask.children.back() = ornament::clearArea({0, 0, box.width, box.height});
        fill->mask = std::make_shared<const Layer>(Layer(std::move(mask)));
        return layer;
    }
    ADD_FAILURE() << "no fill";
    return layer;
}

QImage drawn(Layer layer, const AffineTransform& placement, double scale)
{
    GroupLayer placed;
    placed.transform = placement;
    placed.children.push_back(std::move(layer));
    LayerTree tree;
    tree.size = {300, 300};
    tree.layers = {Layer(std::move(placed))};
    return LayerRenderer().renderImage(tree, scale);
}

TEST(HaloChargeFillPixels, AFillHeldToItsDiscsSquareDrawsTheSamePixelsAsOneHeldToTheBox)
{
    const HaloChargeLight light = cornerLight();
    const HaloLocalShape local = HaloLocalShape::of(light.shape, light.side, light.scale);
    const AffineTransform squash = HaloSquashEffect::transform(1.12, 0.6, {150, 110});
    // Levels whose discs fall in each of the four sizes, from a light just switched on to a full one.
    for (const double level : {0.05, 0.08, 0.12, 0.2, 0.3, 0.5, 1.0})
        for (const double scale : {1.0, 2.0, 3.0})
            for (const bool squashed : {false, true}) {
                SCOPED_TRACE(::testing::Message() << "level " << level << " scale " << scale << (squashed ? " squashed" : ""));
                const Layer layer = HaloChargeFrame::layer(light, level);
                const AffineTransform placement = squashed ? squash : AffineTransform::identity();
                const QImage held = drawn(layer, placement, scale), box = drawn(heldToTheBox(layer, local.box), placement, scale);
                if (!squashed) {
                    EXPECT_EQ(held, box);
                    continue;
                }
                // Turned, the smaller picture's part starts elsewhere, and the compositor's steps along
                // it round a rare pixel the other way.
                int worst = 0, differing = 0;
                for (int y = 0; y < held.height(); ++y)
                    for (int x = 0; x < held.width(); ++x) {
                        const QRgb p = held.pixel(x, y), q = box.pixel(x, y);
                        const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
                        worst = std::max(worst, d);
                        differing += d > 0;
                    }
                EXPECT_LE(worst, 1);
                EXPECT_LE(differing, 16);
            }
}

} // namespace
