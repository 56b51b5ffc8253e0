// The boot lamps' flash and arc fade in the 256ths Qt draws opacities in: over a lamp's frames they draw
// the pixels of the exact fade, and the flash's long tail stops changing the layer between the frames
// where it changes a pixel.
#include "ImageDifference.h"
#include "LayerOnGround.h"

#include "duzi/designs/DuziSignatureCurves.h"
#include "duzi/designs/DuziSignatureFrame.h"
#include "duzi/designs/pieces/DuziSignatureMarks.h"
#include "toolkit/render/LayerRenderer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vorn;

namespace {

constexpr double kLampSide = 200;

QImage lampOnGround(LayerRenderer& renderer, const Layer& layer)
{
    return test::onGround(renderer, layer, kLampSide, Rgba{0.08, 0.09, 0.1, 1}, 2);
}

// The lamp with its flash and arc at the curve's exact opacities (flash first, arc second).
Layer atExactOpacities(Layer drawn, const DuziSignatureFrame& f)
{
    if (auto* group = std::get_if<GroupLayer>(&drawn.node)) {
        std::vector<double> exact;
        if (f.lampFlash > 0) exact.push_back(f.lampFlash);
        if (f.arcOpacity > 0) exact.push_back(f.arcOpacity);
        for (std::size_t i = 0; i < group->children.size() && i < exact.size(); ++i)
            if (auto* fade = std::get_if<GroupLayer>(&group->children[i].node)) fade->opacity = exact[i];
    }
    return drawn;
}

TEST(BootLampFadePixels, RoundedFadeDrawsTheExactFade)
{
    DuziBootLamp lamp;
    lamp.layer = 0;
    lamp.index = 2;
    lamp.count = 12;
    lamp.shape = Path().addAnnularSector({100, 100}, 50, 90, -1.9, -1.3).close();
    lamp.from = -105;
    lamp.to = -75;
    lamp.radius = 94;
    lamp.light = Rgba{0.3, 1, 0.6, 1};
    lamp.lineWidth = 2;
    lamp.inset = 2;
    lamp.side = kLampSide;
    const double delay = bootDelay(lamp.layer, lamp.index);
    LayerRenderer renderer;
    int changes = 0, frames = 0;
    Layer before;
    for (int frame = 0; frame <= 150; ++frame) {
        lamp.t = delay + frame / 120.0;
        const Layer drawn = bootLampLayer(lamp);
        const DuziSignatureFrame f = DuziSignatureFrame::boot(lamp.t - delay);
        EXPECT_EQ(test::largestChannelDifference(lampOnGround(renderer, drawn), lampOnGround(renderer, atExactOpacities(drawn, f))), 0)
            << "frame " << frame;
        // The arc has faded by 0.58 s; from there on only the flash's tail is left.
        if (frame / 120.0 > 0.6) {
            ++frames;
            if (!(drawn == before)) ++changes;
        }
        before = drawn;
    }
    // The flash's tail falls by a 256th less often than once a frame.
    EXPECT_LT(changes, frames / 2);
}

} // namespace
