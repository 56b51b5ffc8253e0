#include "FanFixture.h"
#include "ViewFixture.h"

#include "duzi/panel/DuziPointerLight.h"
#include "duzi/view/DuziCoreStack.h"
#include "duzi/view/DuziFanItems.h"
#include "duzi/view/DuziSeatPlacement.h"
#include "duzi/view/DuziHubGlyphLayers.h"
#include "duzi/view/DuziViewBody.h"
#include "model/DuziBrand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

using namespace vorn;
using namespace vorn::test;

namespace {

const DuziThemeKind designs[] = {DuziThemeKind::original, DuziThemeKind::chrome, DuziThemeKind::obsidian,
                                 DuziThemeKind::ceramic,  DuziThemeKind::halo,   DuziThemeKind::console,
                                 DuziThemeKind::dial,     DuziThemeKind::solaris};

bool has(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Names must appear in this relative order whenever present.
const std::vector<std::string> stackOrder{"body", "dialTicks", "signatureOverlay", "fan", "hoverGlow", "pointerGlow", "sunkRimLight",
                                          "haloEcho", "haloSpill", "selectedHighlight", "consoleFanRail", "glyphs",
                                          "fanGlyphs", "dialMarker", "closeGlyph", "removeButton", "dragGhost",
                                          "removeBadge", "slotLabels"};
const std::vector<std::string> coreOrder{"solarisTrace", "plate", "ceramicMetalEdge", "obsidianSweep", "seats",
                                         "seatMetalEdge", "hub", "haloCentreLight"};

void expectOrdered(const std::vector<std::string>& names, const std::vector<std::string>& order)
{
    std::size_t at = 0;
    for (const auto& name : names) {
        const auto found = std::find(order.begin() + static_cast<std::ptrdiff_t>(at), order.end(), name);
        ASSERT_NE(found, order.end()) << name << " out of order";
        at = static_cast<std::size_t>(found - order.begin()) + 1;
    }
}

} // namespace

TEST(DuziViewBody, LayersPresentAndOrderedForEveryDesignMotionAndHost)
{
    for (DuziThemeKind design : designs)
        for (bool motion : {true, false})
            for (bool preview : {false, true}) {
                ViewWorld world;
                DuziGroup group = ring({6, 6});
                DuziConfiguration config = configWith(group, design, motion);
                config.appearance.showsSlotLabels = true;
                config.appearance.hoverLook = DuziHoverLook::glow;
                world.show(preview ? DuziView::preview(group, config) : DuziView::live(group, config, DuziSlotIndex{0, 1}));
                DuziViewHandlers::appear(*world.state);
                world.scheduler.runPending();
                const DuziViewFrame frame = DuziViewBody::build(*world.state, world.scheduler.now());
                const std::string where = std::string(duziCaseName(design)) + (motion ? " motion" : " still") +
                                          (preview ? " preview" : " live");
                expectOrdered(frame.stack, stackOrder);
                expectOrdered(frame.core, coreOrder);
                const auto& p = world.context().profile();
                EXPECT_TRUE(has(frame.stack, "body")) << where;
                EXPECT_TRUE(has(frame.stack, "closeGlyph")) << where;
                EXPECT_TRUE(has(frame.stack, "glyphs")) << where;
                EXPECT_EQ(has(frame.stack, "dialTicks"), design == DuziThemeKind::dial) << where;
                EXPECT_EQ(has(frame.stack, "signatureOverlay"),
                          motion && p.signature != DuziSignature::none && design != DuziThemeKind::solaris)
                    << where;
                EXPECT_EQ(has(frame.stack, "fan"), preview) << where; // no fan is open on the live ring
                EXPECT_EQ(has(frame.stack, "dialMarker"), design == DuziThemeKind::dial && motion && p.ratchetSteps >= 1) << where;
                const bool labelled = design == DuziThemeKind::original || design == DuziThemeKind::chrome ||
                                      design == DuziThemeKind::ceramic || design == DuziThemeKind::console ||
                                      design == DuziThemeKind::dial;
                EXPECT_EQ(has(frame.stack, "slotLabels"), labelled) << where;
                EXPECT_EQ(has(frame.core, "solarisTrace"), design == DuziThemeKind::solaris) << where;
                EXPECT_TRUE(has(frame.core, "plate")) << where;
                EXPECT_TRUE(has(frame.core, "seats")) << where;
                EXPECT_TRUE(has(frame.core, "hub")) << where;
                EXPECT_FALSE(has(frame.core, "ceramicMetalEdge")) << where;
                EXPECT_FALSE(has(frame.core, "seatMetalEdge")) << where;
                EXPECT_EQ(has(frame.core, "obsidianSweep"), design == DuziThemeKind::obsidian && !preview) << where;
                EXPECT_EQ(has(frame.core, "haloCentreLight"), design == DuziThemeKind::halo) << where;
                EXPECT_DOUBLE_EQ(frame.tree.size.x, world.context().geometry.frameSize());
            }
}

TEST(DuziViewBody, MetalEdgesOnlyWithTheMetalPalette)
{
    const struct {
        DuziThemeKind design;
        const char* edge;
    } cases[] = {{DuziThemeKind::ceramic, "ceramicMetalEdge"}, {DuziThemeKind::console, "seatMetalEdge"},
                 {DuziThemeKind::dial, "seatMetalEdge"}};
    for (const auto& c : cases) {
        ViewWorld world;
        DuziGroup group = ring({6});
        DuziConfiguration config = configWith(group, c.design, false);
        config.appearance.palette = DuziPalette::metalV2;
        world.show(DuziView::live(group, config, std::nullopt));
        EXPECT_TRUE(has(DuziViewBody::build(*world.state, 0).core, c.edge)) << c.edge;
    }
}

TEST(DuziViewBody, HubShadowAndSizeRules)
{
    const struct {
        DuziThemeKind design;
        DuziPalette palette;
        bool liquid;
        bool shadow;
        double k;
    } cases[] = {
        {DuziThemeKind::original, DuziPalette::dark, false, true, 1},   {DuziThemeKind::original, DuziPalette::light, false, false, 1},
        {DuziThemeKind::chrome, DuziPalette::dark, false, false, 1},    {DuziThemeKind::ceramic, DuziPalette::dark, true, false, 1},
        {DuziThemeKind::ceramic, DuziPalette::dark, false, true, 1},    {DuziThemeKind::halo, DuziPalette::dark, false, true, 0.5},
        {DuziThemeKind::obsidian, DuziPalette::light, false, true, 0.62}, // painted dark, shrunk
    };
    for (const auto& c : cases) {
        ViewWorld world;
        DuziGroup group = ring({6});
        DuziConfiguration config = configWith(group, c.design, false);
        config.appearance.palette = c.palette;
        config.appearance.liquidGlass = c.liquid;
        config.appearance.trueLiquidGlass = false;
        world.show(DuziView::live(group, config, std::nullopt));
        const DuziViewContext ctx = world.context();
        EXPECT_EQ(DuziCoreStack::hubCastsShadow(ctx), c.shadow) << static_cast<int>(c.design);
        EXPECT_DOUBLE_EQ(DuziCoreStack::hubDiameter(ctx), c.k * 2 * ctx.geometry.centerRadius) << static_cast<int>(c.design);
    }
}

TEST(DuziViewBody, AccessibilityNamesTheRingAndTheHubClosesIt)
{
    ViewWorld world;
    DuziGroup group = ring({6}, "Work");
    int closed = 0;
    DuziView view = DuziView::live(group, configWith(group), std::nullopt);
    view.onClose = [&] { ++closed; };
    world.show(view);
    const DuziViewFrame frame = DuziViewBody::build(*world.state, 0);
    ASSERT_EQ(frame.elements.size(), 8u); // the ring, its hub and its six seats
    EXPECT_EQ(frame.elements[0].label, DuziBrand::name + ", Work");
    EXPECT_EQ(frame.elements[1].label, "Close the ring");
    frame.elements[1].action();
    EXPECT_EQ(closed, 1);
}

TEST(DuziViewBody, StaticPiecesCarryKeysNamingRingLookAndScale)
{
    ViewWorld world;
    DuziGroup group = ring({6});
    world.show(DuziView::live(group, configWith(group, DuziThemeKind::original, false), std::nullopt));
    const DuziViewFrame frame = DuziViewBody::build(*world.state, 0);
    std::vector<std::string> keys;
    std::function<void(const Layer&)> walk = [&](const Layer& layer) {
        if (const GroupLayer* g = layer.group()) {
            if (!g->key.empty()) keys.push_back(g->key);
            for (const Layer& child : g->children) walk(child);
        }
    };
    for (const Layer& layer : frame.tree.layers) walk(layer);
    const std::string id = group.id.toString();
    const auto count = [&](const std::string& prefix) {
        return std::count_if(keys.begin(), keys.end(), [&](const std::string& k) {
            return k.rfind(prefix, 0) == 0 && k.find(id) != std::string::npos && k.find("original.none.auto") != std::string::npos;
        });
    };
    EXPECT_EQ(count("plate|"), 1);
    EXPECT_EQ(count("seat|"), 6);
    EXPECT_EQ(count("hub|"), 1);
    EXPECT_EQ(count("close|"), 1);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end()); // one subtree per key
}

TEST(DuziViewBody, TheConsoleHaloAsksForFramesWhileItPulses)
{
    ViewWorld world;
    DuziGroup group = ring({6});
    world.show(DuziView::live(group, configWith(group, DuziThemeKind::console), std::nullopt));
    EXPECT_EQ(DuziViewBody::build(*world.state, 0).tree.tickInterval, 1.0 / 30.0);
    DuziDesignEnvironment still;
    still.reduceMotion = true;
    EXPECT_FALSE(DuziViewBody::build(*world.state, 0, still).tree.tickInterval);
    world.show(DuziView::live(group, configWith(group, DuziThemeKind::original), std::nullopt));
    EXPECT_FALSE(DuziViewBody::build(*world.state, 0).tree.tickInterval);
}

// A live Solaris ring's moons fly out along their ray: the orbit trace fades in over 0.4·d·L after
// 0.3·d·L (d the profile's opening over 0.7, L the tuning's length) and the plate eases in over 0.1 s
// once every seat has arrived; leaving, the plate goes in 0.04 s and the trace fades as it came. Without
// motion both stand at once.
TEST(DuziViewBody, SolarisTraceAndPlateFadeWithTheArrival)
{
    for (const bool motion : {true, false}) {
        ViewWorld world;
        DuziGroup group = ring({5});
        DuziConfiguration config = configWith(group, DuziThemeKind::solaris, motion);
        DuziDesignTuning longer;
        longer.length = 1.5;
        config.motion.setTuning(longer, DuziThemeKind::solaris);
        world.show(DuziView::live(group, config, std::nullopt));
        const auto trace = [&] { return DuziCoreStack::traceOpacity(world.context()); };
        const auto plate = [&] { return DuziCoreStack::plateOpacity(world.context()); };
        if (!motion) {
            EXPECT_EQ(trace(), 1);
            EXPECT_EQ(plate(), 1);
            continue;
        }
        EXPECT_EQ(trace(), 0) << "before the ring appears";
        EXPECT_EQ(plate(), 0) << "before the ring appears";
        const DuziViewContext first = world.context();
        const double d = first.profile().openDuration / 0.7 * 1.5;
        const double span = first.motion.arrivalSpan(1, 5);
        ASSERT_GT(span, 0.05);
        DuziViewHandlers::appear(*world.state);
        world.scheduler.advance(0); // the ring appears on the next turn, and a frame is drawn at once
        trace();
        plate();
        world.scheduler.advance(0.25 * d);
        EXPECT_EQ(trace(), 0) << "the trace waits 0.3·d·L";
        world.scheduler.advance(0.25 * d); // halfway through its fade
        EXPECT_GT(trace(), 0.3);
        EXPECT_LT(trace(), 0.7);
        world.scheduler.advance(span - 0.5 * d - 0.02);
        EXPECT_EQ(plate(), 0) << "the plate waits for the seats";
        world.scheduler.advance(0.07);
        EXPECT_GT(plate(), 0.2);
        EXPECT_LT(plate(), 1);
        world.scheduler.advance(2 * d + 1);
        EXPECT_EQ(trace(), 1);
        EXPECT_EQ(plate(), 1);

        DuziView leaving = *world.state->view();
        leaving.isLeaving = true;
        world.show(leaving);
        plate();
        trace();
        world.scheduler.advance(0.02);
        EXPECT_NEAR(plate(), 0.5, 0.01) << "linear over 0.04 s";
        world.scheduler.advance(0.03);
        EXPECT_EQ(plate(), 0);
        EXPECT_EQ(trace(), 1) << "the trace keeps its own delay when leaving";
        world.scheduler.advance(2 * d);
        EXPECT_EQ(trace(), 0);
    }
}

// The pointer light's glow stands where the ring's panel steers the light, a disc of the glow's radius
// centred on the light's point; it is absent while the light is off, has no point, or the ring has no
// light (the settings preview).
TEST(DuziViewBody, ThePointerGlowStandsOnTheLightsPoint)
{
    ViewWorld world;
    DuziGroup group = ring({6});
    DuziConfiguration config = configWith(group, DuziThemeKind::chrome, false);
    config.appearance.pointerLight = 0.7;
    const auto light = std::make_shared<DuziPointerLight>();
    DuziView view = DuziView::live(group, config, std::nullopt);
    view.pointerLight = light;
    world.show(view);
    EXPECT_FALSE(has(DuziViewBody::build(*world.state, 0).stack, "pointerGlow")) << "no point yet";

    light->update(DuziPoint{30, -20});
    const DuziViewContext c = world.context();
    const auto glow = DuziHubGlyphLayers::pointerGlow(c);
    ASSERT_TRUE(glow);
    EXPECT_TRUE(has(DuziViewBody::build(*world.state, 0).stack, "pointerGlow"));
    const double r = c.geometry.pointerGlowRadius(config.appearance);
    ASSERT_GT(r, 0);
    // The disc's square (side 2r) has its middle on the light's point.
    const Vec2 middle = glow->group()->transform.map({r, r});
    EXPECT_NEAR(middle.x, c.centre().x + 30, 1e-9);
    EXPECT_NEAR(middle.y, c.centre().y - 20, 1e-9);

    config.appearance.pointerLight = 0;
    view.config = config;
    world.show(view);
    EXPECT_FALSE(DuziHubGlyphLayers::pointerGlow(world.context())) << "the light is off";
    config.appearance.pointerLight = 0.7;
    world.show(DuziView::preview(group, config));
    EXPECT_FALSE(DuziHubGlyphLayers::pointerGlow(world.context())) << "the preview has no light";
}

// The obsidian sweep lights what the pointer is on: from the hub, every layer's two guides one after
// another (inner first, at 0.8, then the middle one at 1.2); from a seat, only its own layer's two guides
// at once, from the seat's direction; from a fan item, its parent's guides from the item's direction.
// On dark paint its lines lean toward white over the glow.
TEST(DuziViewBody, TheObsidianSweepLightsTheHoveredLayersGuides)
{
    FanWorld world(DuziThemeKind::obsidian, false, false, 3);
    DuziGroup two = world.outer;
    two.layers.push_back(DuziLayer{std::vector<DuziAction>(6, DuziAction::empty())});
    world.config.groups[0] = two;
    world.outer = two;
    world.config.appearance.hoverLook = DuziHoverLook::glow;
    DuziView view = DuziView::live(two, world.config, std::nullopt);
    const auto spotWith = [&](const std::function<void(DuziView&)>& change) {
        DuziView shown = view;
        change(shown);
        world.show(shown);
        return DuziCoreStack::obsidianSweepSpot(world.context());
    };
    const DuziViewContext c = world.context();
    const DuziGeometry& g = c.geometry;
    const auto guides = [&](int layer) {
        const auto at = g.obsidianGuides(layer, 8);
        return std::vector<double>{at.inner, at.orbit};
    };

    EXPECT_FALSE(spotWith([](DuziView&) {})) << "nothing hovered";

    const auto hub = spotWith([](DuziView& v) { v.isCentreHovered = true; });
    ASSERT_TRUE(hub);
    std::vector<double> all = guides(0);
    for (const double r : guides(1)) all.push_back(r);
    EXPECT_EQ(hub->rings, all);
    EXPECT_FALSE(hub->together);
    EXPECT_DOUBLE_EQ(hub->angle, -std::numbers::pi / 2);
    EXPECT_EQ(hub->identity, "centre");

    const auto seat = spotWith([](DuziView& v) { v.hoveredRaw = DuziSlotIndex{1, 3}; });
    ASSERT_TRUE(seat);
    EXPECT_EQ(seat->rings, guides(1));
    EXPECT_TRUE(seat->together);
    EXPECT_NEAR(seat->angle, (g.seatPolar(1, 3, 6, false).degrees - 90) * std::numbers::pi / 180, 1e-9);
    EXPECT_EQ(seat->identity, "1-3");
    EXPECT_GT(seat->colour.red, seat->glow.red) << "toward white on dark paint";
    EXPECT_GT(seat->colour.green, seat->glow.green) << "toward white on dark paint";

    EXPECT_FALSE(spotWith([](DuziView& v) { v.hoveredRaw = DuziSlotIndex{2, 0}; })) << "a layer the ring lacks";

    // A hovered fan item of the open fan on seat (0, 2).
    view.expansion = DuziSeatPlacement::expansionFor(c, 0, 2);
    ASSERT_TRUE(view.expansion);
    const auto parent = spotWith([](DuziView&) {});
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->identity, "0-2");
    EXPECT_EQ(parent->rings, guides(0));
    const auto item = spotWith([](DuziView& v) { v.hoveredRaw = DuziSlotIndex::expansion(1); });
    ASSERT_TRUE(item);
    EXPECT_EQ(item->identity, "0-2-fan1");
    EXPECT_EQ(item->rings, guides(0));
    const Vec2 at = DuziFanItems::itemPoint(world.context(), *view.expansion, 1);
    EXPECT_NEAR(item->angle, std::atan2(at.y, at.x), 1e-9);
}

// The preview highlights its selected seat in every design but Solaris: ceramic with a glow disc on the
// seat, the others by lighting the seat's own outline, which lies around the seat's point.
TEST(DuziViewBody, ThePreviewHighlightsTheSelectedSeatInEveryDesign)
{
    for (const DuziThemeKind design : {DuziThemeKind::original, DuziThemeKind::chrome, DuziThemeKind::obsidian, DuziThemeKind::ceramic,
                                       DuziThemeKind::halo, DuziThemeKind::console, DuziThemeKind::dial, DuziThemeKind::solaris}) {
        ViewWorld world;
        DuziGroup group = ring({6});
        DuziConfiguration config = configWith(group, design, false);
        config.appearance.hoverLook = DuziHoverLook::glow;
        DuziView preview = DuziView::preview(group, config);
        world.show(preview);
        const std::string where = std::to_string(static_cast<int>(design));
        EXPECT_FALSE(DuziHubGlyphLayers::selectedHighlight(world.context())) << where << ": nothing selected";
        preview.selected = DuziSlotIndex{0, 2};
        world.show(preview);
        const DuziViewContext c = world.context();
        const auto lit = DuziHubGlyphLayers::selectedHighlight(c);
        if (design == DuziThemeKind::solaris) {
            EXPECT_FALSE(lit) << where;
            continue;
        }
        ASSERT_TRUE(lit) << where;
        EXPECT_TRUE(has(DuziViewBody::build(*world.state, 0).stack, "selectedHighlight")) << where;
        if (design == DuziThemeKind::ceramic) continue;
        // The outline's last stroke: the seat's shape, around the seat's point.
        const GroupLayer* group2 = lit->group();
        ASSERT_TRUE(group2 && !group2->children.empty()) << where;
        const auto* outline = std::get_if<ShapeLayer>(&group2->children.back().node);
        ASSERT_TRUE(outline && outline->stroke) << where;
        const Box bounds = outline->path.controlBounds();
        const auto point = DuziSeatPlacement::seatPoint(c, 0, 2);
        ASSERT_TRUE(point);
        const Vec2 seatAt{c.centre().x + point->x, c.centre().y + point->y};
        EXPECT_GE(seatAt.x, bounds.x) << where;
        EXPECT_LE(seatAt.x, bounds.x + bounds.width) << where;
        EXPECT_GE(seatAt.y, bounds.y) << where;
        EXPECT_LE(seatAt.y, bounds.y + bounds.height) << where;
    }
}

// The turn that shows the ring may come before its window draws a first frame (a slow map). The
// opening must then move just as when a hidden frame was drawn first: the same trees at the same
// instants, still moving at first, for every design. (Without a hidden frame behind it, the obsidian
// and halo rings, whose opening moves only poses, used to show at rest at once.) A first frame that
// comes only after the opening would have ended shows the ring at rest.
TEST(DuziViewBody, TheOpeningMovesAlikeWhetherOrNotAFrameWasDrawnBeforeItsTurn)
{
    DuziGroup group = ring({6, 8});
    for (const DuziThemeKind design : designs) {
        const DuziConfiguration config = configWith(group, design, true);
        ViewWorld drawnFirst;
        ViewWorld turnFirst;
        ViewWorld drawnLate;
        for (ViewWorld* world : {&drawnFirst, &turnFirst, &drawnLate}) world->show(DuziView::live(group, config, std::nullopt));
        const double start = drawnFirst.scheduler.now();
        ASSERT_EQ(turnFirst.scheduler.now(), start);
        DuziViewBody::build(*drawnFirst.state, start);
        for (ViewWorld* world : {&drawnFirst, &turnFirst, &drawnLate}) {
            DuziViewHandlers::appear(*world->state);
            world->scheduler.runPending();
            ASSERT_TRUE(world->state->hasAppeared) << static_cast<int>(design);
        }
        for (const double after : {1.0 / 60, 0.1, 0.2}) {
            const LayerTree expected = DuziViewBody::build(*drawnFirst.state, start + after).tree;
            const LayerTree tree = DuziViewBody::build(*turnFirst.state, start + after).tree;
            EXPECT_TRUE(tree == expected) << static_cast<int>(design) << " at " << after << " s";
            if (after < 0.1) EXPECT_TRUE(tree.animating) << static_cast<int>(design);
        }
        const double late = start + 5;
        // (The dial's ratchet runs on a clock its frames move: it turns from its first frame on, whenever that is.)
        if (design != DuziThemeKind::dial)
            EXPECT_FALSE(DuziViewBody::build(*drawnLate.state, late).tree.animating) << static_cast<int>(design);
    }
}
