/*
 * Checks a single seat: the conditions it derives from design, glass and paint, the views and
 * shapes it draws, and how its hover states move with time. A seat is prepared by a fixture,
 * adjusted field by field and either asked directly or drawn into a recording kit. The kit notes
 * which design views, modifiers and glass plates were requested, while plain shapes are found by
 * walking the returned layer. Time is passed in with the frame, so a seat has to be evaluated once
 * at the moment its hover changes before later times mean anything.
 */
#include "SeatFixture.h"

#include "duzi/view/DuziGlowPalette.h"
#include "duzi/view/DuziSeatRenderers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vorn;
using namespace vorn::test;

namespace {

// Bundles what one seat needs for drawing. The kit and the levels live as long as this object, so
// repeated draws continue from earlier ones and a new object starts with empty records.
struct Drawn {
    RecordingKit kit;
    DuziDesignFrame design{};
    DuziLevelMap levels;
    double t = 0;

    // The frame is built anew for each draw and takes the present value of t, so a test moves time
    // by setting t beforehand.
    Layer draw(const DuziWedgeView& w)
    {
        DuziSeatFrame frame{kit, design, levels, t};
        return w.body(frame);
    }
};

} // namespace

TEST(DuziWedgeView, DerivedConditionsOverDesignGlassPaintAndFan)
{
    // The halo rows separate three close conditions: the glass squash needs liquid glass, the
    // liquid seat also accepts frost, and the glow concept fails for variant −1 but holds for 0
    // and 2. The two ceramic rows differ in whether the seat lies on glass and is in a fan; the
    // seat's own glass is drawn in the second, off the glass.
    const struct {
        DuziThemeKind design;
        DuziThemeKind theme;
        DuziGlassKind glass;
        bool dark, onGlass, fan, fanPlate, whiteArc;
        int variant;
        bool haloGlow, glassSquash, haloLiquid, darkAccent, glassDrawn, followsGradient, originalGlow;
    } cases[] = {
        // design, theme, glass, dark, onGlass, fan, fanPlate, whiteArc, variant → conditions
        {DuziThemeKind::halo, DuziThemeKind::halo, DuziGlassKind::liquid, true, true, false, false, false, 0, true, true, true, false, true, false, false},
        {DuziThemeKind::halo, DuziThemeKind::halo, DuziGlassKind::none, true, true, false, false, false, 0, true, false, false, true, false, false, false},
        {DuziThemeKind::halo, DuziThemeKind::halo, DuziGlassKind::frost, true, true, false, false, false, -1, false, false, true, false, true, false, false},
        {DuziThemeKind::halo, DuziThemeKind::halo, DuziGlassKind::none, false, true, false, false, true, 2, true, false, false, false, false, false, false},
        {DuziThemeKind::obsidian, DuziThemeKind::obsidian, DuziGlassKind::none, true, false, true, false, false, 0, false, false, false, true, false, true, false},
        {DuziThemeKind::original, DuziThemeKind::original, DuziGlassKind::none, true, false, true, false, false, 0, false, false, false, false, false, true, true},
        {DuziThemeKind::original, DuziThemeKind::original, DuziGlassKind::none, true, true, false, false, false, 0, false, false, false, false, false, false, true},
        {DuziThemeKind::chrome, DuziThemeKind::chrome, DuziGlassKind::frost, true, false, true, true, false, 0, false, false, false, false, false, false, false},
        {DuziThemeKind::console, DuziThemeKind::console, DuziGlassKind::frost, false, false, true, true, false, 0, false, false, false, false, true, false, false},
        {DuziThemeKind::ceramic, DuziThemeKind::ceramic, DuziGlassKind::liquid, true, true, false, false, false, 0, false, false, false, false, false, false, false},
        {DuziThemeKind::ceramic, DuziThemeKind::ceramic, DuziGlassKind::liquid, true, false, true, false, false, 0, false, false, false, false, true, false, false},
    };
    for (const auto& c : cases) {
        DuziWedgeView w = seatOf(c.design, c.glass, c.dark);
        w.theme = c.theme;
        w.isOnGlass = c.onGlass;
        w.isFan = c.fan;
        w.fanPlate = c.fanPlate;
        w.whiteArcPlain = c.whiteArc;
        w.haloHoverConcept = c.variant;
        // Names the design and glass of the row in each failure message, since all rows share the
        // same seven checks.
        SCOPED_TRACE(std::string(duziCaseName(c.design)) + " glass " + std::to_string(static_cast<int>(c.glass)));
        EXPECT_EQ(w.haloGlowConcept(), c.haloGlow);
        EXPECT_EQ(w.haloGlassSquash(), c.glassSquash);
        EXPECT_EQ(w.haloLiquidSeat(), c.haloLiquid);
        EXPECT_EQ(w.genericDarkAccentSeat(), c.darkAccent);
        EXPECT_EQ(w.seatGlassDrawn(), c.glassDrawn);
        EXPECT_EQ(w.followsRingGradient(), c.followsGradient);
        EXPECT_EQ(w.originalGlow(), c.originalGlow);
    }
}

TEST(DuziWedgeView, SelectionShowsOnlyOnSeatsThatAreNotDotsOrSpotOnly)
{
    DuziWedgeView w = seatOf(DuziThemeKind::original);
    w.isSelected = true;
    EXPECT_TRUE(w.selectionShown());
    w.spotOnly = true;
    EXPECT_FALSE(w.selectionShown());
    // The flag is cleared first, so the next refusal can come only from the shape.
    w.spotOnly = false;
    w.shape.kind = DuziSlotShape::Lozenge{0, 12.0};
    EXPECT_FALSE(w.selectionShown());
    EXPECT_TRUE(w.lit()); // the renderers still light a selected dot
}

TEST(DuziWedgeView, SeatGlassOpacityFactorAtItsBoundaries)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The liquid rows fit base × 0.8 × (1 − transparency): 0.6 × 0.8 × 0.5 = 0.24. The frost rows
    // fit base × 2 × (1 − transparency): 0.75 × 2 × 0.5 = 0.75. Transparency is held between 0 and
    // 1, so 2 gives 0 and −0.5 counts as 0, as does NaN. Without glass the factor is 1 whatever
    // the base.
    const struct {
        DuziGlassKind glass;
        double transparency, base, expected;
    } cases[] = {
        {DuziGlassKind::none, 0.5, 0.6, 1},     {DuziGlassKind::liquid, 0.5, 0.6, 0.24},
        {DuziGlassKind::liquid, 0, 0.55, 0.44}, {DuziGlassKind::liquid, 1, 0.55, 0},
        {DuziGlassKind::frost, 2, 0.55, 0},     {DuziGlassKind::frost, -0.5, 0.3, 0.6},
        {DuziGlassKind::frost, 0.5, 0.75, 0.75}, {DuziGlassKind::frost, nan, 0.3, 0.6},
        {DuziGlassKind::liquid, 0.5, 0.55, 0.22},
    };
    for (const auto& c : cases) {
        DuziWedgeView w = seatOf(DuziThemeKind::dial, c.glass);
        // Both transparencies get the same value, so the row works whichever one its glass kind
        // reads.
        w.appearance.frostTransparency = c.transparency;
        w.appearance.liquidTransparency = c.transparency;
        const double factor = w.glassOpacityFactor(c.base);
        EXPECT_NEAR(factor, c.expected, 1e-9) << c.transparency << " " << c.base;
        EXPECT_FALSE(std::isnan(factor));
        EXPECT_GE(factor, 0);
    }
}

TEST(DuziWedgeView, ColourMixingCountsAnUnconvertibleColourAsWhite)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // White mixed with a colour counted as white stays white; without that rule the NaN would
    // spread into the result.
    EXPECT_EQ(DuziGlowPalette::blendColour({1, 1, 1, 1}, {nan, 0, 0, 1}, 0.45), (Rgba{1, 1, 1, 1}));
    // The colour channels meet halfway, 1 becoming 0.5 and 0.5 becoming 0.25, but alpha is not
    // averaged: 0.2 and 1 would give 0.6, and the result is opaque.
    EXPECT_EQ(DuziGlowPalette::blendColour({0, 0, 0, 0.2}, {1, 0.5, 0, 1}, 0.5), (Rgba{0.5, 0.25, 0, 1}));
}

TEST(DuziWedgeView, GradientBoxFollowsTheRingOrTheFan)
{
    RecordingKit kit;
    DuziWedgeView w = seatOf(DuziThemeKind::original);
    EXPECT_FALSE(w.gradientBox(kit)); // on the plate: no box
    // The changes from here on add up: the seat stays off the plate and later stays in a fan, so
    // an empty box further down is not due to the plate.
    w.isOnGlass = false;
    const auto ring = w.gradientBox(kit);
    ASSERT_TRUE(ring);
    // The gradient ends 1.9 box heights from the box's y, well beyond the box, so the seats show
    // only the first part of it.
    EXPECT_NEAR(w.gradientEnd(ring).y, ring->y + 1.9 * ring->height, 1e-12);
    w.isFan = true;
    w.fanFrame = Box{0.1, 0.2, 0.3, 0.4};
    // In a fan the given fan frame is used unchanged in place of the ring's box.
    EXPECT_EQ(w.gradientBox(kit), w.fanFrame);
    w.theme = DuziThemeKind::console;
    EXPECT_FALSE(w.gradientBox(kit));
    // Without a box the gradient falls back to a fixed end point.
    EXPECT_EQ(w.gradientEnd(std::nullopt), (Vec2{0.5, 1}));
    w.theme = DuziThemeKind::chrome;
    w.side = 0;
    EXPECT_FALSE(w.gradientBox(kit));
}

TEST(DuziWedgeView, HoverLooksStackByDesignGlassAndLook)
{
    // The expected names are those the kit is asked for, which need not match the design: gem on
    // the original design asks for the chrome view. Under glow, chrome needs a bloom radius above
    // 0 for its bloom, the halo picks its view by variant, and prism asks for a plate only in the
    // row with glass.
    const struct {
        DuziThemeKind design;
        DuziGlassKind glass;
        DuziHoverLook look;
        double bloomRadius;
        int variant;
        std::vector<std::string> drawn; // design views asked for, in order
    } cases[] = {
        {DuziThemeKind::original, DuziGlassKind::none, DuziHoverLook::gem, 0, 0, {"chromeSeatHover"}},
        {DuziThemeKind::ceramic, DuziGlassKind::none, DuziHoverLook::gem, 0, 0, {"edgeCentreHover"}},
        {DuziThemeKind::solaris, DuziGlassKind::none, DuziHoverLook::gem, 0, 0, {"edgeDiscHover"}},
        {DuziThemeKind::console, DuziGlassKind::none, DuziHoverLook::glow, 0, 0, {"dialSeatHover"}},
        {DuziThemeKind::dial, DuziGlassKind::none, DuziHoverLook::glow, 0, 0, {"dialSeatHover"}},
        {DuziThemeKind::chrome, DuziGlassKind::none, DuziHoverLook::glow, 40, 0, {"seatBloom"}},
        {DuziThemeKind::chrome, DuziGlassKind::none, DuziHoverLook::glow, 0, 0, {}},
        {DuziThemeKind::halo, DuziGlassKind::none, DuziHoverLook::glow, 40, 0, {"haloChargeLight"}},
        {DuziThemeKind::halo, DuziGlassKind::none, DuziHoverLook::glow, 40, 4, {"haloAurora"}},
        {DuziThemeKind::halo, DuziGlassKind::none, DuziHoverLook::glow, 40, 2, {"haloConcept"}},
        {DuziThemeKind::halo, DuziGlassKind::none, DuziHoverLook::glow, 40, -1, {"seatBloom"}},
        {DuziThemeKind::chrome, DuziGlassKind::frost, DuziHoverLook::prism, 0, 0, {"liquidPlate"}},
        {DuziThemeKind::original, DuziGlassKind::none, DuziHoverLook::prism, 0, 0, {}},
    };
    for (const auto& c : cases) {
        // A new recorder for each row keeps the requests of earlier rows out of the comparison.
        Drawn drawn;
        DuziWedgeView w = seatOf(c.design, c.glass);
        w.appearance.hoverLook = c.look;
        w.bloomRadius = c.bloomRadius;
        w.haloHoverConcept = c.variant;
        w.isHovered = true;
        drawn.draw(w);
        SCOPED_TRACE(std::string(duziCaseName(c.design)) + " look " + std::string(duziCaseName(c.look)));
        // The whole list is compared, so an extra view or another order fails too. An empty list
        // means that no design view was requested; plain shapes may still be drawn.
        EXPECT_EQ(drawn.kit.drawn, c.drawn);
    }
}

TEST(DuziWedgeView, HoverBodyAndEffectComeTogetherWithoutABloomRadius)
{
    Drawn drawn;
    DuziWedgeView w = seatOf(DuziThemeKind::halo);
    w.haloHoverConcept = -1; // the halo falls back to the chrome glow look
    w.bloomRadius = 0;
    w.isHovered = true;
    // The layer is kept in a variable because the collected pointers refer to shapes inside it.
    const Layer hovered = drawn.draw(w);
    std::vector<const ShapeLayer*> shapes;
    collectShapes(hovered, shapes);
    // A glow made of plain shapes never reaches the kit's list, so it is recognised by its radial
    // fill.
    const bool hasRadial = std::any_of(shapes.begin(), shapes.end(),
                                       [](const ShapeLayer* s) { return s->fill && std::holds_alternative<RadialGradient>(*s->fill); });
    EXPECT_TRUE(hasRadial) << "the hover effect's radial glow";
    // A light obsidian or halo seat shows only the dark pad, unless the halo glow variant holds.
    Drawn padded;
    DuziWedgeView plain = seatOf(DuziThemeKind::obsidian, DuziGlassKind::none, false);
    plain.whiteArcPlain = true;
    plain.isHovered = true;
    padded.draw(plain);
    EXPECT_TRUE(padded.kit.drawn.empty());
}

TEST(DuziWedgeView, MetalEdgeOnEverySeatButConsoleDialAndCeramicOnGlass)
{
    // Being on glass matters for ceramic alone in this table: it loses the edge there, while
    // original and halo keep theirs.
    const struct {
        DuziThemeKind design;
        bool onGlass, edge;
    } cases[] = {{DuziThemeKind::original, true, true}, {DuziThemeKind::console, false, false}, {DuziThemeKind::dial, false, false},
                 {DuziThemeKind::ceramic, true, false}, {DuziThemeKind::ceramic, false, true}, {DuziThemeKind::halo, true, true}};
    for (const auto& c : cases) {
        Drawn drawn;
        DuziWedgeView w = seatOf(c.design);
        // Each row uses the same metal palette, so the differences come from design and glass.
        w.appearance.palette = DuziPalette::metalV2;
        w.isOnGlass = c.onGlass;
        drawn.draw(w);
        EXPECT_EQ(drawn.kit.drew("metalEdge"), c.edge) << duziCaseName(c.design);
    }
}

// The pair holds the intro, which runs while the seat is hovered, and the release, which runs
// after the pointer has left. The calls must follow the order of time, because each one compares
// the hover flag with what the previous call saw.
TEST(DuziWedgeView, HaloGlassSquashRunsItsOneWayCycleOnTheClock)
{
    Drawn drawn;
    DuziWedgeView w = seatOf(DuziThemeKind::halo, DuziGlassKind::liquid);
    w.isPreview = true;
    DuziSeatFrame frame{drawn.kit, drawn.design, drawn.levels, 0};
    EXPECT_EQ(w.squash(frame), (std::pair<double, double>{0, 0})); // not run on first sight
    w.isHovered = true;
    // The entry is noticed in this call, so the intro counts from t = 1 and still reads 0.
    frame.t = 1;
    EXPECT_EQ(w.squash(frame).first, 0);
    // 0.24 s of 0.48 s have passed, which gives 0.5.
    frame.t = 1.24;
    EXPECT_NEAR(w.squash(frame).first, 0.5, 1e-9); // linear over 0.48 s
    // A full second has passed, so the intro is held at 1 and does not run on.
    frame.t = 2;
    EXPECT_EQ(w.squash(frame), (std::pair<double, double>{1, 0}));
    w.isHovered = false;
    frame.t = 3;
    // The result is not needed, but the call is: it registers the release at t = 3, so that 3.1
    // lies 0.1 s into it.
    w.squash(frame);
    frame.t = 3.1;
    const double rising = w.squash(frame).second;
    EXPECT_GT(rising, 0.1);
    EXPECT_LT(rising, 1);
    frame.t = 6;
    // Three seconds after the release the value has come close to 1 without having to reach it
    // exactly, hence the tolerance.
    EXPECT_NEAR(w.squash(frame).second, 1, 1e-3);
    EXPECT_EQ(w.squash(frame).first, 1); // released: the intro stays until the next entry
    w.isHovered = true;
    frame.t = 7;
    EXPECT_EQ(w.squash(frame), (std::pair<double, double>{0, 0})); // a new entry starts from rest

    // Without liquid glass the charge squash modifier does it and the states stay at rest.
    Drawn plain;
    DuziWedgeView dry = seatOf(DuziThemeKind::halo);
    DuziSeatFrame dryFrame{plain.kit, plain.design, plain.levels, 0};
    dry.squash(dryFrame);
    dry.isHovered = true;
    dryFrame.t = 1.3;
    EXPECT_EQ(dry.squash(dryFrame), (std::pair<double, double>{0, 0}));
    plain.draw(dry);
    // Modifiers are recorded in a list of their own, apart from the design views.
    EXPECT_NE(std::find(plain.kit.applied.begin(), plain.kit.applied.end(), "haloChargeSquash"), plain.kit.applied.end());
}

TEST(DuziWedgeView, SpotSeatFollowsHoverGlossOnlyWhenSelected)
{
    RecordingKit kit;
    DuziDesignFrame design;
    DuziLevelMap levels;
    DuziSeatFrame frame{kit, design, levels, 0};
    DuziWedgeView w = seatOf(DuziThemeKind::chrome, DuziGlassKind::frost);
    w.appearance.hoverGloss = 1;
    const auto highlightStops = [&](const DuziWedgeView& seat) {
        // The surface is put together by hand so that this one renderer runs without the rest of
        // the seat; no gradient box is given.
        DuziSeatSurface surface{seat, frame, seat.outline(kit), seat.outline(kit), std::nullopt};
        std::vector<const ShapeLayer*> shapes;
        // The layer needs a name here, since both the collected shapes and the gradient below
        // refer into it.
        const Layer layer = DuziSeatRenderers::spotSeat(surface);
        collectShapes(layer, shapes);
        // The highlight is taken to be the first collected shape with a linear fill; any other
        // fill makes std::get throw.
        const auto& gradient = std::get<LinearGradient>(*shapes.front()->fill);
        std::vector<double> out;
        for (const auto& stop : gradient.stops) out.push_back(stop.colour.alpha);
        // Alphas and shadow are copied out, because the layer ends with this function.
        return std::make_pair(out, layer.group()->shadow);
    };
    const auto [rest, restShadow] = highlightStops(w);
    EXPECT_EQ(rest, (std::vector<double>{0.115, 0.032, 0.008, 0.022}));
    EXPECT_FALSE(restShadow);
    // Selection raises the first two highlight stops from 0.115 to 0.38 and from 0.032 to 0.13. It
    // also adds a shadow, which is present but has an alpha of 0 under chrome.
    w.isSelected = true;
    const auto [lit, litShadow] = highlightStops(w);
    EXPECT_NEAR(lit[0], 0.38, 1e-12);
    EXPECT_NEAR(lit[1], 0.13, 1e-12);
    ASSERT_TRUE(litShadow);
    EXPECT_EQ(litShadow->colour.alpha, 0); // none under chrome
}

TEST(DuziWedgeView, ChromeLeadingFadeCoversTheFirstTwentiethOfARadian)
{
    // The share is 0.05 divided by the angle and at most one half: 0.2 gives 0.25, while 0.08
    // would give 0.625 and is cut to 0.5.
    EXPECT_NEAR(DuziSeatRenderers::leadingFadeShare(1.0), 0.05, 1e-12);
    EXPECT_EQ(DuziSeatRenderers::leadingFadeShare(0.005), 0.5);
    EXPECT_EQ(DuziSeatRenderers::leadingFadeShare(0.01), 0.5);
    // A negative angle gives the upper limit too, where a plain division would give −0.05.
    EXPECT_EQ(DuziSeatRenderers::leadingFadeShare(-1), 0.5);
    EXPECT_EQ(DuziSeatRenderers::leadingFadeShare(0.08), 0.5);
    EXPECT_NEAR(DuziSeatRenderers::leadingFadeShare(0.2), 0.25, 1e-12);
}

TEST(DuziWedgeView, CeramicDishByFanAndGlass)
{
    // Plates and dish are counted apart because either can occur alone. A fan with glass gets just
    // the plate, a fan without glass just the dish, and a regular seat with frost off the plate
    // gets both.
    const struct {
        bool fan, matches, onGlass;
        DuziGlassKind glass;
        int plates; // dish plates drawn
        bool dish;  // a circle of 46 points is drawn
    } cases[] = {
        {true, true, true, DuziGlassKind::liquid, 1, false}, // fan dish with glass, even on glass
        {true, true, false, DuziGlassKind::none, 0, true},   // fan dish without glass
        {false, true, true, DuziGlassKind::none, 0, false},  // no dish on glass
        {false, true, false, DuziGlassKind::frost, 1, true}, // regular dish with its plate behind
    };
    for (const auto& c : cases) {
        Drawn drawn;
        DuziWedgeView w = seatOf(DuziThemeKind::ceramic, c.glass);
        w.isFan = c.fan;
        w.appearance.groupMatchesDuzi = c.matches;
        w.isOnGlass = c.onGlass;
        const Layer layer = drawn.draw(w);
        // Glass plates are requested from the kit and so are counted there; the dish is a plain
        // shape and is searched for in the layer.
        EXPECT_EQ(static_cast<int>(drawn.kit.plates.size()), c.plates) << c.fan << c.onGlass;
        std::vector<const ShapeLayer*> shapes;
        collectShapes(layer, shapes);
        // A radial fill alone would not identify the dish, so its width of 46 is checked as well,
        // with a small tolerance.
        const bool dish = std::any_of(shapes.begin(), shapes.end(), [](const ShapeLayer* s) {
            const Box b = s->path.controlBounds();
            return s->fill && std::holds_alternative<RadialGradient>(*s->fill) && std::abs(b.width - 46) < 0.01;
        });
        EXPECT_EQ(dish, c.dish) << c.fan << c.onGlass;
    }
}

TEST(DuziWedgeView, DraggedAndShrunkenSeats)
{
    Drawn drawn;
    DuziWedgeView w = seatOf(DuziThemeKind::original);
    w.isDragging = true;
    const Layer dragged = drawn.draw(w);
    EXPECT_NEAR(dragged.group()->opacity, 0.45, 1e-12);
    // The original glow look shrinks the hovered seat about its icon point over 0.6 s.
    Drawn hover;
    DuziWedgeView h = seatOf(DuziThemeKind::original);
    // This first draw sees the seat at rest, so that the next one counts as a hover that begins.
    hover.draw(h);
    h.isHovered = true;
    hover.t = 10;
    // Starts the shrink at t = 10; the layer itself is not needed.
    hover.draw(h);
    hover.t = 11;
    // One second is longer than the 0.6 s of the shrink, so the transform must equal the final
    // scaling of 0.965 about the point (150, 65).
    const AffineTransform settled = hover.draw(h).group()->transform;
    EXPECT_EQ(settled, AffineTransform::scalingAbout({150, 150 - 85}, 0.965));
    DuziWedgeView other = seatOf(DuziThemeKind::chrome);
    other.isHovered = true;
    Drawn chrome;
    // Chrome does not shrink a hovered seat, so its transform stays the identity.
    EXPECT_EQ(chrome.draw(other).group()->transform, AffineTransform{});
}
