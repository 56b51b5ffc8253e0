#include "SeatFixture.h"
#include "ViewFixture.h"

#include "base/FakeScheduler.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/panel/SolarisClock.h"
#include "duzi/view/DuziSeatLayers.h"
#include "duzi/view/DuziViewBody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

using namespace vorn;
using namespace vorn::test;

namespace {

DuziViewContext ringOf(KitWorld& world, DuziThemeKind design, bool motion, std::vector<int> counts = {8, 6})
{
    DuziGroup group = ring(std::move(counts));
    world.show(DuziView::live(group, configWith(group, design, motion), std::nullopt));
    return world.context();
}

} // namespace

TEST(DuziSeatLayers, WhichDesignsHideTheirSeatsBeforeArrival)
{
    const struct {
        DuziThemeKind design;
        bool motion;
        bool hidden;
        bool shown; // drawn before the ring has appeared
    } cases[] = {
        {DuziThemeKind::original, true, false, true}, // a signature: never hidden
        {DuziThemeKind::console, true, false, true},
        {DuziThemeKind::obsidian, true, false, false}, // not hidden: the guide trace swells them in
        {DuziThemeKind::dial, true, true, false},
        {DuziThemeKind::halo, true, true, false},
        {DuziThemeKind::dial, false, false, true},     // motion off: opaque at once
    };
    for (const auto& c : cases) {
        KitWorld world;
        const DuziViewContext context = ringOf(world, c.design, c.motion);
        EXPECT_EQ(DuziSeatLayers::seatsHidden(context), c.hidden) << duziCaseName(c.design) << " motion " << c.motion;
        const DuziDesignDrawing seat = DuziSeatLayers::duziSeat(context, 0, 0, context.view.group.layers[0].slots[0], false, 40,
                                                                {1, 1, 1, 1}, c.design);
        const GroupLayer* drawn = seat.layer.group()->children.front().group();
        EXPECT_EQ(drawn->opacity, c.shown ? 1 : context.profile().hiddenOpacity) << duziCaseName(c.design);
    }
}

TEST(DuziSeatLayers, MotionOffLeavesNoLeaveAnimationAndTheDialArrivesAtOnce)
{
    KitWorld still;
    const DuziViewContext off = ringOf(still, DuziThemeKind::original, false);
    EXPECT_FALSE(off.motion.seatLeaveFade(1, 2, 0, 6, 8));
    EXPECT_EQ(DuziSeatLayers::layerArrivalFactor(off), 1);
    EXPECT_FALSE(DuziSeatLayers::layerArrivalAnimation(off));

    KitWorld dial;
    const DuziViewContext before = ringOf(dial, DuziThemeKind::dial, true);
    EXPECT_EQ(DuziSeatLayers::layerArrivalFactor(before), 1); // instant, no signature: 1 before appearing
    KitWorld halo;
    const DuziViewContext waiting = ringOf(halo, DuziThemeKind::halo, true);
    EXPECT_EQ(DuziSeatLayers::layerArrivalFactor(waiting), 0);
    halo.state->hasAppeared = true;
    const DuziViewContext shown = halo.context();
    EXPECT_EQ(DuziSeatLayers::layerArrivalFactor(shown), 1);
    const auto animation = DuziSeatLayers::layerArrivalAnimation(shown);
    ASSERT_TRUE(animation);
    EXPECT_NEAR(animation->delay, shown.profile().layerDelay * 1 * shown.motion.tuning().stagger + 0.2, 1e-12);
}

TEST(DuziSeatLayers, OuterLayersLeaveFirst)
{
    KitWorld world;
    const DuziViewContext context = ringOf(world, DuziThemeKind::halo, true, {8, 8, 8});
    const auto inner = context.motion.seatLeaveFade(0, 3, 0, 8, 8);
    const auto outer = context.motion.seatLeaveFade(2, 3, 0, 8, 8);
    ASSERT_TRUE(inner && outer);
    EXPECT_GT(inner->delay, outer->delay);
}

TEST(DuziSeatLayers, SeatInputsFromTheView)
{
    KitWorld world;
    DuziGroup group = ring({6});
    DuziConfiguration config = configWith(group, DuziThemeKind::ceramic);
    config.appearance.palette = DuziPalette::dark;
    std::vector<std::optional<DuziSlotIndex>> reported;
    std::vector<DuziSlotIndex> activated;
    DuziView view = DuziView::preview(group, config);
    view.selected = DuziSlotIndex{0, 2};
    view.onHover = [&](std::optional<DuziSlotIndex> seat) { reported.push_back(seat); };
    view.onActivate = [&](DuziSlotIndex seat) { activated.push_back(seat); };
    world.show(view);
    const DuziViewContext context = world.context();
    const DuziWedgeView selected = DuziSeatLayers::wedge(context, 0, 2, group.layers[0].slots[2], 40, {1, 1, 1, 1});
    EXPECT_TRUE(selected.isHovered); // the preview draws its selection as hovered
    EXPECT_TRUE(selected.isSelected);
    EXPECT_TRUE(selected.spotOnly);
    EXPECT_EQ(selected.side, context.geometry.size());
    EXPECT_EQ(selected.title, "App 2");
    selected.onHover(true);
    selected.onHover(false);
    selected.onActivate();
    EXPECT_EQ(reported, (std::vector<std::optional<DuziSlotIndex>>{DuziSlotIndex{0, 2}, std::nullopt}));
    EXPECT_EQ(activated, (std::vector<DuziSlotIndex>{{0, 2}}));
    const DuziWedgeView other = DuziSeatLayers::wedge(context, 0, 1, group.layers[0].slots[1], 40, {1, 1, 1, 1});
    EXPECT_FALSE(other.isHovered);
    EXPECT_FALSE(other.isSelected);
}

TEST(DuziSeatLayers, EverySeatIsAnAccessibleButton)
{
    KitWorld world;
    DuziGroup group = ring({4, 3});
    std::vector<DuziSlotIndex> activated;
    DuziView view = DuziView::live(group, configWith(group), std::nullopt);
    view.onActivate = [&](DuziSlotIndex seat) { activated.push_back(seat); };
    world.show(view);
    const auto elements = DuziSeatLayers::seatElements(world.context());
    ASSERT_EQ(elements.size(), 7u);
    EXPECT_EQ(elements[5].label, "App 5");
    EXPECT_EQ(elements[5].role, DuziAccessibleElement::Role::button);
    elements[5].action();
    EXPECT_EQ(activated, (std::vector<DuziSlotIndex>{{1, 1}}));
    // Each element's frame is its seat's outline, in the view's space.
    const DuziViewContext context = world.context();
    const double half = context.geometry.size() / 2;
    std::size_t i = 0;
    for (int layer = 0; layer < 2; ++layer)
        for (int slot = 0; slot < (layer == 0 ? 4 : 3); ++slot, ++i) {
            SCOPED_TRACE(i);
            const DuziWedgeView seat = DuziSeatLayers::wedge(context, layer, slot, group.layers[layer].slots[slot], 0, {});
            const Box b = seat.outline(context.pieces()).controlBounds();
            EXPECT_NEAR(elements[i].frame.x, b.x + context.centre().x - half, 1e-9);
            EXPECT_NEAR(elements[i].frame.y, b.y + context.centre().y - half, 1e-9);
            EXPECT_NEAR(elements[i].frame.width, b.width, 1e-9);
            EXPECT_NEAR(elements[i].frame.height, b.height, 1e-9);
            EXPECT_GT(b.width, 0);
        }
    const DuziViewFrame frame = DuziViewBody::build(*world.state, world.scheduler.now());
    EXPECT_EQ(std::count_if(frame.elements.begin(), frame.elements.end(),
                            [](const DuziAccessibleElement& e) { return e.label == "App 0"; }),
              1);
}

TEST(DuziSeatLayers, SeatCacheKeyFollowsTheRingBuiltLast)
{
    // Rings built in turn, each differing from the one before in one thing the seat's raster depends
    // on (its group, its design, its scale), then the first again: the seat's key is the same whenever
    // the same ring is built, and differs between rings, so no ring is drawn from another's rasters.
    const DuziGroup first = ring({6});
    const DuziGroup second = ring({6});
    const struct {
        const DuziGroup* group;
        DuziThemeKind design;
        double scale;
    } rings[] = {
        {&first, DuziThemeKind::original, 1},  {&second, DuziThemeKind::original, 1}, {&second, DuziThemeKind::ceramic, 1},
        {&second, DuziThemeKind::ceramic, 2}, {&first, DuziThemeKind::original, 1},
    };
    std::vector<std::string> keys;
    for (const auto& r : rings) {
        KitWorld world;
        DuziConfiguration config = configWith(*r.group, r.design);
        config.scale = r.scale;
        world.show(DuziView::live(*r.group, config, std::nullopt));
        const DuziViewContext context = world.context();
        const std::string key = DuziSeatLayers::wedge(context, 0, 3, r.group->layers[0].slots[3], 0, {}).cacheKey;
        EXPECT_NE(key.find(r.group->id.toString()), std::string::npos) << key;
        EXPECT_NE(key.find(context.look.lookKey()), std::string::npos) << key;
        keys.push_back(key);
    }
    for (std::size_t i = 1; i + 1 < keys.size(); ++i) EXPECT_NE(keys[i], keys[i - 1]) << "ring " << i;
    EXPECT_EQ(keys.front(), keys.back());
}

TEST(DuziSeatLayers, ArrivalOnlyCompositesACachedSeat)
{
    KitWorld world;
    DuziGroup group = ring({6});
    DuziConfiguration config = configWith(group, DuziThemeKind::dial, true);
    world.show(DuziView::live(group, config, std::nullopt));
    DuziViewBody::build(*world.state, world.scheduler.now());
    DuziViewHandlers::appear(*world.state);
    std::string key;
    for (int i = 0; i < 120; ++i) {
        world.scheduler.advance(1.0 / 60);
        const DuziViewContext context = world.context();
        const DuziDesignDrawing seat = DuziSeatLayers::duziSeat(context, 0, 3, group.layers[0].slots[3], false, 40, {1, 1, 1, 1},
                                                                DuziThemeKind::dial);
        const GroupLayer* drawn = seat.layer.group()->children.front().group();
        if (!drawn->key.empty()) {
            if (key.empty()) key = drawn->key;
            EXPECT_EQ(drawn->key, key); // the arrival never changes what the seat's pixels are keyed on
        }
    }
    EXPECT_FALSE(key.empty());
    // Hovering the seat changes its key.
    world.show(DuziView::live(group, config, DuziSlotIndex{0, 3}));
    world.scheduler.advance(2);
    const DuziViewContext hovered = world.context();
    const DuziDesignDrawing seat =
        DuziSeatLayers::duziSeat(hovered, 0, 3, group.layers[0].slots[3], false, 40, {1, 1, 1, 1}, DuziThemeKind::dial);
    EXPECT_NE(seat.layer.group()->children.front().group()->key, key);
}

TEST(DuziSeatLayers, SeatsLayerFramedCoversTheHub)
{
    KitWorld world;
    const DuziViewContext context = ringOf(world, DuziThemeKind::original, false, {5});
    EXPECT_EQ(DuziSeatLayers::seatsLayer(context, false).group()->children.size(), 5u);
    EXPECT_EQ(DuziSeatLayers::seatsLayer(context, true).group()->children.size(), 6u);
}

namespace {

// Whether a group in the tree turns its content by `angle` (about any point).
bool turnsBy(const Layer& layer, double angle)
{
    const GroupLayer* group = layer.group();
    if (!group) return false;
    const AffineTransform& t = group->transform;
    if (std::abs(t.a - std::cos(angle)) < 1e-9 && std::abs(t.b - std::sin(angle)) < 1e-9 && std::abs(t.b) > 1e-6) return true;
    for (const Layer& child : group->children)
        if (turnsBy(child, angle)) return true;
    return false;
}

} // namespace

TEST(DuziSeatLayers, LitSolarisMoonFacesTheSun)
{
    KitWorld world;
    DuziGroup group = ring({6});
    DuziConfiguration config = configWith(group, DuziThemeKind::solaris);
    config.appearance.hoverLook = DuziHoverLook::glow;
    DuziView view = DuziView::preview(group, config);
    view.selected = DuziSlotIndex{0, 1}; // the preview lights its selection
    world.show(view);
    const DuziViewContext context = world.context();
    const DuziPoint moon = DuziGeometry::point(context.geometry.seatPolar(0, 1, 6, false));
    const double towardsSun = std::atan2(moon.y, moon.x) + std::numbers::pi;
    world.pieces.clear();
    const DuziDesignDrawing seat =
        DuziSeatLayers::duziSeat(context, 0, 1, group.layers[0].slots[1], false, 40, {1, 0.7, 0.3, 1}, DuziThemeKind::solaris);
    // The face and its wake are drawn with the sun on their +x side, so both are turned towards the centre.
    EXPECT_TRUE(turnsBy(seat.layer, towardsSun));
}

namespace {

// Every keyed group in `layer`, nested ones too.
void keyedGroups(const Layer& layer, std::vector<const GroupLayer*>& out)
{
    const GroupLayer* group = layer.group();
    if (!group) return;
    if (!group->key.empty()) out.push_back(group);
    for (const Layer& child : group->children) keyedGroups(child, out);
}

const GroupLayer* keyedEndingWith(const Layer& layer, const std::string& ending)
{
    std::vector<const GroupLayer*> keyed;
    keyedGroups(layer, keyed);
    for (const GroupLayer* group : keyed)
        if (group->key.ends_with(ending)) return group;
    return nullptr;
}

Vec2 middleOf(const Box& b) { return {b.x + b.width / 2, b.y + b.height / 2}; }

// A solaris ring of eight moons, drawn by the design's own pieces, turning past its arrival, a frame
// every sixtieth of a second.
struct TurningMoons {
    FakeScheduler scheduler{100};
    DuziDesignKit kit;
    DuziViewState state{DuziViewServices{scheduler, kit}};
    DuziGroup group = ring({8});
    DuziDesignEnvironment environment;

    TurningMoons()
    {
        // The live clock is the process's own: frames of this ring must not start from another test's.
        SolarisClock::live().reset();
        DuziViewHandlers::update(state, DuziView::live(group, configWith(group, DuziThemeKind::solaris), std::nullopt));
        DuziViewHandlers::appear(state);
    }
    LayerTree next()
    {
        scheduler.advance(1.0 / 60);
        environment.mediaTime = 1e5 + scheduler.now();
        return DuziViewBody::build(state, scheduler.now(), environment).tree;
    }
    DuziViewContext context() { return DuziViewContext::make(*state.view(), state, scheduler.now(), environment); }
};

} // namespace

// The renderer keeps one picture under a key: a key that names a new picture on every tick makes it draw
// that picture afresh each time (a moon, or the whole ring kept as one). As the moons turn, each key
// keeps naming the same picture, and a moon's pictures come round again (a few fractions of a point
// apart) instead of new ones every tick.
TEST(DuziSeatLayers, TurningMoonsComeBackToTheirKeptPictures)
{
    TurningMoons moons;
    std::map<std::string, GroupLayer> seen;
    std::map<std::string, std::set<std::string>> phases; // per moon picture, the fractions it was drawn at
    int renamed = 0;
    for (int frame = 0; frame < 240; ++frame) {
        const LayerTree tree = moons.next();
        if (frame < 90) continue; // the arrival
        std::vector<const GroupLayer*> keyed;
        for (const Layer& layer : tree.layers) keyedGroups(layer, keyed);
        for (const GroupLayer* group : keyed) {
            auto [it, made] = seen.try_emplace(group->key, *group);
            if (!made && !it->second.sameContent(*group)) {
                ++renamed;
                ADD_FAILURE() << group->key << " names a new picture at frame " << frame;
                it->second = *group;
            }
            if (const std::size_t at = group->key.find("|@"); at != std::string::npos) {
                const std::size_t end = group->key.find('|', at + 2);
                phases[group->key.substr(0, at) + (end == std::string::npos ? "" : group->key.substr(end))].insert(
                    group->key.substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2));
            }
        }
        if (renamed > 3) break;
    }
    EXPECT_EQ(renamed, 0);
    ASSERT_GE(phases.size(), 8u) << "each moon's pictures are kept under its fraction";
    for (const auto& [picture, fractions] : phases) EXPECT_LE(fractions.size(), 16u) << picture;
}

// A moon's seat, its ring and its disc in the plate are drawn at one point, within an eighth of a point
// of where its orbit puts it.
TEST(DuziSeatLayers, TurningMoonsAreDrawnOnTheirOrbits)
{
    TurningMoons moons;
    for (int frame = 0; frame < 150; ++frame) moons.next();
    moons.next();
    const DuziViewContext c = moons.context();
    std::optional<Layer> plate = DuziSeatLayers::plate(c);
    ASSERT_TRUE(plate && plate->group());
    ASSERT_EQ(plate->group()->children.size(), 8u);
    for (int slot = 0; slot < 8; ++slot) {
        const DuziPoint orbit = DuziGeometry::point(c.geometry.seatPolar(0, slot, 8, false));
        const Vec2 expected{c.centre().x + orbit.x, c.centre().y + orbit.y};
        std::vector<Vec2> drawn;
        // The disc under the moon.
        std::vector<const ShapeLayer*> shapes;
        const std::function<void(const Layer&)> collect = [&](const Layer& layer) {
            if (const auto* shape = std::get_if<ShapeLayer>(&layer.node)) shapes.push_back(shape);
            if (const GroupLayer* group = layer.group())
                for (const Layer& child : group->children) collect(child);
        };
        collect(plate->group()->children[static_cast<std::size_t>(slot)]);
        ASSERT_EQ(shapes.size(), 1u);
        drawn.push_back(middleOf(shapes.front()->path.controlBounds()));
        // The moon's ring, placed with its seat.
        const DuziDesignDrawing seat = DuziSeatLayers::duziSeat(c, 0, slot, moons.group.layers[0].slots[static_cast<std::size_t>(slot)],
                                                                false, 40, {1, 1, 1, 1}, DuziThemeKind::original);
        const GroupLayer* placed = seat.layer.group();
        ASSERT_TRUE(placed && !placed->children.empty() && placed->children.front().group());
        const GroupLayer& posed = *placed->children.front().group();
        const GroupLayer* ring = keyedEndingWith(seat.layer, "|solaris.ring");
        ASSERT_TRUE(ring && !ring->children.empty());
        const auto* circle = std::get_if<ShapeLayer>(&ring->children.front().node);
        ASSERT_TRUE(circle);
        drawn.push_back(posed.transform.then(placed->transform).map(middleOf(circle->path.controlBounds())));
        for (const Vec2 at : drawn) {
            EXPECT_NEAR(at.x, expected.x, 0.125 + 1e-9) << "moon " << slot;
            EXPECT_NEAR(at.y, expected.y, 0.125 + 1e-9) << "moon " << slot;
        }
        EXPECT_NEAR(drawn[0].x, drawn[1].x, 1e-9) << "moon " << slot;
        EXPECT_NEAR(drawn[0].y, drawn[1].y, 1e-9) << "moon " << slot;
    }
}
