#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/designs/pieces/DuziOrnamentLayers.h"

#include "duzi/panel/DuziPointerLight.h"
#include "duzi/panel/SolarisClock.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace vorn;

namespace {

// The kit answers every ornament through the seam with something to draw (in its settled look, as a
// frame without a store has nothing to fade from).
TEST(DuziOrnaments, TheKitServesEveryOrnament)
{
    DuziDesignKit kit;
    DuziDesignFrame frame;
    DuziSlotShape seat;
    seat.kind = DuziSlotShape::Sector{8};
    seat.startAngle = -std::numbers::pi / 2 - 0.4;
    seat.endAngle = -std::numbers::pi / 2 + 0.4;
    seat.innerRadius = 60;
    seat.outerRadius = 120;
    const Path outline = kit.path(seat, {0, 0, 300, 300});
    auto light = std::make_shared<DuziPointerLight>();
    light->updateRim(DuziPoint{0, -118});
    SolarisClock clock;
    SolarisMover mover;
    mover.clock = &clock;
    mover.position = [](double) { return Vec2{80, 0}; };
    mover.content = std::make_shared<const Layer>(ShapeLayer{Path::circle({0, 0}, 10), Fill(Rgba{1, 1, 1, 1}), std::nullopt});
    DuziDialTicks ticks{12, 120, 1, {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330}, {}, 1.3, 0};
    DuziSunkRimLight rim;
    rim.light = light;
    rim.outline = seat;
    rim.canvas = 300;
    rim.ink = {1, 1, 1, 1};
    ObsidianOrbitSweep sweep{{80, 100}, 0, 1, {1, 1, 1, 1}, {1, 1, 1, 1}, 1, 300, "seat"};
    SolarisSunlitFace face{15.75, 1, {1, 0.7, 0.3, 1}, 1, true, 90.0, 30, std::nullopt, {}};
    SolarisOrbitTrail trail{90, 15.75, 1, {1, 0.7, 0.3, 1}, 1, true, {}};
    DuziSeatBloom bloom;
    bloom.shape = outline;
    bloom.isHovered = true;
    bloom.colour = {0.4, 0.6, 1, 1};
    bloom.radius = 50;
    bloom.side = 300;

    const std::vector<DuziDesignView> views{
        SolarisSun{80, 1, true, true, "#D9923A", "#FFB347"}, face, trail, mover, rim, sweep,
        DuziConsoleHalo{120, 1, {0.3, 0.9, 1, 1}, false, "hub"}, ticks,
        DuziDialSeatHover{outline, true, {1, 0.4, 0.1, 1}, false, 60, 120, 300, {}}, bloom,
        DuziEdgeCentreHover{true, 1, 90, {}}, DuziEdgeDiscHover{outline, true, 1, {}}};
    for (std::size_t i = 0; i < views.size(); ++i) {
        const DuziDesignDrawing drawing = kit.draw(views[i], frame);
        EXPECT_FALSE(drawing.layer == Layer{}) << "view " << i;
    }
    const Layer hub(ShapeLayer{Path::circle({0, 0}, 10), Fill(Rgba{0, 0, 0, 1}), std::nullopt});
    EXPECT_TRUE(kit.apply(ObsidianHubHoverFeel{true, 1, true}, {hub, false, std::nullopt}, frame).layer.group()->shadow);
    const Box centred = kit.path(DuziCenteredShape{Path::circle({5, 5}, 5), {10, 10}}, {0, 0, 30, 30}).controlBounds();
    EXPECT_NEAR(centred.x, 10, 1e-9);
    EXPECT_NEAR(centred.y, 10, 1e-9);
    EXPECT_NEAR(centred.width, 10, 1e-9);
}

} // namespace

// Ornaments build their groups from braced lists every frame: the group, blurred and keyed helpers
// must give the tree a vector gives (so pixels cannot change) and hold the very layers handed in,
// their outlines moved rather than copied.
TEST(DuziOrnamentLayers, BracedListsAreMovedIntoTheirGroups)
{
    using namespace vorn::ornament;
    const auto given = [] {
        return std::vector<Layer>{filled(Path::circle({40, 40}, 12), Fill{Rgba{1, 1, 1, 0.5}}),
                                  stroked(Path::rect({10, 10, 30, 30}), Fill{Rgba{0, 0, 0, 0.3}}, 2)};
    };
    const auto buffer = [](const Layer& layer) { return std::get<ShapeLayer>(layer.node).path.elements().data(); };
    const std::vector<Layer> expected = given();

    struct Case {
        const char* name;
        GroupLayer (*fromList)(std::vector<Layer>&);
        GroupLayer fromVector;
    };
    const Case cases[] = {
        {"group", [](std::vector<Layer>& l) { return group({std::move(l[0]), std::move(l[1])}); }, group(expected)},
        {"blurred", [](std::vector<Layer>& l) { return blurred({std::move(l[0]), std::move(l[1])}, 3, 0.5); },
         blurred(expected, 3, 0.5)},
        {"keyed", [](std::vector<Layer>& l) { return keyed("k", {std::move(l[0]), std::move(l[1])}); },
         keyed("k", expected)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Layer> layers = given();
        const std::vector<const PathElement*> buffers{buffer(layers[0]), buffer(layers[1])};
        const GroupLayer built = c.fromList(layers);
        EXPECT_EQ(built, c.fromVector);
        ASSERT_EQ(built.children.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(buffer(built.children[i]), buffers[i]) << "layer " << i << " was copied";
    }
}
