/*
 * Checks the chrome centre, its opening gradient and cut-out, and the living light by reading the
 * layer trees they return. Recursive searches look for an image, a group key or a plain fill among
 * nested children, so most checks on the centre need not know where a piece sits. Frames carry two
 * clocks: the tests step time to run the hover fade and date to move the light. Frames that share
 * a store also share what earlier calls left there, so the order of draws matters within a test.
 */
#include "duzi/designs/pieces/DuziChromeCentre.h"
#include "duzi/designs/pieces/DuziChromeLivingLight.h"
#include "duzi/designs/pieces/DuziChromeShapes.h"
#include "duzi/designs/pieces/DuziChromeTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace vorn;

namespace {

// Whether the tree holds an image, a shape filled with `colour`, or a group masked by a rim's gradient.
bool holdsImage(const Layer& layer)
{
    if (std::holds_alternative<ImageLayer>(layer.node)) return true;
    if (const GroupLayer* g = layer.group())
        for (const Layer& c : g->children)
            if (holdsImage(c)) return true;
    return false;
}

// Compares each group's own key before searching its children. Masks are not searched, so a key
// used only inside a mask counts as absent.
bool holdsKey(const Layer& layer, const std::string& key)
{
    if (const GroupLayer* g = layer.group()) {
        if (g->key == key) return true;
        for (const Layer& c : g->children)
            if (holdsKey(c, key)) return true;
    }
    return false;
}

// Matches a plain colour exactly; a shape filled with a gradient gives false even if one of its
// stops has this colour.
bool holdsFill(const Layer& layer, Rgba colour)
{
    // A shape has no children, so its answer is final. The optional fill is tested before it is
    // read, which makes an unfilled shape false.
    if (const auto* s = std::get_if<ShapeLayer>(&layer.node)) return s->fill && *s->fill == Fill(colour);
    if (const GroupLayer* g = layer.group())
        for (const Layer& c : g->children)
            if (holdsFill(c, colour)) return true;
    return false;
}

DuziChromeCentre centre(std::optional<Rgba> fill, bool dome)
{
    DuziChromeCentre c;
    c.radius = 40;
    c.scale = 1;
    c.drawsOutline = true;
    c.openingFill = fill;
    c.openingDome = dome;
    return c;
}

// Leaving out the store gives a frame with nothing kept from earlier draws.
DuziDesignFrame frameAt(double time, DuziDesignStore* store = nullptr)
{
    DuziDesignFrame f;
    f.environment.time = time;
    // A fixed date puts the living light in the same pose on every run; tests that need it to move
    // add to this value.
    f.environment.date = 800'000'000;
    f.store = store;
    return f;
}

TEST(DuziChromeCentre, OpeningDomeFillAndRim)
{
    // Without the shared texture the image checks below would fail for a reason unrelated to the
    // centre, so the test stops here.
    ASSERT_TRUE(sharedChromeTexture());
    const Rgba fill{0.93, 0.93, 0.93, 1};
    struct Case {
        std::optional<Rgba> fill;
        bool dome;
        bool domeDrawn, fillDrawn, rim;
    };
    const Case cases[] = {
        {fill, true, true, false, true},     // the dome wins and the rim still shows
        {fill, false, false, true, true},
        {std::nullopt, true, true, false, false},
        {std::nullopt, false, false, false, false}, // liquid glass: the opening stays clear, no rim
    };
    for (const Case& c : cases) {
        // Each case gets its own store, or the finished hover fade of one case would carry over
        // into the resting draw of the next.
        DuziDesignStore store;
        // This resting draw comes first so that the store knows the unhovered state the later fade
        // starts from.
        const DuziDesignDrawing d = duziChromeCentre(centre(c.fill, c.dome), frameAt(0, &store));
        EXPECT_EQ(holdsKey(d.layer, "chromeDome"), c.domeDrawn);
        EXPECT_EQ(holdsFill(d.layer, fill), c.fillDrawn);
        EXPECT_EQ(holdsKey(d.layer, "chromeOpeningRim"), false) << "not hovered: no rim drawn";
        EXPECT_TRUE(holdsImage(d.layer)) << "the texture stays";
        EXPECT_TRUE(d.tickInterval.has_value()) << "the living light moves";

        // Hovered: once faded in, the rim shows exactly when there is a fill, and the texture brightens.
        DuziChromeCentre hovered = centre(c.fill, c.dome);
        hovered.isHovered = true;
        // Hover is first seen at 0.05, so a 0.18 s fade ends at about 0.23. This frame is
        // therefore still animating, and the one at time 1 is well past the end.
        const DuziDesignDrawing mid = duziChromeCentre(hovered, frameAt(0.05, &store));
        EXPECT_TRUE(mid.animating) << "a 0.18 s fade";
        const DuziDesignDrawing lit = duziChromeCentre(hovered, frameAt(1, &store));
        EXPECT_FALSE(lit.animating);
        EXPECT_EQ(holdsKey(lit.layer, "chromeOpeningRim"), c.rim);
        EXPECT_TRUE(holdsKey(lit.layer, "chromeBrighten"));
        EXPECT_TRUE(holdsKey(lit.layer, "chromeGlowWide"));
        EXPECT_TRUE(holdsKey(lit.layer, "chromeGlowNear"));
    }
}

TEST(DuziChromeCentre, StarHubIgnoresFillDomeAndTexture)
{
    // Both a fill and a dome are asked for, so their absence below shows that turning the outline
    // off overrides them.
    DuziChromeCentre star = centre(Rgba{1, 0, 0, 1}, true);
    star.drawsOutline = false;
    const DuziDesignDrawing d = duziChromeCentre(star, frameAt(0));
    EXPECT_FALSE(holdsImage(d.layer));
    EXPECT_FALSE(holdsKey(d.layer, "chromeDome"));
    EXPECT_FALSE(holdsFill(d.layer, Rgba{1, 0, 0, 1}));
    EXPECT_TRUE(holdsKey(d.layer, "chromeStarHub"));
    EXPECT_FALSE(d.tickInterval.has_value());
    // A radius that is not a number gives an empty layer instead of a path with unusable points.
    star.radius = NAN;
    EXPECT_EQ(duziChromeCentre(star, frameAt(0)).layer, Layer{});
}

TEST(DuziChromeCentre, OpeningGradientOpacitiesAndLevelClamps)
{
    const RadialGradient faint = chromeOpeningGradient(false, 10, 0);
    // Level 0 dims the stops without hiding them: the first has 0.1472, which is 0.16 of the 0.92
    // it reaches at level 1.
    const double expected[] = {0.1472, 0.1376, 0.128, 0.1376};
    ASSERT_EQ(faint.stops.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(faint.stops[i].colour.alpha, expected[i], 1e-12);
    // Levels are clamped to 0 through 1, so -3 draws as 0 and 7 draws as 1.
    EXPECT_EQ(chromeOpeningGradient(false, 10, -3), faint);
    EXPECT_EQ(chromeOpeningGradient(false, 10, 7), chromeOpeningGradient(false, 10, 1));
    EXPECT_NEAR(chromeOpeningGradient(false, 10, 1).stops[0].colour.alpha, 0.92, 1e-12);
    const RadialGradient opaque = chromeOpeningGradient(true, 10, 0);
    for (const GradientStop& s : opaque.stops) EXPECT_EQ(s.colour.alpha, 1);
    // The centre is placed by shares of the doubled radius: 0.38 and 0.26 of 20 give (7.6, 5.2).
    // The end radius is 1.5 times the 10 passed in.
    EXPECT_EQ(opaque.centre, (Vec2{0.38 * 20, 0.26 * 20}));
    EXPECT_DOUBLE_EQ(opaque.endRadius, 15);
    EXPECT_DOUBLE_EQ(opaque.stops[1].colour.red, 0.09);
}

TEST(DuziChromeCentre, CutOutRemovesTheOutlineOnlyWhenActive)
{
    const Layer content = ShapeLayer{Path::rect({0, 0, 100, 100}), Fill(Rgba{0, 0, 1, 1}), std::nullopt};
    const DuziDesignDrawing off = duziChromeCentreCutOut({false, 100, {56, 56}}, {content, false, std::nullopt});
    // When inactive, the content comes back as it was, with no extra group or mask around it.
    EXPECT_EQ(off.layer, content);
    const DuziDesignDrawing on = duziChromeCentreCutOut({true, 100, {56, 56}}, {content, false, std::nullopt});
    const GroupLayer& g = *on.layer.group();
    ASSERT_TRUE(g.mask);
    EXPECT_EQ(g.children.at(0), content);
    const GroupLayer& mask = *g.mask->group();
    // The mask has to be composited on its own first, so that destinationOut erases from the
    // mask's base child and not from whatever lies beneath the mask.
    EXPECT_TRUE(mask.compositingGroup);
    // The hole is the second child because destinationOut removes what has already been drawn
    // before it.
    const GroupLayer& hole = *mask.children.at(1).group();
    EXPECT_EQ(hole.blendMode, BlendMode::destinationOut);
    // The hole is centred in the 100-point square, so a 56 by 56 outline box runs from 22 to 78 on
    // both axes.
    EXPECT_EQ(std::get<ShapeLayer>(hole.children.at(0).node).path, duziChromeOutlinePath(Box::centred({50, 50}, 56, 56)));
}

TEST(DuziChromeLivingLight, StopsClearAtBothEndsAndPeakInTheMiddle)
{
    for (double w : {0.14, 0.19, 0.24})
        for (double b : {0.1, 0.55, 1.0}) {
            // Stops 0 and 18 pin the ends of the turn at clear, and 1 to 17 carry the bump with
            // its peak at 9. For w = 0.14 the bump starts at 0.5 - 0.07 = 0.43.
            const auto stops = livingLightStops(w, b);
            ASSERT_EQ(stops.size(), 19u);
            EXPECT_EQ(stops.front().colour.alpha, 0);
            EXPECT_EQ(stops.back().colour.alpha, 0);
            EXPECT_DOUBLE_EQ(stops.front().location, 0);
            EXPECT_DOUBLE_EQ(stops.back().location, 1);
            EXPECT_NEAR(stops[1].colour.alpha, 0, 1e-12);
            EXPECT_NEAR(stops[17].colour.alpha, 0, 1e-12);
            EXPECT_NEAR(stops[9].colour.alpha, b, 1e-12);
            EXPECT_NEAR(stops[9].location, 0.5, 1e-12);
            EXPECT_NEAR(stops[1].location, 0.5 - w / 2, 1e-12);
        }
}

// The combined light is the six arcs' gradients (livingLightStops) laid over one another, sampled evenly
// round the turn: checked against a plain walk of each arc's stops, at times across a minute and at sizes.
TEST(DuziChromeLivingLight, CombinedLightIsTheSixArcsGradientsOverOneAnother)
{
    // Reads a gradient's alpha at any location by blending linearly between the two stops around
    // it; locations beyond the ends take the end stop's alpha.
    const auto walk = [](const std::vector<GradientStop>& stops, double location) {
        if (location <= stops.front().location) return stops.front().colour.alpha;
        for (std::size_t i = 1; i < stops.size(); ++i)
            if (location <= stops[i].location) {
                const double span = stops[i].location - stops[i - 1].location;
                // Two stops at one location have no span to divide by, so the later one is taken
                // whole.
                const double f = span > 0 ? (location - stops[i - 1].location) / span : 1;
                return stops[i - 1].colour.alpha + (stops[i].colour.alpha - stops[i - 1].colour.alpha) * f;
            }
        return stops.back().colour.alpha;
    };
    for (const double side : {100.0, 364.0})
        for (const double t : {0.0, 1.7, 13.25, 59.9, 800'000'000.0}) {
            const Layer arcs = livingLightArcs(side, t);
            const auto& shape = std::get<ShapeLayer>(arcs.group()->children.at(0).node);
            const auto& gradient = std::get<AngularGradient>(*shape.fill);
            ASSERT_EQ(gradient.stops.size(), static_cast<std::size_t>(livingLightSamples) + 1);
            double worst = 0;
            for (const GradientStop& stop : gradient.stops) {
                // Holds the share of background still showing through the arcs. Two arcs of alpha
                // 0.5 leave 0.25 clear, so together they cover 0.75.
                double clear = 1;
                for (int i = 0; i < 6; ++i) {
                    // The sines keep w between 0.14 and 0.24 and b between 0.1 and 1, the same
                    // ranges the stops test covers.
                    const double w = 0.19 + 0.05 * std::sin(0.5 * t + 0.8 * i);
                    const double b = 0.55 + 0.45 * std::sin(0.75 * t + 1.05 * i);
                    // Each arc sways up to 7 degrees about its own angle; dividing by 360 turns
                    // the result into a share of a turn.
                    const double start = (livingLightAngles[static_cast<std::size_t>(i)] + 7 * std::sin(0.35 * t + 1.7 * i) - 270) / 360;
                    double location = stop.location - start;
                    // Subtracting the floor wraps negative locations too: -0.25 becomes 0.75, a
                    // quarter turn before the arc's start.
                    location -= std::floor(location);
                    clear *= 1 - walk(livingLightStops(w, b), location);
                }
                worst = std::max(worst, std::abs(stop.colour.alpha - (1 - clear)));
            }
            EXPECT_LT(worst, 1e-12) << "side " << side << " at " << t;
        }
}

// Built 120 times a second with a light that moves 30 times: the same time draws the same light, a new
// one moves it, and a change of size is not answered with the light of the old size.
TEST(DuziChromeLivingLight, TheSameTimeDrawsTheSameLight)
{
    DuziDesignStore store;
    DuziDesignFrame frame = frameAt(0, &store);
    const DuziDesignDrawing first = duziChromeLivingLight(100, frame);
    EXPECT_EQ(duziChromeLivingLight(100, frame).layer, first.layer);
    // With no store nothing can be reused, so this frame gives the freshly computed light that the
    // kept one is compared with.
    DuziDesignFrame plain = frameAt(0, nullptr);
    plain.environment.date = frame.environment.date;
    EXPECT_EQ(duziChromeLivingLight(100, plain).layer, first.layer) << "kept arcs are the arcs drawn afresh";
    const Layer bigger = duziChromeLivingLight(200, frame).layer;
    plain.environment.date = frame.environment.date;
    EXPECT_EQ(bigger, duziChromeLivingLight(200, plain).layer);
    // One thirtieth of a second is a whole tick, the smallest step that has to change the light.
    frame.environment.date += 1.0 / 30;
    const Layer later = duziChromeLivingLight(100, frame).layer;
    EXPECT_NE(later, first.layer);
    plain.environment.date = frame.environment.date;
    EXPECT_EQ(later, duziChromeLivingLight(100, plain).layer);
}

TEST(DuziChromeLivingLight, ReduceMotionDrawsNothingAndAHiddenPreviewKeepsItsPose)
{
    DuziDesignStore store;
    DuziDesignFrame frame = frameAt(0, &store);
    frame.environment.reduceMotion = true;
    // Reduced motion gives a wholly default drawing, so no tick is requested either.
    EXPECT_EQ(duziChromeLivingLight(100, frame), DuziDesignDrawing{});

    frame.environment.reduceMotion = false;
    const DuziDesignDrawing first = duziChromeLivingLight(100, frame);
    EXPECT_NEAR(*first.tickInterval, 1.0 / 30, 1e-12);
    const GroupLayer& light = *first.layer.group();
    EXPECT_EQ(light.blendMode, BlendMode::plusLighter);
    EXPECT_DOUBLE_EQ(light.opacity, 0.62);
    ASSERT_TRUE(light.mask);
    EXPECT_DOUBLE_EQ(light.children.at(0).group()->blurRadius, 2);

    // The light moves on 30 Hz ticks: a frame drawn between two shows the one from the last tick.
    const double start = frame.environment.date;
    frame.environment.date = start + 0.9 / 30;
    EXPECT_EQ(duziChromeLivingLight(100, frame).layer, first.layer);
    frame.environment.date = start + 1.0 / 30;
    EXPECT_NE(duziChromeLivingLight(100, frame).layer, first.layer);
    // Going back in date brings back the earlier pose, so the pose follows from the date and not
    // from how many frames were drawn. It also makes this the last pose shown before the preview
    // is hidden below.
    frame.environment.date = start;
    EXPECT_EQ(duziChromeLivingLight(100, frame).layer, first.layer) << "shown at the first tick again";

    frame.environment.duziPreviewHidden = true;
    // Three seconds are 90 ticks, enough to move a visible light, so an unchanged layer shows that
    // the pose is held.
    frame.environment.date += 3;
    const DuziDesignDrawing hidden = duziChromeLivingLight(100, frame);
    EXPECT_EQ(hidden.layer, first.layer) << "the last pose stays";
    EXPECT_FALSE(hidden.tickInterval.has_value());
    // Once visible again, the light takes the pose for the current date instead of resuming from
    // the held one.
    frame.environment.duziPreviewHidden = false;
    EXPECT_NE(duziChromeLivingLight(100, frame).layer, first.layer);
}

} // namespace
