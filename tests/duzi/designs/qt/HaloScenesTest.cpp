// Renders the halo scenes of the gallery into the build's test-artifacts folder, and probes the pixels
// of the charge light and of the aurora's travelling edge.
#include "HaloScenes.h"
#include "SceneRegistry.h"

#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/designs/pieces/DuziSlotShapes.h"
#include "duzi/designs/pieces/HaloAurora.h"
#include "duzi/designs/pieces/HaloChargeLight.h"
#include "duzi/designs/pieces/HaloSpillLayer.h"
#include "toolkit/render/LayerRenderer.h"
#include "TestArtifacts.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <numbers>
#include <optional>
#include <set>

using namespace vorn;

namespace {

using vorn::test::artifactFolder;

// A seat's outline, where the light that lights it stands, and how thick that light is.
struct GlintSeat {
    Path shape;
    Vec2 anchor;
    double thickness;
};

// The charge light the glint tests light their seats with: a blue accent under a white line.
HaloChargeLight glintTestLight(double side)
{
    HaloChargeLight light;
    light.side = side;
    light.scale = 2;
    light.accent = {0.3, 0.5, 1, 1};
    light.line = {1, 1, 1, 1};
    light.strength = 1;
    light.reach = 60;
    light.identity = "seat";
    return light;
}

QImage render(const Layer& layer, double side, double scale = 2)
{
    LayerTree tree;
    tree.size = {side, side};
    tree.layers.push_back(layer);
    LayerRenderer renderer;
    return renderer.renderImage(tree, scale);
}

int largestHaloDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)),
                                std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

QColor haloAt(const QImage& image, double x, double y, double scale = 2)
{
    return image.pixelColor(static_cast<int>(x * scale), static_cast<int>(y * scale));
}

TEST(HaloScenes, EveryHaloSceneRendersAndTheHoveredSeatIsLit)
{
    const SceneRegistry registry = SceneRegistry::standard();
    LayerRenderer renderer;
    int count = 0;
    for (const GalleryScene& scene : registry.all()) {
        if (scene.name.rfind("halo-", 0) != 0) continue;
        SCOPED_TRACE(scene.name);
        const QImage image = renderer.renderImage(scene.build(scene.time), scene.scale);
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(QString::fromStdString((artifactFolder("designs") / (scene.name + ".png")).string())));
        ++count;
    }
    EXPECT_EQ(count, 15);
    // Each concept lights seat 2 differently from seat 8, on the far side of the ring.
    for (int c = 0; c <= 4; ++c) {
        SCOPED_TRACE(c);
        const LayerTree tree = haloConceptTree(c, true);
        const QImage plain = renderer.renderImage(tree, 1);
        const double mid = tree.size.x / 2;
        // Seat i's centre lies at angle −π/2 + i·30° on the ring's middle radius; probe along it.
        const auto probe = [&](int seat) {
            double best = 0;
            for (double r = 0.5; r < 0.95; r += 0.01) {
                const double a = -1.5707963 + seat * 0.5235988;
                for (double radius : {60.0, 80.0, 100.0, 120.0, 140.0}) {
                    const QColor p = plain.pixelColor(static_cast<int>(mid + radius * r * std::cos(a)), static_cast<int>(mid + radius * r * std::sin(a)));
                    best = std::max(best, static_cast<double>(p.valueF()));
                }
            }
            return best;
        };
        EXPECT_GT(probe(2), probe(8) + 0.02);
    }
}

TEST(HaloChargeLight, FullLevelIsOpaqueAtTheAnchorWithBloomOnlyWhenGiven)
{
    HaloChargeLight light;
    light.shape = Path::roundedRect({60, 60, 80, 50}, 20);
    light.side = 200;
    light.scale = 2;
    light.accent = {0.3, 0.5, 1, 1};
    light.line = {1, 1, 1, 1};
    light.strength = 1;
    light.anchor = {100, 85};
    light.thickness = 50;
    light.fillColours = {{0.2, 0.9, 0.3, 1}, {0.2, 0.9, 0.3, 1}};
    light.fillStart = 0;
    light.fillEnd = 100;
    light.reach = 60;
    light.active = true;
    const QImage plain = render(HaloChargeFrame::layer(light, 1), 200);
    const QColor centre = haloAt(plain, 100, 85);
    EXPECT_NEAR(centre.alphaF(), 1, 0.01);
    EXPECT_NEAR(centre.greenF(), 0.9, 0.03);
    EXPECT_EQ(haloAt(plain, 100, 56).alpha(), 0); // 4 points outside the top edge: nothing without bloom
    light.bloom = Rgba{1, 0.2, 0.2, 1};
    const QImage bloomed = render(HaloChargeFrame::layer(light, 1), 200);
    EXPECT_GT(haloAt(bloomed, 100, 56).alpha(), 10);
    EXPECT_GT(haloAt(bloomed, 100, 56).redF(), haloAt(bloomed, 100, 56).greenF());
}

// The glint's band is filled only where the outline is, at any of its shifts: the glint must come out
// exactly as it does with the band filled over the whole box, while the band's picture covers well
// under the box's pixels.
TEST(HaloChargeLight, GlintBandFilledOverTheOutlineDrawsTheWholeBoxsPixels)
{
    HaloChargeLight light = glintTestLight(200);
    const GlintSeat seats[] = {
        {Path::roundedRect({60, 60, 80, 50}, 20), {100, 85}, 50},
        {Path::roundedRect({30.5, 110.25, 40, 70}, 18), {50.3, 146.7}, 38},
        {Path::rect({120, 20, 60, 24}), {151.75, 31.2}, 24},
    };
    for (const GlintSeat& seat : seats) {
        light.shape = seat.shape;
        light.anchor = seat.anchor;
        light.thickness = seat.thickness;
        const HaloLocalShape local = HaloLocalShape::of(light.shape, light.side, light.scale);
        const double pad = 1.6 * 0.9 * seat.thickness + 1;
        const Box whole{-pad, -pad, local.box.width + pad, local.box.height + pad};
        // The band as it was: the gradient over the whole box.
        std::function<void(Layer&)> wholeBand = [&](Layer& layer) {
            auto* group = std::get_if<GroupLayer>(&layer.node);
            if (!group) return;
            for (Layer& child : group->children) wholeBand(child);
            if (!group->mask) return;
            Layer mask = *group->mask;
            auto* band = std::get_if<GroupLayer>(&mask.node);
            if (!band || band->key.rfind("haloChargeBand|", 0) != 0) return;
            auto& shape = std::get<ShapeLayer>(band->children.at(0).node);
            EXPECT_LT(shape.path.controlBounds().width * shape.path.controlBounds().height, 0.75 * whole.width * whole.height);
            shape.path = Path::rect(whole);
            group->mask = std::make_shared<const Layer>(std::move(mask));
        };
        for (const double level : {0.05, 0.2, 0.43, 0.61, 0.79, 1.0}) {
            SCOPED_TRACE(::testing::Message() << seat.anchor.x << ", " << seat.anchor.y << " at " << level);
            const Layer striped = HaloChargeFrame::layer(light, level);
            Layer boxed = striped;
            wholeBand(boxed);
            ASSERT_NE(boxed, striped);
            EXPECT_EQ(largestHaloDifference(render(striped, light.side), render(boxed, light.side)), 0);
        }
    }
}

// Early in a rise and late in a fall the glint's band has slid past the outline its line is clipped
// to: the glint is then left out of the frame, and must be one that draws no pixel at all. Swept over
// the levels of seats of several shapes, at one and two pixels a point; the sweep must also reach
// levels where the glint is left out, or it tests nothing.
TEST(HaloChargeLight, AGlintLeftOutIsOneThatDrawsNoPixel)
{
    HaloChargeLight light = glintTestLight(260);
    // Seats of a ring of twelve facing every way the band slides against, lit as the ring lights them:
    // from their middles, by a light as thick as the band they sit in (their outlines are inset from
    // it); and a flat bar lit near its lower right end.
    std::vector<GlintSeat> seats;
    for (const int i : {0, 1, 2, 4, 7, 10}) {
        DuziSlotShape capsule;
        capsule.kind = DuziSlotShape::Capsule{};
        const double mid = -std::numbers::pi / 2 + i * std::numbers::pi / 6;
        capsule.startAngle = mid - 0.42 * std::numbers::pi / 6;
        capsule.endAngle = mid + 0.42 * std::numbers::pi / 6;
        capsule.innerRadius = 78;
        capsule.outerRadius = 114;
        seats.push_back({duziSlotShapePath(capsule, {0, 0, 260, 260}), {130 + 96 * std::cos(mid), 130 + 96 * std::sin(mid)}, 60});
    }
    seats.push_back({Path::rect({40, 120, 70, 12}), {104, 128}, 20});
    for (const GlintSeat& seat : seats) {
        light.shape = seat.shape;
        light.anchor = seat.anchor;
        light.thickness = seat.thickness;
        const HaloLocalShape local = HaloLocalShape::of(light.shape, light.side, light.scale);
        int leftOut = 0, kept = 0;
        for (int i = 0; i <= 320; ++i) { // the band slides past only at the faintest levels: fine steps
            const double level = i / 400.0;
            SCOPED_TRACE(::testing::Message() << seat.anchor.x << ", " << seat.anchor.y << " at " << level);
            const HaloChargeFrame f = HaloChargeFrame::at(light, local, level);
            if (f.glint <= 0) continue;
            if (haloGlintReachesOutline(local, local.local(light.anchor), 0.9 * seat.thickness, f.shift)) {
                ++kept;
                continue;
            }
            ++leftOut;
            GroupLayer placed;
            placed.transform = AffineTransform::translation(local.box.x, local.box.y);
            placed.children.push_back(HaloChargeFrame::glintLayer(light, local, f));
            for (const double scale : {1.0, 2.0}) {
                const QImage glint = render(Layer(placed), light.side, scale);
                EXPECT_EQ(largestHaloDifference(glint, render(Layer(GroupLayer{}), light.side, scale)), 0) << scale;
            }
            const Layer frame = HaloChargeFrame::layer(light, level);
            for (const Layer& piece : frame.group()->children)
                EXPECT_NE(piece.group()->key, "haloChargeGlint|seat");
        }
        EXPECT_GE(leftOut, 3);
        EXPECT_GE(kept, 3);
    }
}

TEST(HaloAurora, EdgeRendersTheSamePixelsALapApart)
{
    const Path outline = Path::roundedRect({40, 40, 120, 70}, 24);
    const QImage first = render(HaloAuroraEdge::layer(outline, 2, {100, 75}, 1, 0.9), 200);
    const QImage lapLater = render(HaloAuroraEdge::layer(outline, 2, {100, 75}, 1, 0.9 + 2.6), 200);
    const QImage halfLap = render(HaloAuroraEdge::layer(outline, 2, {100, 75}, 1, 0.9 + 1.3), 200);
    EXPECT_EQ(first, lapLater);
    EXPECT_NE(first, halfLap);
}

// The edge is drawn from a kept stroke masked by a kept, turned gradient; it must look like the two
// strokes painted with the turning gradients themselves, at any phase, fade and off-centre anchor.
TEST(HaloAurora, KeptEdgeMatchesTheStrokesPaintedWithTheTurningGradient)
{
    const auto painted = [](const Path& shape, double scale, Vec2 centre, double fade, double elapsed) {
        const double theta = HaloAuroraEdge::phase(elapsed);
        const auto ring = [&](Rgba colour, double ends, double middle, double width) {
            const auto a = [&](double v) { return Rgba{colour.red, colour.green, colour.blue, v * fade}; };
            Stroke stroke;
            stroke.paint = AngularGradient{{{0, a(ends)}, {0.3, a(middle)}, {0.7, a(middle)}, {1, a(ends)}}, centre, theta, theta + 2 * std::numbers::pi};
            stroke.width = width;
            return Layer(ShapeLayer{shape, std::nullopt, stroke});
        };
        GroupLayer edge;
        edge.children.push_back(ring({0.62, 0.75, 1.0, 1}, 0.26, 0.08, 2.4 * scale));
        edge.children.push_back(ring({0.92, 0.95, 1.0, 1}, 0.95, 0.42, 1.3 * scale));
        return Layer(std::move(edge));
    };
    struct Case {
        Path shape;
        Vec2 centre;
        double fade, elapsed;
    };
    const Case cases[] = {
        {Path::roundedRect({40, 40, 120, 70}, 24), {100, 75}, 1, 0.9},
        {Path::roundedRect({40, 40, 120, 70}, 24), {70, 60}, 0.4, 2.1},
        {Path::circle({100, 100}, 60), {100, 100}, 1, 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        const QImage kept = render(HaloAuroraEdge::layer(c.shape, 2, c.centre, c.fade, c.elapsed), 200);
        const QImage reference = render(painted(c.shape, 2, c.centre, c.fade, c.elapsed), 200);
        ASSERT_EQ(kept.size(), reference.size());
        int largest = 0;
        for (int y = 0; y < kept.height(); ++y)
            for (int x = 0; x < kept.width(); ++x) {
                const QRgb p = kept.pixel(x, y), q = reference.pixel(x, y);
                largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            }
        // The mask's alphas and then the fade are each rounded to 8 bits on the way.
        EXPECT_LE(largest, 3);
    }
}

// The spill keeps each seat's look and its light as pictures and only moves the light: those kept
// pictures must land where a direct drawing of the same tree puts its pixels, not half a pixel off.
TEST(HaloSpill, KeptPicturesMatchTheTreeDrawnDirectly)
{
    const SceneRegistry registry = SceneRegistry::standard();
    const GalleryScene* scene = nullptr;
    for (const GalleryScene& s : registry.all())
        if (s.name == "halo-spill") scene = &s;
    ASSERT_NE(scene, nullptr);
    std::function<void(Layer&)> unkeyed = [&](Layer& layer) {
        auto* group = std::get_if<GroupLayer>(&layer.node);
        if (!group) return;
        group->key.clear();
        for (Layer& child : group->children) unkeyed(child);
        if (group->mask) {
            Layer mask = *group->mask;
            unkeyed(mask);
            group->mask = std::make_shared<const Layer>(std::move(mask));
        }
    };
    LayerTree tree = scene->build(scene->time);
    const QImage kept = LayerRenderer().renderImage(tree, scene->scale);
    for (Layer& layer : tree.layers) unkeyed(layer);
    const QImage direct = LayerRenderer().renderImage(tree, scene->scale);
    ASSERT_EQ(kept.size(), direct.size());
    int largest = 0;
    for (int y = 0; y < kept.height(); ++y)
        for (int x = 0; x < kept.width(); ++x) {
            const QRgb p = kept.pixel(x, y), q = direct.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)),
                                std::abs(qAlpha(p) - qAlpha(q))});
        }
    EXPECT_LE(largest, 2);
}

// A capsule seat of the upper left, forty points deep.
DuziSlotShape upperLeftCapsule()
{
    DuziSlotShape seat;
    seat.kind = DuziSlotShape::Capsule{};
    seat.startAngle = -1.2;
    seat.endAngle = -0.7;
    seat.innerRadius = 60;
    seat.outerRadius = 100;
    return seat;
}

// A growing disc or a sliding light masks a kept picture that is drawn afresh on each frame of the
// move. Its masks carry a clear area, so that picture keeps one size (and the renderer its memory)
// from frame to frame, or for the growing disc one of four (its square rounded up to quarters of its
// reach, so a small disc masks a small picture); the clear area must change no pixel of what the light
// alone masks.
TEST(HaloLights, MovingLightsKeepTheirPicturesSizeAndPixels)
{
    // The same layer with each mask's clear area taken away: the light alone.
    std::function<void(Layer&)> lightOnly = [&](Layer& layer) {
        auto* group = std::get_if<GroupLayer>(&layer.node);
        if (!group) return;
        for (Layer& child : group->children) lightOnly(child);
        const GroupLayer* mask = group->mask ? group->mask->group() : nullptr;
        if (mask && mask->key.empty() && mask->children.size() == 2) {
            const auto* clear = std::get_if<ShapeLayer>(&mask->children[1].node);
            if (clear && clear->fill == Fill(Rgba{0, 0, 0, 0})) group->mask = std::make_shared<const Layer>(mask->children[0]);
        }
    };
    HaloChargeLight light;
    light.shape = Path::roundedRect({60, 60, 80, 50}, 20);
    light.side = 200;
    light.scale = 2;
    light.accent = {0.3, 0.5, 1, 1};
    light.line = {1, 1, 1, 1};
    light.bloom = Rgba{0.6, 0.8, 1, 1};
    light.strength = 1;
    light.anchor = {100, 85};
    light.thickness = 50;
    light.fillColours = {{0.2, 0.9, 0.3, 1}, {0.2, 0.4, 0.9, 0.3}};
    light.fillStart = 0;
    light.fillEnd = 100;
    light.reach = 60;
    light.identity = "seat";

    HaloSpillLayer spill;
    const DuziSlotShape seat = upperLeftCapsule();
    spill.side = 260;
    spill.scale = 2;
    spill.strength = 1;
    spill.accent = {0.88, 0.93, 1, 1};
    spill.line = {0.96, 0.96, 0.96, 1};
    spill.bloom = Rgba{0.66, 0.8, 1, 1};

    struct Move {
        const char* name;
        std::function<Layer(int)> frame;
        double side;
        std::size_t sizes; // how many sizes its kept pictures may take over the move
    };
    const Move moves[] = {
        // Rising: the disc grows from a fifth of its reach to nearly all of it, the band slides.
        {"charge light", [&](int i) { return HaloChargeFrame::layer(light, 0.15 + 0.1 * i); }, 200, 4},
        // The light glides from a neighbour's centre across the seat and beyond it.
        {"spill",
         [&](int i) {
             Layer lit = HaloSpillFrame::layer(spill, seat, 0.62, {60.0 + 14 * i, 90.0 + 9 * i}, "haloSpill|seat");
             std::get<GroupLayer>(lit.node).key = "haloSpill|seat|lit"; // kept as the layer keeps it
             return lit;
         },
         260, 1},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        LayerTree tree;
        tree.size = {move.side, move.side};
        LayerRenderer kept;
        std::set<std::size_t> bytes;
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(i);
            tree.layers = {move.frame(i)};
            const QImage drawn = kept.renderImage(tree, 2);
            bytes.insert(kept.statistics().cachedBytes);
            EXPECT_LE(bytes.size(), move.sizes);
            lightOnly(tree.layers[0]);
            const QImage direct = LayerRenderer().renderImage(tree, 2);
            ASSERT_EQ(drawn.size(), direct.size());
            EXPECT_EQ(largestHaloDifference(drawn, direct), 0);
        }
    }
}

// A fully lit spill over a square of this side, at scale 2, in the light palette's colours.
HaloSpillLayer litSpill(double side)
{
    HaloSpillLayer spill;
    spill.side = side;
    spill.scale = 2;
    spill.strength = 1;
    spill.accent = {0.88, 0.93, 1, 1};
    spill.line = {0.96, 0.96, 0.96, 1};
    spill.bloom = Rgba{0.66, 0.8, 1, 1};
    return spill;
}

// A dim seat's light snaps to a coarser grid than a bright one's, so a glide redraws it less often;
// what the snap moves on screen stays within the bound a fully lit seat has on the fine grid.
TEST(HaloSpill, ADimSeatsCoarserGridStaysWithinTheBrightSeatsError)
{
    const HaloSpillLayer spill = litSpill(260);
    const DuziSlotShape seat = upperLeftCapsule();
    const double reach = 1.45 * (seat.outerRadius - seat.innerRadius);
    ASSERT_EQ(haloSpillGridStep(reach, 1), 1); // whole points: these sources are drawn where they are
    for (const double level : {0.62, 0.5, 0.25, 0.12, 0.04})
        for (const Vec2 source : {Vec2{61, 93}, Vec2{83, 101}, Vec2{130, 45}, Vec2{147, 131}}) {
            SCOPED_TRACE(::testing::Message() << "level " << level << " source " << source.x << ", " << source.y);
            Layer exact = HaloSpillFrame::layer(spill, seat, 1, source, "haloSpill|seat");
            std::get<GroupLayer>(exact.node).opacity = level;
            const Layer snapped = HaloSpillFrame::layer(spill, seat, level, source, "haloSpill|seat");
            // Under 1 / (64 √2) of full light (2.8 levels), and a level for rounding.
            EXPECT_LE(largestHaloDifference(render(snapped, spill.side), render(exact, spill.side)), 4);
        }
    EXPECT_EQ(haloSpillGridStep(reach, 0.04), 16); // the dimmest case above snaps sixteen points apart
}

// A capsule's bloom is stroked with round joins, so its picture carries no margin for mitres; on an
// outline that turns no corner the pixels are those of the mitred stroke, and a seat with corners
// keeps its mitres.
TEST(HaloSpill, RoundJoinsOnACapsuleDrawTheMitredPixels)
{
    std::function<void(Layer&)> mitred = [&](Layer& layer) {
        if (auto* shape = std::get_if<ShapeLayer>(&layer.node)) {
            if (shape->stroke && shape->stroke->join == LineJoin::round) shape->stroke->join = LineJoin::miter;
            return;
        }
        if (auto* group = std::get_if<GroupLayer>(&layer.node))
            for (Layer& child : group->children) mitred(child);
    };
    const HaloSpillLayer spill = litSpill(300);
    struct Case {
        DuziSlotShape::Kind kind;
        double start, end, inner, outer;
        Vec2 source;
    };
    // A long thin capsule, a short thick one, one so short its caps meet, and a pie piece's sector.
    for (const Case& c : {Case{DuziSlotShape::Capsule{}, -1.2, -0.7, 60, 100, {80, 90}},
                          Case{DuziSlotShape::Capsule{}, 0.3, 0.6, 40, 110, {200, 190}},
                          Case{DuziSlotShape::Capsule{}, 2.0, 2.05, 70, 120, {100, 200}},
                          Case{DuziSlotShape::Sector{}, -2.6, -2.1, 50, 120, {60, 120}}}) {
        SCOPED_TRACE(::testing::Message() << c.start << " to " << c.end);
        DuziSlotShape seat;
        seat.kind = c.kind;
        seat.startAngle = c.start;
        seat.endAngle = c.end;
        seat.innerRadius = c.inner;
        seat.outerRadius = c.outer;
        Layer round = HaloSpillFrame::layer(spill, seat, 0.62, c.source, "haloSpill|seat");
        Layer mitre = round;
        mitred(mitre);
        EXPECT_LE(largestHaloDifference(render(round, spill.side), render(mitre, spill.side)), 1);
    }
}

} // namespace
