// The original glow's hover kept as one picture per step of its fade: the same pixels as the seat drawn
// afresh at its live levels at every instant, and nothing drawn afresh once its steps have been warmed.
#include "../ViewFixture.h"
#include "base/FakeScheduler.h"
#include "duzi/view/DuziPlainDesignPieces.h"
#include "duzi/view/DuziSeatHoverSteps.h"
#include "duzi/view/DuziSeatLayers.h"
#include "duzi/view/DuziViewHandlers.h"
#include "toolkit/render/LayerRenderer.h"
#include "TestApplication.h"
#include "ImageDifference.h"
#include "NeighbourhoodBound.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#undef slots

using namespace vorn;

namespace {

using vorn::test::application;

struct HoverLook {
    DuziPalette palette;
    bool frost = false;
    bool liquid = false;
    std::string name() const
    {
        return std::string(palette == DuziPalette::light ? "light" : "dark") + (frost ? " frost" : "") + (liquid ? " liquid" : "");
    }
};

const HoverLook hoverLooks[] = {{DuziPalette::dark}, {DuziPalette::light}, {DuziPalette::dark, true}, {DuziPalette::dark, false, true}};

constexpr int seat = 2;

struct SeatRing {
    FakeScheduler scheduler{10};
    DuziPlainDesignPieces pieces;
    DuziViewState state{DuziViewServices{scheduler, pieces}};
    DuziGroup group;
    DuziConfiguration config;

    explicit SeatRing(const HoverLook& look)
    {
        application();
        group = test::ring({8});
        config.groups = {group};
        config.appearance = DuziAppearance::standard(DuziThemeKind::original);
        config.appearance.palette = look.palette;
        config.appearance.liquidGlass = look.frost || look.liquid;
        config.appearance.trueLiquidGlass = look.liquid;
        config.scale = 2;
        state.setColourScheme(look.palette == DuziPalette::light ? DuziColourScheme::light : DuziColourScheme::dark);
        hover(false);
        DuziViewHandlers::appear(state);
        scheduler.advance(2);
    }
    void hover(bool onSeat)
    {
        DuziViewHandlers::update(state, DuziView::live(group, config, onSeat ? std::optional(DuziSlotIndex{0, seat}) : std::nullopt));
    }
    DuziViewContext context() { return DuziViewContext::make(*state.view(), state, scheduler.now()); }
    // The seat's body at the live levels: `kept` as the ring draws it, else drawn afresh with nothing
    // kept (no names for the raster cache), which is what every frame would draw without keeping.
    // The seat as the ring draws it, but with its pieces kept apart at the live levels: the step
    // picture opened up again, so every piece is composited on its own as before it was kept as one.
    LayerTree apart()
    {
        LayerTree tree = body(true);
        const DuziViewContext c = context();
        const DuziWedgeView w = DuziSeatLayers::wedge(c, 0, seat, group.layers[0].slots[seat], 0, DuziSeatLayers::glowColour(c));
        const auto live = [&](const std::string& key) {
            const auto found = state.levels.find(key);
            return found == state.levels.end() ? 0.0 : found->second.value(c.t);
        };
        const double glow = live(DuziSeatHoverSteps::glowLevelKey(w));
        const double rim = live(DuziSeatHoverSteps::rimLevelKey(w));
        std::function<void(std::vector<Layer>&)> open = [&](std::vector<Layer>& layers) {
            for (Layer& layer : layers)
                if (auto* g = std::get_if<GroupLayer>(&layer.node)) {
                    if (g->key.rfind("seatPiece|hoverStep|", 0) == 0) g->key.clear();
                    if (g->key == w.pieceKey("originalGlow")) g->opacity = glow;
                    else if (g->key == w.pieceKey("lightRim|0")) g->opacity = rim;
                    else open(g->children);
                }
        };
        open(tree.layers);
        return tree;
    }
    LayerTree body(bool kept)
    {
        const DuziViewContext c = context();
        DuziWedgeView w = DuziSeatLayers::wedge(c, 0, seat, group.layers[0].slots[seat], 0, DuziSeatLayers::glowColour(c));
        if (!kept) w.cacheKey.clear();
        DuziSeatFrame frame{c.pieces(), c.frame, state.levels, c.t};
        LayerTree tree;
        tree.size = {w.side, w.side};
        tree.layers.push_back(w.body(frame));
        return tree;
    }
};

} // namespace

TEST(DuziSeatHoverSteps, StepsFollowTheGlowWhileTheRimMovesWithIt)
{
    struct Case {
        double glow;
        std::optional<double> rim;
        std::optional<int> step;
    };
    const Case cases[] = {
        {0, 1.0, 0},
        {1, 0.12, DuziSeatHoverSteps::steps},
        {0.5, DuziSeatHoverSteps::rimLevel(0.5), DuziSeatHoverSteps::steps / 2},
        {0.3, std::nullopt, 10},                      // no rim drawn: the glow alone (9.6 rounds up)
        {0.3, 1.0, std::nullopt},                     // the rim still at rest: they do not move together
        {1.2, DuziSeatHoverSteps::rimLevel(1.2), std::nullopt}, // far past lit
        {std::nan(""), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(DuziSeatHoverSteps::stepOf(c.glow, c.rim), c.step) << c.glow;
}

// At instants through a hover and a leave (the shrink, the rim's dimming and the glow's fade in and out,
// a leave that starts before the hover has settled), the kept picture draws what the seat drawn afresh
// draws: within six levels of a channel but for a few edge pixels, as close to the seat drawn afresh as
// its pieces composited one by one were.
TEST(DuziSeatHoverSteps, DrawsTheLiveSeatThroughAHoverAndALeave)
{
    for (const HoverLook& look : hoverLooks) {
        SeatRing ring(look);
        LayerRenderer renderer;
        renderer.renderImage(ring.body(true), 2); // at rest, so the hover moves from it
        const double instants[] = {1.0 / 60, 0.05, 0.1, 0.2, 0.33, 0.45, 0.7};
        const double leaves[] = {0.1, 1.2};
        for (const double leaveAt : leaves) {
            double at = 0;
            ring.hover(true);
            for (const bool onSeat : {true, false}) {
                if (!onSeat) ring.hover(false);
                for (const double instant : instants) {
                    if (onSeat && instant > leaveAt) break;
                    ring.scheduler.advance(instant - at);
                    at = instant;
                    const QImage kept = renderer.renderImage(ring.body(true), 2);
                    const QImage fresh = LayerRenderer().renderImage(ring.body(false), 2);
                    const QImage apart = LayerRenderer().renderImage(ring.apart(), 2);
                    const std::string when = look.name() + (onSeat ? " hovering " : " leaving ") + std::to_string(instant) + " s";
                    // Within six levels of the pieces composited one by one: a step of the fade is a
                    // 32nd. Only edge pixels differ more, resampled once as a whole rather than piece by
                    // piece under the shrink.
                    EXPECT_LE(test::differingShare(kept, apart, 6), 0.02) << when;
                    // And no further from the seat drawn afresh than those pieces were.
                    EXPECT_LE(test::differingShare(kept, fresh, 6), test::differingShare(apart, fresh, 6) + 0.01) << when;
                }
                at = 0;
            }
            ring.scheduler.advance(2);
        }
    }
}

// Once the steps are warmed, a first hover and leave, at frames that fall anywhere between the warmed
// instants, rasterise nothing: every frame only composites kept pictures.
TEST(DuziSeatHoverSteps, WarmedStepsLetAFirstHoverOnlyComposite)
{
    for (const HoverLook& look : hoverLooks) {
        SeatRing ring(look);
        LayerRenderer renderer;
        const DuziViewContext c = ring.context();
        LayerTree steps;
        steps.size = {c.geometry.frameSize(), c.geometry.frameSize()};
        steps.layers.push_back(DuziSeatLayers::hoverStepPictures(c));
        ASSERT_FALSE(steps.layers.front() == Layer{});
        renderer.warm(steps, 2);
        renderer.renderImage(ring.body(true), 2); // at rest
        const std::uint64_t before = renderer.statistics().rasterised;
        for (const bool onSeat : {true, false}) {
            ring.hover(onSeat);
            ring.scheduler.advance(1.0 / 97);
            for (int frame = 0; frame < 50; ++frame) {
                renderer.renderImage(ring.body(true), 2);
                ring.scheduler.advance(1.0 / 60);
            }
        }
        EXPECT_EQ(renderer.statistics().rasterised - before, 0u) << look.name();
    }
}

TEST(DuziSeatHoverSteps, AShrinkThatMovesNoPointByTheSnapIsNotDrawn)
{
    const Box seat{100, 40, 60, 80}; // farthest corner 100 points from the anchor below
    const Vec2 anchor{160, 120};
    const double tiny = 0.9 * DuziSeatHoverSteps::shrinkSnap / 100;
    const double past = 1.1 * DuziSeatHoverSteps::shrinkSnap / 100;
    struct Case {
        double shrink;
        double shown;
    };
    const Case cases[] = {
        {1, 1},
        {1 - tiny, 1},           // the tail of the way back to rest
        {1 - past, 1 - past},    // a corner moves by more than the snap
        {0.965, 0.965},          // lit
        {1 + tiny, 1},           // a spring's overshoot past rest
        {std::nan(""), 1},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(DuziSeatHoverSteps::shownShrink(c.shrink, seat, anchor), c.shown) << c.shrink;
}

// Where the shrink is too small to draw, the seat drawn unshrunk is no more than half a pixel (at two
// pixels a point) from the seat drawn at its exact shrink: each pixel of the exact drawing lies within
// the range of the unshrunk pixels around it (within four levels: the glass looks' pieces are resampled
// and rounded one by one). Checked on the way in (first frames) and
// on the long way back to rest.
TEST(DuziSeatHoverSteps, AnUnshrunkSeatStaysWithinHalfAPixelOfItsExactShrink)
{
    for (const HoverLook& look : hoverLooks) {
        SeatRing ring(look);
        int snapped = 0;
        const auto compare = [&](const std::string& when) {
            const DuziViewContext c = ring.context();
            const DuziWedgeView w = DuziSeatLayers::wedge(c, 0, seat, ring.group.layers[0].slots[seat], 0, DuziSeatLayers::glowColour(c));
            LayerTree drawn = ring.body(false);
            const auto level = ring.state.levels.find(w.identity + "|shrink");
            ASSERT_NE(level, ring.state.levels.end()) << when;
            const double shrink = level->second.value(c.t);
            LayerTree exact = drawn;
            auto* whole = std::get_if<GroupLayer>(&exact.layers.front().node);
            ASSERT_NE(whole, nullptr);
            if (!(whole->transform == AffineTransform::identity()) || shrink == 1) return;
            ++snapped;
            whole->transform = AffineTransform::scalingAbout({w.side / 2 + w.iconOffset.x, w.side / 2 + w.iconOffset.y}, shrink);
            // The exact drawing resamples the unshrunk one by less than half a pixel: each of its
            // pixels is a blend of the unshrunk pixels around it.
            const QImage a = LayerRenderer().renderImage(exact, 2);
            const QImage b = LayerRenderer().renderImage(drawn, 2);
            const auto [outside, worst] = test::outsideNeighbourhood(a, b, 4);
            EXPECT_EQ(outside, 0) << when << " at shrink " << shrink << ", " << worst << " levels outside";
        };
        ring.body(false); // at rest, so the hover moves from it
        ring.hover(true);
        ring.body(false); // the hover starts here
        ring.scheduler.advance(1.0 / 60);
        compare(look.name() + " first frame");
        ring.scheduler.advance(1);
        ring.body(false);
        ring.hover(false);
        ring.body(false); // the leave starts here
        double at = 0;
        for (const double instant : {0.3, 0.4, 0.45, 0.5, 0.55}) {
            ring.scheduler.advance(instant - at);
            at = instant;
            compare(look.name() + " leaving " + std::to_string(instant));
        }
        EXPECT_GT(snapped, 0) << look.name();
    }
}

// Other looks keep no hover steps: nothing to warm.
TEST(DuziSeatHoverSteps, OnlyTheOriginalGlowHasSteps)
{
    SeatRing ring({DuziPalette::dark});
    ring.config.appearance.hoverLook = DuziHoverLook::gem;
    ring.hover(false);
    EXPECT_TRUE(DuziSeatLayers::hoverStepPictures(ring.context()) == Layer{});
}

// A fan item's step pictures are kept at the shrinks on a grid: the grid point nearest a shrink moves no
// point of the seat by more than half a grid step from where the shrink puts it, and one index always
// names one shrink.
TEST(DuziSeatHoverSteps, AShrinkIsKeptAtTheNearestGridPoint)
{
    const Box seat{100, 40, 60, 80}; // farthest corner 100 points from the anchor below
    const Vec2 anchor{160, 120};
    const double step = DuziSeatHoverSteps::shrinkStep / 100; // one grid step of the shrink
    struct Case {
        double shrink;
        long index;
    };
    const Case cases[] = {
        {1, 0},
        {1 - 0.4 * step, 0},
        {1 - 0.6 * step, 1},
        {1 - 7.5 * step + 1e-12, 7},
        {0.965, 28},       // lit: 3.5 points in at the far corner
        {1 + 1.2 * step, -1}, // past rest
    };
    for (const Case& c : cases) {
        const auto stepped = DuziSeatHoverSteps::steppedShrink(c.shrink, seat, anchor);
        EXPECT_EQ(stepped.index, c.index) << c.shrink;
        EXPECT_LE(std::abs(stepped.shrink - c.shrink) * 100, DuziSeatHoverSteps::shrinkStep / 2 + 1e-9) << c.shrink;
        EXPECT_DOUBLE_EQ(stepped.shrink, DuziSeatHoverSteps::steppedShrink(1 - c.index * step, seat, anchor).shrink) << c.shrink;
    }
    EXPECT_EQ(DuziSeatHoverSteps::steppedShrink(std::nan(""), seat, anchor).shrink, 1);
}

// A fan item drawn from its step pictures kept at grid shrinks is no more than an eighth of a pixel (at
// two pixels a point) from the seat drawn afresh at its exact shrink: each pixel of the exact drawing
// lies within the range of the kept drawing's pixels around it (within four levels, as the pieces are
// resampled and rounded one by one). Checked on the way in and on the way back to rest.
TEST(DuziSeatHoverSteps, AFanItemShrunkFromKeptPicturesStaysNearItsExactShrink)
{
    for (const HoverLook& look : hoverLooks) {
        SeatRing ring(look);
        int kept = 0;
        const auto compare = [&](const std::string& when) {
            const DuziViewContext c = ring.context();
            DuziWedgeView w = DuziSeatLayers::wedge(c, 0, seat, ring.group.layers[0].slots[seat], 0, DuziSeatLayers::glowColour(c));
            w.isFan = true;
            LayerTree fan;
            {
                DuziSeatFrame frame{c.pieces(), c.frame, ring.state.levels, c.t};
                fan.size = {w.side, w.side};
                fan.layers.push_back(w.body(frame));
            }
            // The same step picture drawn at the exact shrink: the shrunk picture's group loses its key
            // and takes the live shrink.
            const auto level = ring.state.levels.find(w.identity + "|shrink");
            ASSERT_NE(level, ring.state.levels.end()) << when;
            const Vec2 anchor{w.side / 2 + w.iconOffset.x, w.side / 2 + w.iconOffset.y};
            LayerTree exact = fan;
            bool shrunkKept = false;
            std::function<void(std::vector<Layer>&)> unkeep = [&](std::vector<Layer>& layers) {
                for (Layer& layer : layers)
                    if (auto* g = std::get_if<GroupLayer>(&layer.node)) {
                        if (g->key.find("|shrink|") != std::string::npos) {
                            shrunkKept = true;
                            g->key.clear();
                            std::get<GroupLayer>(g->children.front().node).transform =
                                AffineTransform::scalingAbout(anchor, level->second.value(c.t));
                        } else {
                            unkeep(g->children);
                        }
                    }
            };
            unkeep(exact.layers);
            if (!shrunkKept) return;
            ++kept;
            const QImage a = LayerRenderer().renderImage(exact, 2);
            const QImage b = LayerRenderer().renderImage(fan, 2);
            ASSERT_EQ(a.size(), b.size());
            const auto [outside, worst] = test::outsideNeighbourhood(a, b, 4);
            EXPECT_EQ(outside, 0) << when << ", " << worst << " levels outside";
        };
        ring.body(false); // at rest, so the hover moves from it
        ring.hover(true);
        ring.body(false); // the hover starts here
        for (int frame = 1; frame <= 6; ++frame) {
            ring.scheduler.advance(1.0 / 60);
            compare(look.name() + " coming in, frame " + std::to_string(frame));
        }
        ring.scheduler.advance(1);
        ring.body(false);
        ring.hover(false);
        ring.body(false); // the leave starts here
        double at = 0;
        for (const double instant : {0.05, 0.15, 0.3}) {
            ring.scheduler.advance(instant - at);
            at = instant;
            compare(look.name() + " leaving " + std::to_string(instant));
        }
        EXPECT_GT(kept, 0) << look.name();
    }
}

// A ring seat easing under the original glow's shrink is drawn at the nearest point of the ring's grid:
// no point of it more than half a grid step (a quarter pixel at two pixels a point) from where the live
// shrink puts it, and each pixel of the seat drawn at the exact shrink lies within the range of the
// drawn seat's pixels around it (within four levels, as for the fan). Kept as its own picture (as a
// sweep round the ring keeps it), it draws the same seat within two levels of a channel.
TEST(DuziSeatHoverSteps, ARingSeatOnTheShrinkGridStaysNearItsExactShrink)
{
    for (const HoverLook& look : hoverLooks) {
        SeatRing ring(look);
        int gridded = 0;
        const auto compare = [&](const std::string& when) {
            const DuziViewContext c = ring.context();
            const DuziWedgeView w = DuziSeatLayers::wedge(c, 0, seat, ring.group.layers[0].slots[seat], 0, DuziSeatLayers::glowColour(c));
            LayerTree drawn = ring.body(true);
            Layer* shrunk = DuziSeatHoverSteps::ringShrunk(drawn.layers.front());
            if (!shrunk) return;
            ++gridded;
            const auto level = ring.state.levels.find(w.identity + "|shrink");
            ASSERT_NE(level, ring.state.levels.end()) << when;
            const double live = level->second.value(c.t);
            const Vec2 anchor{w.side / 2 + w.iconOffset.x, w.side / 2 + w.iconOffset.y};
            const Box bounds = w.outline(c.pieces()).controlBounds();
            const double reach = std::hypot(std::max(std::abs(bounds.x - anchor.x), std::abs(bounds.x + bounds.width - anchor.x)),
                                            std::max(std::abs(bounds.y - anchor.y), std::abs(bounds.y + bounds.height - anchor.y)));
            const double shown = std::get<GroupLayer>(shrunk->node).transform.a;
            EXPECT_LE(std::abs(shown - live) * reach, DuziSeatHoverSteps::ringShrinkStep / 2 + 1e-9) << when;

            LayerTree exact = drawn;
            std::get<GroupLayer>(DuziSeatHoverSteps::ringShrunk(exact.layers.front())->node).transform =
                AffineTransform::scalingAbout(anchor, live);
            const QImage a = LayerRenderer().renderImage(exact, 2);
            const QImage b = LayerRenderer().renderImage(drawn, 2);
            ASSERT_EQ(a.size(), b.size());
            const auto [outside, worst] = test::outsideNeighbourhood(a, b, 4);
            EXPECT_EQ(outside, 0) << when << ", " << worst << " levels outside";

            LayerTree kept = drawn;
            Layer* keptShrunk = DuziSeatHoverSteps::ringShrunk(kept.layers.front());
            DuziSeatHoverSteps::keepRingShrunk(*keptShrunk, DuziSeatHoverSteps::ringShrunkKey(*keptShrunk));
            const QImage k = LayerRenderer().renderImage(kept, 2);
            int largest = 0;
            for (int y = 0; y < k.height(); ++y)
                for (int x = 0; x < 4 * k.width(); ++x)
                    largest = std::max(largest, std::abs(int(k.constScanLine(y)[x]) - int(b.constScanLine(y)[x])));
            EXPECT_LE(largest, 2) << when << ": kept as its own picture";
        };
        ring.body(true); // at rest, so the hover moves from it
        ring.hover(true);
        ring.body(true); // the hover starts here
        for (int frame = 1; frame <= 6; ++frame) {
            ring.scheduler.advance(1.0 / 60);
            compare(look.name() + " coming in, frame " + std::to_string(frame));
        }
        ring.scheduler.advance(1);
        ring.body(true);
        ring.hover(false);
        ring.body(true); // the leave starts here
        double at = 0;
        for (const double instant : {0.05, 0.15, 0.3, 0.45}) {
            ring.scheduler.advance(instant - at);
            at = instant;
            compare(look.name() + " leaving " + std::to_string(instant));
        }
        // Glass seats shrink with the picture behind them, as a whole: they keep no grid.
        if (!look.frost && !look.liquid) EXPECT_GT(gridded, 0) << look.name();
    }
}

// A ring seat's shrunk picture is found through unnamed groups only, and named by its step, its scale
// and the point it shrinks about: a seat whose icon point moves never shows a picture shrunk about
// the old one.
TEST(DuziSeatHoverSteps, ARingShrunkPictureIsNamedByItsStepAndItsShrink)
{
    const auto shrunkAbout = [](Vec2 anchor, double shrink, const std::string& step) {
        GroupLayer picture;
        picture.key = "seatPiece|hoverStep|00|3|seat|0.2";
        picture.key += step;
        GroupLayer shrunk;
        shrunk.transform = AffineTransform::scalingAbout(anchor, shrink);
        shrunk.children.push_back(Layer(std::move(picture)));
        GroupLayer seat;
        seat.children.push_back(Layer(std::move(shrunk)));
        return Layer(std::move(seat));
    };
    const auto keyOf = [](Layer seat) {
        Layer* found = DuziSeatHoverSteps::ringShrunk(seat);
        return found ? DuziSeatHoverSteps::ringShrunkKey(*found) : std::string("none");
    };
    const std::string base = keyOf(shrunkAbout({100, 60}, 0.996, ""));
    ASSERT_NE(base, "none");
    struct Case {
        const char* what;
        Layer seat;
        bool same;
    };
    const Case cases[] = {
        {"the same shrink", shrunkAbout({100, 60}, 0.996, ""), true},
        {"another grid point", shrunkAbout({100, 60}, 0.9975, ""), false},
        {"another icon point", shrunkAbout({104, 60}, 0.996, ""), false},
        {"another step", shrunkAbout({100, 60}, 0.996, "|4"), false},
    };
    for (const Case& c : cases) EXPECT_EQ(keyOf(c.seat) == base, c.same) << c.what;

    Layer named = shrunkAbout({100, 60}, 0.996, "");
    std::get<GroupLayer>(named.node).key = "seat|kept";
    EXPECT_EQ(keyOf(named), "none") << "a named group is drawn as kept: nothing inside it is searched";
    EXPECT_EQ(keyOf(shrunkAbout({100, 60}, 1, "")), "none") << "unshrunk";
}
