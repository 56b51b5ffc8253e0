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

#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace vorn;

namespace {

constexpr double kLampSide = 200;

QImage lampOnGround(LayerRenderer& renderer, const Layer& layer)
{
    return test::onGround(renderer, layer, kLampSide, Rgba{0.08, 0.09, 0.1, 1}, 2);
}

bool keyStarts(const Layer& layer, const std::string& prefix)
{
    const GroupLayer* group = layer.group();
    return group && group->key.rfind(prefix, 0) == 0;
}

// The lamp with its flash and arc at the curve's exact opacities, each while its curve is above 0. A
// part the lamp leaves out (its rounded opacity draws nothing) is put back from `seen`, the last frame
// that drew it.
Layer atExactOpacities(const Layer& drawn, const DuziSignatureFrame& f, const std::vector<Layer>& seen)
{
    GroupLayer exact;
    const std::pair<const char*, double> parts[] = {{"signature.flash|", f.lampFlash}, {"signature.arc|", f.arcOpacity}};
    for (const auto& [prefix, opacity] : parts) {
        if (!(opacity > 0)) continue;
        std::optional<Layer> part;
        if (const GroupLayer* group = drawn.group())
            for (const Layer& child : group->children)
                if (keyStarts(child, prefix)) part = child;
        for (auto it = seen.rbegin(); !part && it != seen.rend(); ++it)
            if (keyStarts(*it, prefix)) part = *it;
        if (!part) continue;
        std::get<GroupLayer>(part->node).opacity = opacity;
        exact.children.push_back(std::move(*part));
    }
    return exact;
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
    int changes = 0, frames = 0, leftOut = 0;
    Layer before;
    std::vector<Layer> seen;
    for (int frame = 0; frame <= 150; ++frame) {
        lamp.t = delay + frame / 120.0;
        const Layer drawn = bootLampLayer(lamp);
        const DuziSignatureFrame f = DuziSignatureFrame::boot(lamp.t - delay);
        const Layer exact = atExactOpacities(drawn, f, seen);
        EXPECT_EQ(test::largestChannelDifference(lampOnGround(renderer, drawn), lampOnGround(renderer, exact)), 0)
            << "frame " << frame;
        const std::size_t shown = drawn.group() ? drawn.group()->children.size() : 0;
        leftOut += static_cast<int>(exact.group()->children.size() - shown);
        if (const GroupLayer* group = drawn.group())
            seen.insert(seen.end(), group->children.begin(), group->children.end());
        // The arc has faded by 0.58 s; from there on only the flash's tail is left.
        if (frame / 120.0 > 0.6) {
            ++frames;
            if (!(drawn == before)) ++changes;
        }
        before = drawn;
    }
    // The flash's tail falls by a 256th less often than once a frame.
    EXPECT_LT(changes, frames / 2);
    // The flash's last 256th (about 0.56 to 0.69 s) is left out, and the arc's, drawing the same pixels.
    EXPECT_GT(leftOut, 10);
}

TEST(BootLampFadePixels, OpacitiesThatDrawNothingAreLeftOut)
{
    // Qt scales a picture at one 256th of opacity to nothing: drawn there, a lamp's part leaves every
    // pixel as it was, so leaving it out is exact; from two 256ths on it shows.
    LayerRenderer renderer;
    GroupLayer ground;
    const Layer nothing{ground};
    for (const double opacity : {0.5 / 256, 1.0 / 256, 1.49 / 256, 1.5 / 256, 2.0 / 256, 0.5}) {
        GroupLayer lit;
        lit.key = "test.flash";
        lit.opacity = opacity;
        lit.children.push_back(ShapeLayer{Path::rect({20, 20, 160, 160}), Fill(Rgba{1, 1, 1, 1}), std::nullopt});
        const int difference = test::largestChannelDifference(lampOnGround(renderer, Layer{lit}), lampOnGround(renderer, nothing));
        EXPECT_EQ(difference > 0, drawsAtOpacity(opacity)) << opacity * 256;
    }
}

} // namespace
