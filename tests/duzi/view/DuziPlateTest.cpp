#include "SeatFixture.h"
#include "ViewFixture.h"

#include "duzi/view/DuziObsidianGuides.h"
#include "duzi/view/DuziPlate.h"
#include "duzi/view/DuziSeatLayers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

using namespace vorn;
using namespace vorn::test;

namespace {

DuziViewContext contextOf(KitWorld& world, const DuziAppearance& a, bool motion, bool preview = false,
                          std::vector<int> counts = {8, 6})
{
    DuziGroup group = ring(std::move(counts));
    DuziConfiguration config = configWith(group, a.theme, motion);
    config.appearance = a;
    world.state->setColourScheme(a.palette == DuziPalette::light ? DuziColourScheme::light : DuziColourScheme::dark);
    world.show(preview ? DuziView::preview(group, config) : DuziView::live(group, config, std::nullopt));
    return world.context();
}

} // namespace

TEST(DuziPlate, WhichPlateEachDesignGets)
{
    using K = DuziPlate::Kind;
    const struct {
        DuziThemeKind design;
        DuziGlassKind glass;
        DuziPalette palette;
        bool motion, preview;
        K expected;
    } cases[] = {
        {DuziThemeKind::console, DuziGlassKind::frost, DuziPalette::dark, true, false, K::none},
        {DuziThemeKind::dial, DuziGlassKind::liquid, DuziPalette::light, true, false, K::none},
        {DuziThemeKind::ceramic, DuziGlassKind::liquid, DuziPalette::dark, true, false, K::ceramicGlass},
        {DuziThemeKind::obsidian, DuziGlassKind::frost, DuziPalette::dark, true, false, K::obsidianGlass},
        {DuziThemeKind::original, DuziGlassKind::frost, DuziPalette::light, true, false, K::shadowOnly},
        {DuziThemeKind::chrome, DuziGlassKind::liquid, DuziPalette::dark, false, false, K::shadowOnly},
        {DuziThemeKind::halo, DuziGlassKind::liquid, DuziPalette::dark, true, false, K::none},
        {DuziThemeKind::solaris, DuziGlassKind::frost, DuziPalette::dark, true, false, K::none},
        {DuziThemeKind::original, DuziGlassKind::none, DuziPalette::dark, true, false, K::signatureBackings},
        {DuziThemeKind::original, DuziGlassKind::none, DuziPalette::dark, false, false, K::plateLayer},
        {DuziThemeKind::original, DuziGlassKind::none, DuziPalette::metalV2, true, false, K::plateLayer},
        {DuziThemeKind::console, DuziGlassKind::none, DuziPalette::light, true, false, K::signatureBackings},
        {DuziThemeKind::halo, DuziGlassKind::none, DuziPalette::dark, true, false, K::haloSeatPlates},
        {DuziThemeKind::halo, DuziGlassKind::none, DuziPalette::dark, true, true, K::darkAccentBacking},
        {DuziThemeKind::halo, DuziGlassKind::none, DuziPalette::light, true, false, K::plateLayer},
        {DuziThemeKind::chrome, DuziGlassKind::none, DuziPalette::dark, true, false, K::darkGlassBacking},
        {DuziThemeKind::dial, DuziGlassKind::none, DuziPalette::dark, true, false, K::darkGlassBacking},
        {DuziThemeKind::dial, DuziGlassKind::none, DuziPalette::light, true, false, K::dialDisc},
        {DuziThemeKind::obsidian, DuziGlassKind::none, DuziPalette::dark, true, false, K::darkAccentBacking},
        {DuziThemeKind::ceramic, DuziGlassKind::none, DuziPalette::dark, true, false, K::plateLayer},
    };
    for (const auto& c : cases) {
        KitWorld world;
        const DuziViewContext context = contextOf(world, looked(c.design, c.glass, c.palette), c.motion, c.preview);
        EXPECT_EQ(DuziPlate::kind(context), c.expected)
            << duziCaseName(c.design) << " glass " << static_cast<int>(c.glass) << " " << duziCaseName(c.palette) << " motion " << c.motion;
    }
}

TEST(DuziPlate, StylePaintAndBackingOverDesignAndGlass)
{
    enum class Backing { union_, circle, inset };
    const struct {
        DuziThemeKind design;
        DuziGlassKind glass;
        DuziPalette palette;
        std::optional<int> style;
        bool darkGlassPaint;
        Backing backing;
    } cases[] = {
        {DuziThemeKind::original, DuziGlassKind::none, DuziPalette::light, 0, false, Backing::union_},
        {DuziThemeKind::chrome, DuziGlassKind::none, DuziPalette::dark, 0, true, Backing::union_},
        {DuziThemeKind::chrome, DuziGlassKind::none, DuziPalette::light, 1, false, Backing::inset},
        {DuziThemeKind::chrome, DuziGlassKind::frost, DuziPalette::dark, 1, false, Backing::inset},
        {DuziThemeKind::obsidian, DuziGlassKind::none, DuziPalette::dark, 0, false, Backing::union_},
        {DuziThemeKind::obsidian, DuziGlassKind::liquid, DuziPalette::dark, 2, false, Backing::circle},
        {DuziThemeKind::ceramic, DuziGlassKind::none, DuziPalette::dark, 3, true, Backing::circle},
        {DuziThemeKind::ceramic, DuziGlassKind::none, DuziPalette::light, 3, false, Backing::circle},
        {DuziThemeKind::halo, DuziGlassKind::none, DuziPalette::dark, std::nullopt, false, Backing::union_},
        {DuziThemeKind::halo, DuziGlassKind::frost, DuziPalette::dark, std::nullopt, false, Backing::circle},
        {DuziThemeKind::console, DuziGlassKind::none, DuziPalette::dark, 0, true, Backing::union_},
        {DuziThemeKind::console, DuziGlassKind::none, DuziPalette::metalV2, 5, false, Backing::inset},
        {DuziThemeKind::dial, DuziGlassKind::none, DuziPalette::light, std::nullopt, false, Backing::circle},
        {DuziThemeKind::solaris, DuziGlassKind::frost, DuziPalette::light, 0, false, Backing::union_},
    };
    for (const auto& c : cases) {
        KitWorld world;
        const DuziViewContext context = contextOf(world, looked(c.design, c.glass, c.palette), false);
        SCOPED_TRACE(std::string(duziCaseName(c.design)) + " " + std::string(duziCaseName(c.palette)));
        const auto choice = DuziPlate::plateChoice(context);
        ASSERT_EQ(choice.has_value(), c.style.has_value());
        if (choice) {
            EXPECT_EQ(choice->style, *c.style);
            EXPECT_EQ(choice->paint, c.darkGlassPaint ? context.look.darkGlassPaint(context.pieces()) : context.paint());
        }
        const Box backing = DuziPlate::backingShape(context).controlBounds();
        const double R = context.geometry.size() / 2;
        switch (c.backing) {
        case Backing::circle: EXPECT_NEAR(backing.width, 2 * R, 0.01); break;
        case Backing::inset: EXPECT_NEAR(backing.width, 2 * (R - context.geometry.outerPadding), 0.01); break;
        case Backing::union_: EXPECT_LT(backing.width, 2 * R - 1); break;
        }
    }
}

TEST(DuziPlate, DiscOpacitiesUnderGlassWithNoGlassAmount)
{
    const struct {
        DuziThemeKind design;
        int style;
        double top, bottom;
    } cases[] = {{DuziThemeKind::original, 0, 0.35, 0.35}, {DuziThemeKind::chrome, 1, 0.25, 0.25},
                 {DuziThemeKind::ceramic, 3, 0.35, 0.55}, {DuziThemeKind::console, 5, 0.3, 0.5}};
    for (const auto& c : cases) {
        KitWorld world;
        DuziAppearance a = looked(c.design, DuziGlassKind::frost, DuziPalette::light);
        a.glass = 0;
        const DuziViewContext context = contextOf(world, a, false);
        const DuziPaint paint = context.paint();
        const Layer body = DuziPlate::plateBody(context, c.style, paint, Path::circle(context.centre(), 100), true, std::nullopt,
                                                {0.5, 0}, {0.5, 1})
                               .layer;
        std::vector<const ShapeLayer*> shapes;
        collectShapes(body, shapes);
        ASSERT_FALSE(shapes.empty());
        std::vector<GradientStop> stops;
        if (const auto* linear = std::get_if<LinearGradient>(&*shapes.front()->fill)) stops = linear->stops;
        if (const auto* radial = std::get_if<RadialGradient>(&*shapes.front()->fill)) stops = radial->stops;
        ASSERT_EQ(stops.size(), 2u) << duziCaseName(c.design);
        EXPECT_NEAR(stops[0].colour.alpha, paint.discTop.alpha * c.top, 1e-9) << duziCaseName(c.design);
        EXPECT_NEAR(stops[1].colour.alpha, paint.discBottom.alpha * c.bottom, 1e-9) << duziCaseName(c.design);
    }
}

TEST(DuziPlate, ShadowAndRimStrokes)
{
    const struct {
        DuziThemeKind design;
        DuziPalette palette;
        double opacity;
    } shadows[] = {{DuziThemeKind::chrome, DuziPalette::dark, 0}, {DuziThemeKind::obsidian, DuziPalette::dark, 0.1224},
                   {DuziThemeKind::original, DuziPalette::light, 0.0576}, {DuziThemeKind::dial, DuziPalette::dark, 0.1224}};
    for (const auto& c : shadows) {
        KitWorld world;
        const DuziViewContext context = contextOf(world, looked(c.design, DuziGlassKind::none, c.palette), false);
        const DuziContactShadow shadow = DuziPlate::plateShadow(context);
        EXPECT_NEAR(shadow.opacity, c.opacity, 1e-12);
        EXPECT_EQ(shadow.radius, context.geometry.size() / 2);
        EXPECT_EQ(shadow.reach, 20 * context.geometry.scale);
        EXPECT_EQ(shadow.drop, 3 * context.geometry.scale);
    }
    // With the metal palette neither chrome nor console strokes a rim.
    for (DuziThemeKind design : {DuziThemeKind::chrome, DuziThemeKind::console})
        for (DuziPalette palette : {DuziPalette::light, DuziPalette::metalV2}) {
            KitWorld world;
            const DuziViewContext context = contextOf(world, looked(design, DuziGlassKind::none, palette), false);
            const Layer body = DuziPlate::plateBody(context, static_cast<int>(design), context.paint(),
                                                    Path::circle(context.centre(), 100), false, std::nullopt, {0.5, 0}, {0.5, 1})
                                   .layer;
            std::vector<const ShapeLayer*> shapes;
            collectShapes(body, shapes);
            const bool rim = std::any_of(shapes.begin(), shapes.end(), [](const ShapeLayer* s) { return s->stroke.has_value(); });
            EXPECT_EQ(rim, palette != DuziPalette::metalV2) << duziCaseName(design);
        }
}

TEST(DuziPlate, ChromeHubHoleOnlyOnTheRingsOwnPlateWithoutGlass)
{
    const struct {
        bool isDuzi;
        std::optional<Box> fan;
        DuziGlassKind glass;
        bool hole;
    } cases[] = {{true, std::nullopt, DuziGlassKind::none, true},
                 {false, std::nullopt, DuziGlassKind::none, false},
                 {true, Box{0, 0, 0.5, 0.5}, DuziGlassKind::none, false},
                 {true, std::nullopt, DuziGlassKind::frost, false}};
    for (const auto& c : cases) {
        KitWorld world;
        const DuziViewContext context = contextOf(world, looked(DuziThemeKind::chrome, c.glass, DuziPalette::light), false);
        const Layer body = DuziPlate::plateBody(context, 1, context.paint(), Path::circle(context.centre(), 100), c.isDuzi, c.fan,
                                                {0.5, 0}, {0.5, 1})
                               .layer;
        const GroupLayer* fill = body.group()->children.front().group();
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->mask != nullptr, c.hole);
    }
}

namespace {

// Every keyed group of a layer tree: its key and the hash of what its raster holds.
void keptContents(const Layer& layer, std::map<std::string, std::size_t>& out)
{
    const GroupLayer* group = layer.group();
    if (!group) return;
    if (!group->key.empty()) out[group->key] = hashGroupContent(*group);
    for (const Layer& child : group->children) keptContents(child, out);
}

bool composited(const GroupLayer& group) { return !group.transform.isIdentity() || group.opacity < 1 || group.hasColourEffects(); }

bool anyMoved(const Layer& layer)
{
    const GroupLayer* group = layer.group();
    if (!group) return false;
    if (!group->key.empty() && composited(*group)) return true;
    for (const Layer& child : group->children)
        if (anyMoved(child)) return true;
    return false;
}

// The scale a kept picture whose key starts with `prefix` is drawn at: the product of the scales of the
// groups down to it and its own (0 when there is none).
double keptScale(const Layer& layer, const std::string& prefix, double above = 1)
{
    const GroupLayer* group = layer.group();
    if (!group) return 0;
    const double scale = above * group->transform.a;
    if (group->key.rfind(prefix, 0) == 0) return scale;
    for (const Layer& child : group->children)
        if (const double found = keptScale(child, prefix, scale); found != 0) return found;
    return 0;
}

} // namespace

// A seat's plate tile lies under the seat in its very outline: through an opening both are drawn at one
// scale, or in the springs' tails the tile would still resample and peek out from under a seat that
// already rests (or the other way round).
TEST(DuziPlate, SeatTileScalesWithItsSeatThroughTheOpening)
{
    KitWorld world;
    contextOf(world, looked(DuziThemeKind::original, DuziGlassKind::none, DuziPalette::dark), true, false, {12, 12, 12});
    int scaled = 0, rested = 0;
    for (int frame = 0; frame <= 204; ++frame) {
        const double t = frame / 120.0;
        world.state->sigT.set(t, world.scheduler.now(), Transaction::immediate());
        world.state->sigC.set(0, world.scheduler.now(), Transaction::immediate());
        const DuziViewContext c = world.context();
        for (int layer = 0; layer < 3; ++layer) {
            const std::vector<Layer> tiles = DuziPlate::seatTiles(c, layer);
            ASSERT_EQ(tiles.size(), 12u);
            for (int slot = 0; slot < 12; ++slot) {
                const DuziAction& action = c.view.group.layers[static_cast<std::size_t>(layer)].slots[static_cast<std::size_t>(slot)];
                const DuziDesignDrawing seat = DuziSeatLayers::duziSeat(c, layer, slot, action, false, 40, {1, 1, 1, 1}, DuziThemeKind::original);
                const double seatScale = keptScale(seat.layer, "seat|");
                const double tileScale = keptScale(tiles[static_cast<std::size_t>(slot)], "plateTile|");
                ASSERT_NE(seatScale, 0);
                ASSERT_NE(tileScale, 0);
                EXPECT_EQ(tileScale, seatScale) << "seat " << layer << "." << slot << " at t = " << t;
                (seatScale == 1 ? rested : scaled) += 1;
            }
        }
    }
    // The opening both scaled and rested seats along the way.
    EXPECT_GT(scaled, 1000);
    EXPECT_GT(rested, 1000);
}

// While a signature scales, fades and lights the plate's pieces, what each kept raster holds stays the
// same from frame to frame: only its transform, opacity and colour effects change, so an opening never
// draws the plate again. Once the signature is over the plate is one kept raster, untouched.
TEST(DuziPlate, SignatureMovesKeptPlatePiecesWithoutDrawingThemAgain)
{
    const struct {
        DuziThemeKind design;
        DuziPalette palette;
    } cases[] = {{DuziThemeKind::original, DuziPalette::dark},  // awaken: a tile under every seat
                 {DuziThemeKind::console, DuziPalette::light},  // boot: tiles
                 {DuziThemeKind::chrome, DuziPalette::dark}};   // trace: the whole plate fades in
    for (const auto& c : cases) {
        SCOPED_TRACE(duziCaseName(c.design));
        KitWorld world;
        contextOf(world, looked(c.design, DuziGlassKind::none, c.palette), true);
        const auto at = [&](double t) {
            world.state->sigT.set(t, world.scheduler.now(), Transaction::immediate());
            world.state->sigC.set(0, world.scheduler.now(), Transaction::immediate());
            const std::optional<Layer> plate = DuziPlate::plate(world.context());
            return plate.value_or(Layer{});
        };
        std::map<std::string, std::size_t> first;
        keptContents(at(0.3), first);
        EXPECT_FALSE(first.empty());
        EXPECT_TRUE(anyMoved(at(0.3))) << "the signature should still be acting at 0.3 s";
        for (const double t : {0.35, 0.6, 1.0, 1.69}) {
            std::map<std::string, std::size_t> later;
            keptContents(at(t), later);
            for (const auto& [key, hash] : later)
                if (first.count(key)) EXPECT_EQ(first[key], hash) << key << " drawn again at t = " << t;
        }
        const Layer settled = at(1.7);
        ASSERT_TRUE(settled.group());
        EXPECT_FALSE(settled.group()->key.empty());
        EXPECT_FALSE(composited(*settled.group()));
        EXPECT_FALSE(anyMoved(settled));
    }
}

TEST(DuziPlate, EverySeatTileKeepsItsOwnRasterPerShade)
{
    // A key names one tile's picture: two tiles under one key would draw each other's outline, and a
    // tile kept for a dark ring would show on a light one.
    std::map<std::string, std::string> owner;
    for (const DuziPalette palette : {DuziPalette::dark, DuziPalette::light}) {
        KitWorld world;
        const DuziViewContext c = contextOf(world, looked(DuziThemeKind::original, DuziGlassKind::none, palette), true);
        for (int layer = 0; layer < 2; ++layer) {
            const std::vector<Layer> tiles = DuziPlate::seatTiles(c, layer);
            EXPECT_EQ(tiles.size(), layer == 0 ? 8u : 6u);
            for (std::size_t slot = 0; slot < tiles.size(); ++slot) {
                const Layer* tile = &tiles[slot];
                while (tile->group() && tile->group()->key.empty() && tile->group()->children.size() == 1)
                    tile = &tile->group()->children.front();
                ASSERT_TRUE(tile->group());
                const std::string& key = tile->group()->key;
                ASSERT_FALSE(key.empty());
                const std::string who = std::string(duziCaseName(palette)) + " " + std::to_string(layer) + "." + std::to_string(slot);
                EXPECT_TRUE(owner.emplace(key, who).second) << key << " names " << owner[key] << " and " << who;
            }
        }
    }
}

TEST(DuziObsidianGuides, TraceTimingsPerLayerAndGuide)
{
    KitWorld world;
    const DuziViewContext before = contextOf(world, looked(DuziThemeKind::obsidian, DuziGlassKind::none, DuziPalette::light), true,
                                             false, {8, 8, 8});
    const DuziDesignProfile& p = before.profile();
    ASSERT_TRUE(p.guideTrace);
    // Not yet appeared: the guides wait at 0 and would retract at once.
    EXPECT_EQ(DuziObsidianGuides::progress(before), 0);
    EXPECT_EQ(DuziObsidianGuides::traceAnimation(before, false, 2), Animation::easeIn(0.14));
    world.state->hasAppeared = true;
    const DuziViewContext after = world.context();
    EXPECT_EQ(DuziObsidianGuides::progress(after), 1);
    const double d = p.guideDuration * after.motion.tuning().length;
    const auto first = DuziObsidianGuides::traceAnimation(after, false, 0);
    const auto inner = DuziObsidianGuides::traceAnimation(after, true, 0);
    const auto third = DuziObsidianGuides::traceAnimation(after, false, 2);
    ASSERT_TRUE(first && inner && third);
    EXPECT_EQ(first->delay, 0);
    EXPECT_NEAR(inner->delay, 0.0577 * d, 1e-12);
    EXPECT_NEAR(third->delay, 2 * p.layerDelay * after.motion.tuning().stagger, 1e-12);
    EXPECT_EQ(*first, Animation::timingCurve(0.215, 0.61, 0.355, 1.0, d));
    // Without motion the guides are whole at once.
    KitWorld still;
    const DuziViewContext off = contextOf(still, looked(DuziThemeKind::obsidian, DuziGlassKind::none, DuziPalette::light), false);
    EXPECT_EQ(DuziObsidianGuides::progress(off), 1);
    EXPECT_FALSE(DuziObsidianGuides::traceAnimation(off, false, 0));
}

TEST(DuziObsidianGuides, LiquidBandsAnimateOnlyOnTheMetalPalette)
{
    for (DuziPalette palette : {DuziPalette::dark, DuziPalette::metalV2}) {
        KitWorld world;
        const DuziViewContext context = contextOf(world, looked(DuziThemeKind::obsidian, DuziGlassKind::liquid, palette), true);
        const Layer bands = DuziObsidianGuides::liquidBands(context).layer;
        ASSERT_EQ(bands.group()->children.size(), 4u); // two guides for each of two layers
        EXPECT_EQ(bands.group()->children.front().group()->mask != nullptr, palette == DuziPalette::metalV2);
    }
    KitWorld empty;
    const DuziViewContext none = contextOf(empty, looked(DuziThemeKind::obsidian, DuziGlassKind::none, DuziPalette::light), false, false, {});
    EXPECT_TRUE(DuziObsidianGuides::arcs(none).layer.group()->children.empty());
}

// The obsidian guides trace in as the ring appears and out as it leaves. A plate kept under its key
// while they trace would hold a passing frame: the closing would leave its last frame behind, and the
// next opening would draw the whole plate again. Across an opening, a closing and the next opening,
// every plate kept under a key is the one plate of the ring at rest.
TEST(DuziPlate, TracingGuidesLeaveTheKeptPlateAsTheRingRests)
{
    const struct {
        DuziGlassKind glass;
        DuziPalette palette;
        DuziPlate::Kind kind;
    } cases[] = {{DuziGlassKind::none, DuziPalette::light, DuziPlate::Kind::plateLayer},      // arcs on the design's plate
                 {DuziGlassKind::liquid, DuziPalette::metalV2, DuziPlate::Kind::obsidianGlass}, // traced glass bands
                 {DuziGlassKind::none, DuziPalette::dark, DuziPlate::Kind::darkAccentBacking}}; // arcs between the seats
    for (const auto& c : cases) {
        SCOPED_TRACE(duziCaseName(c.palette));
        KitWorld world;
        const DuziViewContext first = contextOf(world, looked(DuziThemeKind::obsidian, c.glass, c.palette), true);
        ASSERT_EQ(DuziPlate::kind(first), c.kind);
        DuziViewHandlers::appear(*world.state);
        std::map<std::string, std::set<std::size_t>> kept; // key: the contents kept under it
        int unkeyed = 0;
        const auto frames = [&](int count) {
            for (int frame = 0; frame < count; ++frame) {
                world.scheduler.advance(1.0 / 60);
                const std::optional<Layer> plate = DuziPlate::plate(world.context());
                ASSERT_TRUE(plate && plate->group());
                if (plate->group()->key.empty()) ++unkeyed;
                else kept[plate->group()->key].insert(hashGroupContent(*plate->group()));
            }
        };
        const auto leaving = [&](bool leaves) {
            DuziView view = *world.state->view();
            view.isLeaving = leaves;
            world.show(std::move(view));
        };
        frames(90); // the opening, settled
        leaving(true);
        frames(30);
        leaving(false);
        frames(90);
        EXPECT_GT(unkeyed, 0) << "the guides should have traced";
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept.begin()->second.size(), 1u) << kept.begin()->first << " held several pictures";
    }
}

// The dial's tick ring takes the material the palette and glass ask for: liquid metal with the metal
// palette whatever the glass (its field growing only for a fan that reaches past the ring), the face
// gradient without glass, and liquid or frosted glass with it.
TEST(DuziPlate, TheDialTickRingTakesItsMaterialFromPaletteAndGlass)
{
    const struct {
        DuziPalette palette;
        DuziGlassKind glass;
        const char* material; // "metal", "gradient", "glass"
    } cases[] = {
        {DuziPalette::metalV2, DuziGlassKind::none, "metal"},  {DuziPalette::metalV2, DuziGlassKind::liquid, "metal"},
        {DuziPalette::metalV2, DuziGlassKind::frost, "metal"}, {DuziPalette::dark, DuziGlassKind::none, "gradient"},
        {DuziPalette::light, DuziGlassKind::none, "gradient"}, {DuziPalette::dark, DuziGlassKind::liquid, "glass"},
        {DuziPalette::dark, DuziGlassKind::frost, "glass"},
    };
    for (const auto& k : cases) {
        KitWorld world;
        const DuziViewContext c = contextOf(world, looked(DuziThemeKind::dial, k.glass, k.palette), false);
        const double size = c.geometry.size();
        const double s = c.geometry.scale;
        DuziDialTicks ticks;
        ticks.count = 8;
        ticks.outer = c.geometry.outerRadius(1);
        ticks.scale = s;
        const std::string where = std::string(k.material) + " palette " + std::to_string(static_cast<int>(k.palette)) +
                                  " glass " + std::to_string(static_cast<int>(k.glass));
        for (const double reach : {0.0, size / 2 - 30 * s - 1, size}) {
            world.pieces.clear();
            const DuziDesignDrawing drawn = DuziPlate::dialTicks(c, reach > 0, ticks, reach);
            const std::string material = !world.pieces.edges.empty() ? "metal" : !world.pieces.plates.empty() ? "glass" : "gradient";
            EXPECT_EQ(material, k.material) << where;
            EXPECT_TRUE(world.pieces.drew("dialTicks")) << where << ": the ticks cut the material";
            if (material == "metal") {
                ASSERT_EQ(world.pieces.edges.size(), 1u);
                const double expected = reach > size / 2 - 30 * s ? 2 * (reach + 30 * s) : size;
                EXPECT_NEAR(world.pieces.edges[0].canvas, expected, 1e-9) << where << " reach " << reach;
                EXPECT_TRUE(world.pieces.edges[0].filled);
                EXPECT_FLOAT_EQ(world.pieces.edges[0].exposure, 1.8f);
            } else if (material == "glass") {
                ASSERT_EQ(world.pieces.plates.size(), 1u);
                EXPECT_EQ(world.pieces.plates[0].kind, k.glass == DuziGlassKind::liquid ? DuziGlassKind::liquid : DuziGlassKind::frost)
                    << where;
            } else {
                // The face gradient runs from the paint's face top to its face bottom.
                std::vector<const ShapeLayer*> shapes;
                collectShapes(drawn.layer, shapes);
                bool faced = false;
                for (const ShapeLayer* shape : shapes)
                    if (shape->fill)
                        if (const auto* g = std::get_if<LinearGradient>(&*shape->fill))
                            faced = faced || (g->stops.size() == 2 && g->stops.front().colour == c.paint().faceTop &&
                                              g->stops.back().colour == c.paint().faceBottom);
                EXPECT_TRUE(faced) << where;
            }
        }
    }
}

// A dark halo ring's plate is cut into one piece per seat that travels with its seat as the ring opens:
// at every frame each piece is turned, scaled and faded as its seat is, and all rest whole at the end.
TEST(DuziPlate, AHaloSeatPlateTravelsWithItsSeat)
{
    KitWorld world;
    contextOf(world, looked(DuziThemeKind::halo, DuziGlassKind::none, DuziPalette::dark), true);
    ASSERT_EQ(DuziPlate::kind(world.context()), DuziPlate::Kind::haloSeatPlates);
    DuziViewHandlers::appear(*world.state);
    const auto turnOf = [](const AffineTransform& m) { return std::atan2(m.b, m.a); };
    int moving = 0;
    for (int frame = 0; frame <= 120; ++frame) {
        const DuziViewContext c = world.context();
        for (const int slot : {0, 3, 7}) {
            const DuziAction& action = c.view.group.layers[0].slots[static_cast<std::size_t>(slot)];
            const DuziDesignDrawing seat = DuziSeatLayers::duziSeat(c, 0, slot, action, false, 40, {1, 1, 1, 1}, DuziThemeKind::halo);
            const DuziDesignDrawing plate = DuziPlate::haloSeatPlate(c, 0, slot);
            const GroupLayer* seatGroup = seat.layer.group()->children.front().group();
            const GroupLayer* piece = plate.layer.group();
            ASSERT_TRUE(seatGroup && piece);
            const std::string where = "seat " + std::to_string(slot) + " at frame " + std::to_string(frame);
            EXPECT_NEAR(turnOf(piece->transform), turnOf(seatGroup->transform), 1e-9) << where;
            EXPECT_NEAR(piece->transform.scaleFactor(), seatGroup->transform.scaleFactor(), 0.02) << where;
            EXPECT_NEAR(piece->opacity, seatGroup->opacity, 0.02) << where;
            if (!piece->transform.isIdentity() || piece->opacity < 1) ++moving;
            if (frame == 120) {
                EXPECT_TRUE(piece->transform.isIdentity()) << where;
                EXPECT_EQ(piece->opacity, 1) << where;
            }
        }
        world.scheduler.advance(1.0 / 60);
    }
    EXPECT_GT(moving, 10) << "the pieces moved with the opening";
}
