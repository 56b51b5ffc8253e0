// The ornaments stroke their circles and arcs with round joins, so that the kept pictures of soft rings
// span what the rings reach rather than the ten half-widths a miter might: their segments meet
// tangentially, and each ornament must draw as it does with every stroke mitered.
#include "ImageDifference.h"
#include "NeighbourhoodBound.h"

#include "duzi/designs/pieces/DuziConsoleHalo.h"
#include "duzi/designs/pieces/ObsidianOrbitSweep.h"
#include "duzi/designs/pieces/SolarisOrbitTrail.h"
#include "duzi/designs/pieces/SolarisSun.h"
#include "duzi/designs/pieces/SolarisSunlitFace.h"
#include "toolkit/render/LayerRenderer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace vorn;

namespace {

// Every stroke in the layer (masks too) joined the plain way, with a miter; counts the strokes it met.
Layer mitered(Layer layer, int& strokes)
{
    if (auto* shape = std::get_if<ShapeLayer>(&layer.node)) {
        if (shape->stroke) {
            shape->stroke->join = Stroke{}.join;
            shape->stroke->miterLimit = Stroke{}.miterLimit;
            ++strokes;
        }
    } else if (auto* group = std::get_if<GroupLayer>(&layer.node)) {
        for (Layer& child : group->children) child = mitered(std::move(child), strokes);
        if (group->mask) group->mask = std::make_shared<const Layer>(mitered(*group->mask, strokes));
    }
    return layer;
}

QImage drawn(const Layer& layer, double side, Vec2 at, double scale)
{
    GroupLayer placed;
    placed.transform = AffineTransform::translation(at.x, at.y);
    placed.children.push_back(layer);
    LayerTree tree;
    tree.size = {side, side};
    tree.layers.push_back(ShapeLayer{Path::rect({0, 0, side, side}), Fill(Rgba{0.08, 0.09, 0.1, 1}), std::nullopt});
    tree.layers.push_back(std::move(placed));
    return LayerRenderer().renderImage(tree, scale);
}

ObsidianOrbitSweep sweepOver(std::vector<double> rings)
{
    ObsidianOrbitSweep sweep;
    sweep.rings = std::move(rings);
    sweep.angle = 0.6;
    sweep.scale = 1.5;
    sweep.colour = {0.55, 0.72, 1, 1};
    sweep.glow = sweep.colour;
    sweep.strength = 1;
    sweep.side = 300;
    sweep.identity = "joins";
    return sweep;
}

struct Ornament {
    std::string name;
    std::function<Layer()> layer;
    double side; // the square drawn, in points
    Vec2 at;     // where the ornament's own square stands in it
    bool sharp;  // only hard lines, drawn at the frame's pixels: nothing may change
};

} // namespace

// A soft ring's kept picture now starts elsewhere, so its blur, which works on a half-size copy for
// wide glows, samples the ring at another phase: the glow may move by a fraction of a pixel, a few
// levels at a pixel but within two of the range round it. A round-capped ring is also filled by the
// renderer's own exact coverage while its mitered twin is Qt's, whose curves' offsets stray by up to a
// fifth of a pixel: up to eight levels once blurred. A sharp line does not move at all.
TEST(StrokedCurvePixels, CurvesStrokedWithRoundJoinsDrawAsMiteredOnes)
{
    const DuziConsoleHalo halo{120, 1.5, {0.3, 0.85, 1, 1}, false, "joins"};
    const ObsidianOrbitSweep sweep = sweepOver({76, 130});
    ObsidianOrbitSweep lineAlone = sweepOver({76, 130});
    lineAlone.glow.alpha = 0;
    const auto circles = obsidianSweepCircles(sweep.rings);
    SolarisSunlitFace face;
    face.radius = 15.75;
    face.scale = 1.5;
    face.colour = {1, 0.72, 0.35, 1};
    face.strength = 0.9;
    face.lit = true;
    face.orbit = 120;
    face.sunRadius = 48;
    face.identity = "joins";
    face.facing = 0.8;
    const SolarisOrbitTrail trail{120, 23.6, 1.5, {1, 0.72, 0.35, 1}, 0.9, true, "joins"};
    const double trailSide = solarisTrailCanvas(trail);
    const std::vector<Ornament> ornaments{
        {"console halo at rest", [&] { return consoleHaloLayer(halo, consoleHaloRings(1.3, 1.5, 0)); }, 520, {200, 200}, false},
        {"console halo lit", [&] { return consoleHaloLayer(halo, consoleHaloRings(2.1, 1.5, 1)); }, 520, {200, 200}, false},
        {"obsidian sweep growing", [&] { return obsidianOrbitSweepLayer(sweep, circles, {0.83, 0.41}); }, 300, {0, 0}, false},
        {"obsidian sweep closed", [&] { return obsidianOrbitSweepLayer(sweep, circles, {1, 1}); }, 300, {0, 0}, false},
        {"obsidian line growing", [&] { return obsidianOrbitSweepLayer(lineAlone, circles, {0.83, 0.41}); }, 300, {0, 0}, true},
        {"obsidian line closed", [&] { return obsidianOrbitSweepLayer(lineAlone, circles, {1, 1}); }, 300, {0, 0}, true},
        {"solaris sun", [&] { return solarisSunLayer(SolarisSun{96, 1.5, true, true, "#D9923A", "#FFB347"}, 3.2); }, 400, {152, 152}, false},
        {"solaris lit face", [&] { return solarisSunlitFaceLayer(face, 1); }, 160, {64, 64}, false},
        {"solaris wake", [&] { return solarisOrbitTrailLayer(trail, 1); }, trailSide, {0, 0}, false},
    };
    for (const Ornament& ornament : ornaments)
        for (const double scale : {1.0, 2.0}) {
            int strokes = 0;
            const Layer plain = mitered(ornament.layer(), strokes);
            ASSERT_GT(strokes, 0) << ornament.name;
            const QImage fast = drawn(ornament.layer(), ornament.side, ornament.at, scale);
            const QImage slow = drawn(plain, ornament.side, ornament.at, scale);
            const int difference = test::largestChannelDifference(fast, slow);
            EXPECT_LE(difference, ornament.sharp ? 0 : 8) << ornament.name << " at " << scale;
            EXPECT_EQ(test::outsideNeighbourhood(fast, slow, 2).outside, 0) << ornament.name << " at " << scale;
        }
}
