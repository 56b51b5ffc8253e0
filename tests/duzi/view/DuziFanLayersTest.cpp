#include "FakeMeasurer.h"
#include "FanFixture.h"

#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/view/DuziFanItems.h"
#include "duzi/view/DuziFanLayers.h"
#include "duzi/view/DuziFanShapes.h"
#include "duzi/view/DuziPreviewEditing.h"
#include "duzi/view/DuziSeatsUnion.h"
#include "duzi/view/DuziSeatLabels.h"
#include "duzi/view/DuziSeatStrokes.h"
#include "duzi/view/DuziViewBody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <set>

using namespace vorn;
using namespace vorn::test;

namespace {

// The plain pieces, recording the dial ticks they are asked to draw.
struct RecordingPieces : DuziDesignPieces {
    DuziPlainDesignPieces plain;
    std::vector<DuziDialTicks> ticks;
    DuziPaint paint(DuziThemeKind d, DuziPaintVariant v) const override { return plain.paint(d, v); }
    Path path(const DuziDesignShape& s, Box r) const override { return plain.path(s, r); }
    DuziDesignDrawing draw(const DuziDesignView& view, const DuziDesignFrame& frame) override
    {
        if (const auto* t = std::get_if<DuziDialTicks>(&view)) ticks.push_back(*t);
        return plain.draw(view, frame);
    }
    DuziDesignDrawing apply(const DuziDesignModifier& m, DuziDesignDrawing c, const DuziDesignFrame& f) override
    {
        return plain.apply(m, std::move(c), f);
    }
};

const Layer* named(const DuziViewFrame& frame, const std::string& name)
{
    const auto* ring = frame.tree.layers.at(0).group();
    // preview fade → pose opacity → pose → framed → ring stack
    for (int depth = 0; depth < 4 && ring; ++depth) ring = ring->children.at(0).group();
    if (!ring) return nullptr;
    for (std::size_t i = 0; i < frame.stack.size(); ++i)
        if (frame.stack[i] == name) return &ring->children.at(i);
    return nullptr;
}

std::size_t children(const Layer* layer) { return layer && layer->group() ? layer->group()->children.size() : 0; }

DuziView withFan(FanWorld& world, int slot)
{
    DuziView view = *world.state->view();
    view.expansion = DuziSeatPlacement::expansionFor(world.context(), 0, slot);
    return view;
}

} // namespace

TEST(DuziFanLayers, EachItemsPieceIsRevealedOnItsTurn)
{
    // Dial: items arrive one after another.
    FanWorld world(DuziThemeKind::dial);
    const DuziViewContext c = world.context();
    const DuziExpansion fan = *DuziSeatPlacement::expansionFor(c, 0, 2);
    const auto shapes = DuziFanShapes::itemShapes(c.design(), c.geometry, fan);
    ASSERT_EQ(fan.items().size(), 3u);
    std::vector<double> turn;
    for (int i = 0; i < 3; ++i) turn.push_back(DuziFanItems::pieceRevealDelay(c, fan, i));
    EXPECT_GE(turn[0], 0);
    EXPECT_LT(turn[0], turn[1]);
    EXPECT_LT(turn[1], turn[2]);
    struct Case {
        const char* what;
        double elapsed;
        bool inserting;
        std::vector<double> shown;
    };
    for (const Case& k : {Case{"before the first turn", turn[0] - 0.001, true, {0, 0, 0}},
                          Case{"half way into the first", turn[0] + 0.015, true, {0.5, 0, 0}},
                          Case{"the second just in", turn[1] + 0.03, true, {1, 1, 0}},
                          Case{"all in", turn[2] + 0.03, true, {1, 1, 1}},
                          Case{"leaving", 0, false, {1, 1, 1}}}) {
        const DuziFanItems::Play play{k.inserting, k.elapsed};
        std::size_t visible = 0;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(DuziFanItems::pieceReveal(c, fan, i, play), k.shown[static_cast<std::size_t>(i)], 1e-9) << k.what << " " << i;
            visible += k.shown[static_cast<std::size_t>(i)] > 0;
        }
        const auto mask = DuziFanItems::pieceMask(c, fan, shapes, play);
        const bool partial = std::find_if(k.shown.begin(), k.shown.end(), [](double v) { return v < 1; }) != k.shown.end();
        ASSERT_EQ(mask.has_value(), partial) << k.what;
        if (mask) EXPECT_EQ(mask->group()->children.size(), visible) << k.what;
    }
    // The preview and a ring without motion show the whole plate at once.
    FanWorld preview(DuziThemeKind::dial, true);
    FanWorld still(DuziThemeKind::dial, false, false);
    for (FanWorld* w : {&preview, &still})
        EXPECT_EQ(DuziFanItems::pieceReveal(w->context(), fan, 2, DuziFanItems::Play{true, 0}), 1);
    // The items' labels come with them: the last item is not in yet as its fan opens.
    DuziViewHandlers::appear(*world.state);
    world.scheduler.advance(1);
    world.show(withFan(world, 2));
    DuziViewBody::build(*world.state, world.scheduler.now());
    const auto opening = DuziFanLayers::labelledFans(world.context());
    ASSERT_EQ(opening.size(), 1u);
    EXPECT_LT(opening[0].itemOpacity.at(2), 0.01);
    world.scheduler.advance(2);
    EXPECT_EQ(DuziFanLayers::labelledFans(world.context()).at(0).itemOpacity.at(2), 1);
    preview.state->previewFanParent = DuziSlotIndex{0, 2};
    const auto whole = DuziFanLayers::labelledFans(preview.context());
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].itemOpacity, std::vector<double>(3, 1.0));
}

TEST(DuziFanLayers, LabelsOfAClosingFanFadeOutWithTheirItems)
{
    FakeMeasurer measurer;
    // The opacity a label is drawn at: its own and its wrappers'.
    const auto opacityOf = [](const Layer& label) {
        double opacity = 1;
        for (const Layer* at = &label; at && at->group(); at = at->group()->children.empty() ? nullptr : &at->group()->children[0])
            opacity *= at->group()->opacity;
        return opacity;
    };
    struct Case {
        DuziThemeKind design;
        bool signature; // the design's own pieces, whose signature folds the fan
    };
    for (const Case& k : {Case{DuziThemeKind::dial, false}, Case{DuziThemeKind::console, true}, Case{DuziThemeKind::original, true},
                          Case{DuziThemeKind::chrome, true}}) {
        SCOPED_TRACE(std::string(duziCaseName(k.design)) + (k.signature ? " with its signature" : ""));
        DuziDesignKit kit;
        FanWorld world(k.design);
        world.config.appearance.showsSlotLabels = true;
        if (k.signature) {
            const DuziView view = *world.state->view();
            world.state = std::make_unique<DuziViewState>(DuziViewServices{world.scheduler, kit});
            world.show(view);
        }
        world.reshow();
        DuziViewHandlers::appear(*world.state);
        world.scheduler.advance(1);
        const auto labels = [&] {
            DuziViewBody::build(*world.state, world.scheduler.now());
            const auto layer = DuziSeatLabels::layer(world.context());
            std::vector<double> shown;
            for (const Layer& label : layer->group()->children) shown.push_back(opacityOf(label));
            return shown;
        };
        // Frames come at 60 Hz, as on screen.
        const auto run = [&](double seconds) {
            for (double t = 0; t < seconds; t += 1.0 / 60) {
                world.scheduler.advance(1.0 / 60);
                labels();
            }
        };
        const std::size_t ring = labels().size();
        ASSERT_EQ(ring, 8u);
        world.show(withFan(world, 2));
        run(2);
        // The fan's three apps are labelled in full once in.
        EXPECT_EQ(labels(), std::vector<double>(ring + 3, 1.0));

        DuziView closed = *world.state->view();
        closed.expansion.reset();
        world.show(closed);
        const auto justClosed = labels();
        ASSERT_EQ(justClosed.size(), ring + 3) << "the labels stay while their items leave";
        EXPECT_GT(justClosed[ring], 0.5);

        // On the way out each label is exactly as faint as its item, and some item is already fading.
        bool fading = false;
        for (int step = 0; step < 100 && !fading; ++step) {
            world.scheduler.advance(1.0 / 60);
            const auto now = labels();
            const auto fans = DuziFanLayers::labelledFans(world.context());
            if (now.size() == ring) break;
            ASSERT_EQ(fans.size(), 1u);
            const auto& items = fans[0].itemOpacity;
            ASSERT_EQ(now.size(), ring + 3);
            EXPECT_NEAR(now[ring], items[0], 1e-9);
            EXPECT_NEAR(now[ring + 1], items[1], 1e-9);
            EXPECT_NEAR(now[ring + 2], items[2], 1e-9);
            fading = now[ring] < 0.9 && now[ring] > 0.01;
        }
        EXPECT_TRUE(fading) << "a label fades out rather than vanishing at once";

        run(3);
        EXPECT_EQ(labels().size(), ring) << "once folded, only the ring's own labels remain";
        EXPECT_TRUE(DuziFanLayers::labelledFans(world.context()).empty());
    }
}

TEST(DuziFanLayers, TheDialMarkerLiftsOutToAGroupSeatBeforeItTurns)
{
    FanWorld w(DuziThemeKind::dial, true);
    // The marker's tip, relative to the ring's centre: its angle (compass degrees) and distance.
    const auto tip = [&] {
        const DuziViewContext c = w.context();
        const auto layer = DuziFanLayers::dialMarkerLayer(c);
        const GroupLayer& placed = *layer->group()->children.at(0).group();
        const Vec2 at = std::get_if<ShapeLayer>(&placed.children.at(0).node)->path.elements().at(0).points[0];
        const double side = c.geometry.size();
        const double x = at.x - side / 2, y = at.y - side / 2;
        return std::make_pair(std::remainder(std::atan2(x, -y) * 180 / 3.141592653589793, 360.0), std::hypot(x, y));
    };
    w.state->previewHover = DuziSlotIndex{0, 0}; // twelve o'clock, at rest
    tip();
    w.scheduler.advance(1);
    const auto [restAngle, restDistance] = tip();
    EXPECT_NEAR(restAngle, 0, 1e-6);
    // Seat 2 (three o'clock) opens a fan: the marker lifts out first and turns 0.09 s later.
    w.state->previewHover = DuziSlotIndex{0, 2};
    tip();
    w.scheduler.advance(0.08);
    const auto [liftingAngle, liftingDistance] = tip();
    EXPECT_NEAR(liftingAngle, 0, 1e-6);
    EXPECT_GT(liftingDistance, restDistance + 1);
    w.scheduler.advance(1);
    EXPECT_NEAR(tip().first, 90, 0.1);
}

TEST(DuziFanLayers, TheLiveFanShowsItsItemsAndIsKeptWhileTheyLeave)
{
    // Halo: no signature, items fade in by turn and leave with the design's motion.
    FanWorld world(DuziThemeKind::halo);
    DuziViewHandlers::appear(*world.state);
    world.scheduler.advance(1);
    world.show(withFan(world, 2));
    const DuziViewFrame open = DuziViewBody::build(*world.state, world.scheduler.now());
    const Layer* fan = named(open, "fan");
    ASSERT_TRUE(fan);
    ASSERT_EQ(children(fan), 1u);                                 // one fan
    EXPECT_GE(children(&fan->group()->children[0]), 3u);          // its three seats (and the halo spill)
    EXPECT_TRUE(open.tree.animating);
    // Closing: the fan is kept while its items leave, then gone.
    DuziView closed = *world.state->view();
    closed.expansion.reset();
    world.scheduler.advance(2);
    world.show(closed);
    const DuziViewFrame leaving = DuziViewBody::build(*world.state, world.scheduler.now());
    EXPECT_TRUE(named(leaving, "fan"));
    EXPECT_TRUE(leaving.tree.animating);
    world.scheduler.advance(1);
    const DuziViewFrame gone = DuziViewBody::build(*world.state, world.scheduler.now());
    EXPECT_FALSE(named(gone, "fan"));
}

TEST(DuziFanLayers, DialTicksFollowTheLastLayerAndRatchetIntoPlace)
{
    FakeScheduler scheduler{100};
    RecordingPieces pieces;
    DuziViewState state(DuziViewServices{scheduler, pieces});
    DuziGroup group = ring({4, 6});
    DuziViewHandlers::update(state, DuziView::live(group, configWith(group, DuziThemeKind::dial, true), std::nullopt));
    DuziViewHandlers::appear(state);
    scheduler.advance(0.001);
    const DuziViewContext c = DuziViewContext::make(*state.view(), state, scheduler.now());
    ASSERT_TRUE(DuziFanLayers::dialTicks(c));
    ASSERT_FALSE(pieces.ticks.empty());
    const std::vector<double> expected{0, 60, 120, 180, 240, 300};
    ASSERT_EQ(pieces.ticks.back().angles.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(pieces.ticks.back().angles[i], expected[i], 1e-9);
    // Under motion the ring turns through its notches and ends a whole turn round, where it started.
    // Under way, the ticks stand turned between notches at some moment.
    bool turned = false;
    for (int k = 0; k < 40; ++k) {
        scheduler.advance(0.02);
        const double now = DuziFanLayers::dialRatchetDegrees(DuziViewContext::make(*state.view(), state, scheduler.now()));
        turned = turned || std::abs(std::remainder(now, 360.0)) > 1;
    }
    EXPECT_TRUE(turned);
    scheduler.advance(10);
    const double settled =
        DuziFanLayers::dialRatchetDegrees(DuziViewContext::make(*state.view(), state, scheduler.now()));
    EXPECT_NEAR(std::remainder(settled, 360.0), 0, 1e-6);
    // Without motion there is no ratchet.
    DuziViewState still(DuziViewServices{scheduler, pieces});
    DuziViewHandlers::update(still, DuziView::live(group, configWith(group, DuziThemeKind::dial, false), std::nullopt));
    EXPECT_EQ(DuziFanLayers::dialRatchetDegrees(DuziViewContext::make(*still.view(), still, scheduler.now())), 0);
}

TEST(DuziFanLayers, PreviewKeepsEveryFanAndCrossFadesTheOpenOne)
{
    struct Case {
        DuziThemeKind design;
        bool open;
        std::size_t fans;
    };
    for (const Case& k : {Case{DuziThemeKind::chrome, true, 2}, Case{DuziThemeKind::chrome, false, 2},
                          Case{DuziThemeKind::solaris, true, 1}, Case{DuziThemeKind::solaris, false, 0}}) {
        FanWorld world(k.design, true);
        if (k.open) world.state->previewFanParent = DuziSlotIndex{0, 2};
        const auto layer = DuziFanLayers::previewFans(world.context());
        ASSERT_TRUE(layer);
        EXPECT_EQ(children(&layer->group()->children[0]), k.fans) << static_cast<int>(k.design) << k.open;
    }
    // Switching from one fan to the other fades the old out and the new in over 0.08 s.
    FanWorld world(DuziThemeKind::chrome, true);
    world.state->previewFanParent = DuziSlotIndex{0, 2};
    DuziFanLayers::previewFans(world.context());
    world.scheduler.advance(1);
    world.state->previewFanParent = DuziSlotIndex{0, 5};
    auto opacities = [&] {
        const auto layer = DuziFanLayers::previewFans(world.context());
        const auto& fans = layer->group()->children[0].group()->children;
        return std::make_pair(fans[0].group()->opacity, fans[1].group()->opacity);
    };
    auto [first, second] = opacities();
    EXPECT_DOUBLE_EQ(first, 1);
    EXPECT_DOUBLE_EQ(second, 0);
    world.scheduler.advance(0.04);
    std::tie(first, second) = opacities();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 1);
    EXPECT_GT(second, 0);
    world.scheduler.advance(0.05);
    std::tie(first, second) = opacities();
    EXPECT_DOUBLE_EQ(first, 0);
    EXPECT_DOUBLE_EQ(second, 1);
}

TEST(DuziFanLayers, ReachIsReportedForTheOpenPreviewFanOnly)
{
    FanWorld world(DuziThemeKind::chrome, true);
    DuziView view = world.previewView();
    std::optional<Box> told;
    view.onPreviewFanReach = [&](std::optional<Box> b) { told = b; };
    world.show(view);
    EXPECT_FALSE(DuziFanLayers::fanReach(world.context()));
    world.state->previewFanParent = DuziSlotIndex{0, 2};
    const auto reach = DuziFanLayers::fanReach(world.context());
    ASSERT_TRUE(reach);
    const DuziGeometry& g = world.context().geometry;
    // The fan of seat 2 (at 90°) reaches out to the right to the fan's outer radius.
    EXPECT_NEAR(reach->x + reach->width, g.expansionOuterRadius(), 0.1); // sampled every few degrees
    FanWorld live(DuziThemeKind::chrome);
    EXPECT_FALSE(DuziFanLayers::fanReach(live.context()));
    FanWorld solaris(DuziThemeKind::solaris, true);
    solaris.state->previewFanParent = DuziSlotIndex{0, 2};
    EXPECT_FALSE(DuziFanLayers::fanReach(solaris.context()));
}

// The fan's plate is drawn from its items' outlines, kept from frame to frame: when the items change
// while the fan stays open, the plate follows them rather than the outlines of the items before.
TEST(DuziFanLayers, APlateFollowsItsItemsWhenTheyChange)
{
    std::function<void(const Layer&, std::vector<Path>&)> paths = [&](const Layer& layer, std::vector<Path>& out) {
        if (const auto* shape = std::get_if<ShapeLayer>(&layer.node)) out.push_back(shape->path);
        if (const auto* group = layer.group()) {
            if (group->clip) out.push_back(*group->clip);
            if (group->mask) paths(*group->mask, out);
            for (const Layer& child : group->children) paths(child, out);
        }
    };
    // The preview draws the fan's plate and its shade over the items' outlines as one path.
    FanWorld world(DuziThemeKind::chrome, true);
    world.config.appearance.liquidGlass = true;
    world.state->setColourScheme(DuziColourScheme::dark);
    world.reshow();
    const auto drawnNow = [&](Path& expected) {
        const DuziViewContext c = world.context();
        const auto fan = DuziSeatPlacement::expansionFor(c, 0, 2);
        const double size = c.geometry.size();
        expected = DuziSeatsUnion{DuziFanShapes::itemShapes(c.design(), c.geometry, *fan)}.path({0, 0, size, size}, c.pieces());
        std::vector<Path> out;
        paths(DuziFanLayers::fanLayer(c, *fan, std::nullopt).layer, out);
        return out;
    };
    Path before, after;
    std::vector<Path> drawn = drawnNow(before);
    ASSERT_NE(std::find(drawn.begin(), drawn.end(), before), drawn.end());
    // Two more items in the fan's ring.
    auto& items = std::find_if(world.config.groups.begin(), world.config.groups.end(), [&](const DuziGroup& g) {
                      return g.id == world.inner.id;
                  })->layers[0].slots;
    items.push_back(app("More 1"));
    items.push_back(app("More 2"));
    world.reshow();
    world.scheduler.advance(1);
    drawn = drawnNow(after);
    ASSERT_NE(after, before);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), after), drawn.end());
    EXPECT_EQ(std::find(drawn.begin(), drawn.end(), before), drawn.end());
}

namespace {

// Where a shown glyph's picture puts a point of the settled glyph: its corner, then the settled
// picture's grid place and scale.
Vec2 shownPoint(const DuziFanItems::ShownGlyph& shown, Vec2 point)
{
    const GroupLayer* picture = shown.picture.group();
    const GroupLayer* settled = picture && !picture->children.empty() ? picture->children.front().group() : nullptr;
    if (!settled) return {NAN, NAN};
    const Vec2 inside = settled->transform.map(point);
    return {shown.corner.x + inside.x, shown.corner.y + inside.y};
}

std::string shownKey(const DuziFanItems::ShownGlyph& shown) { return shown.picture.group() ? shown.picture.group()->key : ""; }

GroupLayer settledGlyph()
{
    GroupLayer kept;
    kept.key = "fanGlyph|test|rest";
    kept.children.push_back(seatdraw::filled(Path::circle({0, 0}, 10), Rgba{1, 1, 1, 1}));
    return kept;
}

} // namespace

TEST(DuziFanLayers, AShownGlyphSitsAtWholePointsWithinThreeSixteenthsOfItsPlace)
{
    constexpr double reach = 40;
    struct Case {
        double scale;
        Vec2 at;
    };
    const Case cases[] = {
        {1, {100, 200}},        {1, {100.3, 200.71}},     {1.07, {100.05, 200.49}}, {1.14, {99.94, 200.12}},
        {0.93, {-3.2, 7.99}},   {1.0312, {0.0624, 0.0626}}, {1.14, {512.437, 96.563}},
    };
    for (const Case& k : cases) {
        const DuziFanItems::ShownGlyph shown = DuziFanItems::shownGlyph(settledGlyph(), k.scale, k.at, reach);
        EXPECT_EQ(shown.corner.x, std::floor(shown.corner.x)) << k.at.x;
        EXPECT_EQ(shown.corner.y, std::floor(shown.corner.y)) << k.at.y;
        EXPECT_TRUE(shownKey(shown).starts_with("fanGlyph|test|rest|shown|")) << shownKey(shown);
        for (const Vec2 p : {Vec2{0, 0}, Vec2{reach, 0}, Vec2{0, -reach}, Vec2{-reach * 0.6, reach * 0.8}}) {
            const Vec2 got = shownPoint(shown, p);
            const double off = std::hypot(got.x - (k.at.x + k.scale * p.x), got.y - (k.at.y + k.scale * p.y));
            EXPECT_LE(off, 3.0 / 16 + 1e-9) << k.scale << " at " << k.at.x << ", " << k.at.y << ", point " << p.x << ", " << p.y;
        }
    }
    // Places and scales within one step of the grid share a picture; a step apart they do not.
    const auto key = [&](double scale, Vec2 at) { return shownKey(DuziFanItems::shownGlyph(settledGlyph(), scale, at, reach)); };
    EXPECT_EQ(key(1.0, {10.02, 20.98}), key(1.001, {9.99, 21.01}));
    EXPECT_NE(key(1.0, {10.0, 21.0}), key(1.0, {10.125, 21.0}));
    EXPECT_NE(key(1.0, {10.0, 21.0}), key(1.0, {10.0, 21.125}));
    EXPECT_NE(key(1.0, {10.0, 21.0}), key(1.0 + 0.25 / reach, {10.0, 21.0}));
    EXPECT_EQ(key(1.0, {10.0, 21.0}), key(1.0, {11.0, 22.0})) << "whole points apart: the same picture, placed elsewhere";
}

// A fan glyph is shown from a picture kept as it is shown while only its lift moves. While the magnet
// look pushes it aside its place travels, and a picture per frame of the way would only crowd the
// renderer's kept pictures: it is drawn from its settled picture as it goes, and kept as shown again
// once it rests.
TEST(DuziFanLayers, AGlyphIsShownFromAPictureKeptAsShownOnlyWhileItsPlaceRests)
{
    FanWorld world(DuziThemeKind::chrome, false, true, 6);
    world.config.appearance.hoverLook = DuziHoverLook::magnet;
    world.show(DuziView::live(world.outer, world.config, std::nullopt));
    DuziViewHandlers::appear(*world.state);
    world.scheduler.advance(1);
    world.show(withFan(world, 2));
    world.scheduler.advance(2);
    const auto shownKey = [&](std::optional<int> hovered) {
        const DuziViewContext c = world.context();
        const auto fan = DuziSeatPlacement::expansionFor(c, 0, 2);
        if (!fan) return std::string("no fan");
        const DuziDesignDrawing glyph = DuziFanItems::glyph(c, *fan, 1, hovered, DuziFanItems::Play{});
        const GroupLayer* placed = glyph.layer.group();
        const GroupLayer* picture = placed && !placed->children.empty() ? placed->children.front().group() : nullptr;
        return picture ? picture->key : std::string("no picture");
    };
    EXPECT_NE(shownKey(std::nullopt).find("|shown|"), std::string::npos) << "at rest";
    const std::string pushed = shownKey(2);
    EXPECT_EQ(pushed.find("|shown|"), std::string::npos) << "pushed by its hovered neighbour: " << pushed;
    EXPECT_TRUE(pushed.starts_with("fanGlyph|")) << pushed;
    world.scheduler.advance(1);
    EXPECT_NE(shownKey(2).find("|shown|"), std::string::npos) << "pushed aside and resting there";
}

namespace {

void collectShownKeys(const std::vector<Layer>& layers, std::vector<std::string>& keys)
{
    for (const Layer& layer : layers)
        if (const GroupLayer* group = layer.group()) {
            if (group->key.find("|shown|") != std::string::npos) keys.push_back(group->key);
            collectShownKeys(group->children, keys);
        }
}

} // namespace

// A first pass of the hover along a fan would ask for a new glyph picture for every item on every
// frame (each lifting or settling at a new scale), each made on top of the frame's drawing: a view asks
// for one new picture a frame at most, and the glyphs still lit or settling are all shown once their
// pictures have come.
TEST(DuziFanLayers, AFanAsksForOneNewGlyphPictureAFrameAtMost)
{
    FanWorld world(DuziThemeKind::chrome, false, true, 6);
    DuziViewHandlers::appear(*world.state);
    world.scheduler.advance(1);
    world.show(withFan(world, 2));
    world.scheduler.advance(2);
    std::set<std::string> seen;
    std::size_t most = 0;
    for (int frame = 0; frame < 40; ++frame) {
        DuziView view = *world.state->view();
        view.hoveredRaw = DuziSlotIndex::expansion(frame % 6);
        world.show(std::move(view));
        world.scheduler.advance(1.0 / 60);
        std::vector<std::string> keys;
        collectShownKeys(DuziViewBody::build(*world.state, world.scheduler.now()).tree.layers, keys);
        std::size_t fresh = 0;
        for (const std::string& key : keys) fresh += seen.insert(key).second ? 1 : 0;
        most = std::max(most, fresh);
    }
    EXPECT_EQ(most, 1u);
    world.scheduler.advance(2);
    std::vector<std::string> keys;
    for (int frame = 0; frame < 12; ++frame) {
        world.scheduler.advance(1.0 / 60);
        keys.clear();
        collectShownKeys(DuziViewBody::build(*world.state, world.scheduler.now()).tree.layers, keys);
    }
    EXPECT_GE(keys.size(), 6u) << "every item's glyph at rest";
}

// A live obsidian fan swings its items out from the group seat: each item's glyph is first shown turned
// by its swing and turns upright with the item's opening; without motion it is upright at once, and a
// leaving fan's glyphs are upright. A halo fan's items travel instead of swinging: their glyphs never turn.
TEST(DuziFanLayers, AGlyphIsShownTurnedByItsSwingAndTurnsUpright)
{
    const auto shownTurn = [](const DuziDesignDrawing& glyph) {
        const GroupLayer* placed = glyph.layer.group();
        const GroupLayer* first = placed && !placed->children.empty() ? placed->children.front().group() : nullptr;
        return first ? std::atan2(first->transform.b, first->transform.a) : 0.0;
    };
    for (const DuziThemeKind design : {DuziThemeKind::obsidian, DuziThemeKind::halo}) {
        for (const bool motion : {true, false}) {
            FanWorld world(design, false, motion, 6);
            DuziViewHandlers::appear(*world.state);
            world.scheduler.advance(1);
            world.show(withFan(world, 2));
            const DuziViewContext c = world.context();
            const auto fan = DuziSeatPlacement::expansionFor(c, 0, 2);
            ASSERT_TRUE(fan);
            const std::string label = std::to_string(static_cast<int>(design)) + (motion ? " moving" : " still");
            for (const int item : {0, 5}) {
                const double swing = DuziFanItems::swing(c, *fan, item);
                const auto at = [&](double elapsed, bool inserting = true) {
                    return DuziFanItems::glyph(c, *fan, item, std::nullopt, DuziFanItems::Play{inserting, elapsed});
                };
                if (!motion || design == DuziThemeKind::halo) {
                    EXPECT_EQ(shownTurn(at(0)), 0) << label;
                    EXPECT_EQ(shownTurn(at(0.1)), 0) << label;
                    continue;
                }
                ASSERT_GT(std::abs(swing), 0.01) << label << " item " << item;
                const DuziDesignDrawing first = at(0);
                EXPECT_NEAR(shownTurn(first), std::remainder(swing, 2 * std::numbers::pi), 1e-6) << label << " item " << item;
                EXPECT_TRUE(first.animating) << label;
                const double halfway = shownTurn(at(0.1));
                EXPECT_LT(std::abs(halfway), std::abs(swing)) << label;
                const DuziDesignDrawing landed = at(10);
                EXPECT_EQ(shownTurn(landed), 0) << label;
                EXPECT_EQ(shownTurn(at(0, false)), 0) << label << " leaving";
            }
            // The two ends of the fan swing opposite ways.
            if (motion && design == DuziThemeKind::obsidian)
                EXPECT_LT(DuziFanItems::swing(c, *fan, 0) * DuziFanItems::swing(c, *fan, 5), 0) << label;
        }
    }
}
