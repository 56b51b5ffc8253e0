#include "duzi/designs/DuziSignatureCurves.h"
#include "duzi/designs/DuziSignatureFrame.h"
#include "duzi/designs/pieces/DuziDesignKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

using namespace vorn;

namespace {

constexpr DuziSignature modifiedSignatureKinds[] = {DuziSignature::awaken, DuziSignature::sonar, DuziSignature::trace,
                                            DuziSignature::boot, DuziSignature::glint};

// A small seat as the view hands it over: a keyed group with one disc.
DuziDesignDrawing modifiedContent()
{
    GroupLayer group;
    group.key = "seat";
    group.children.push_back(ShapeLayer{Path::circle({30, 20}, 8), Fill(Rgba{0.2, 0.4, 0.8, 1}), std::nullopt});
    return {Layer(std::move(group)), false, std::nullopt};
}

DuziDesignDrawing apply(const DuziDesignModifier& modifier)
{
    DuziDesignKit kit;
    return kit.apply(modifier, modifiedContent(), DuziDesignFrame{});
}

// The group the modifier put around the untouched content, and that content.
struct Wrapped {
    const GroupLayer* outer = nullptr;
    const GroupLayer* cached = nullptr; // the keyed group holding the content
};

Wrapped unwrap(const Layer& layer)
{
    Wrapped w;
    w.outer = layer.group();
    if (!w.outer) return w;
    w.cached = w.outer->key.empty() && w.outer->children.size() == 1 ? w.outer->children[0].group() : w.outer;
    return w;
}

TEST(DuziSignatureModifiers, FinishedRingLeavesEveryContentUntouched)
{
    const DuziDesignDrawing original = modifiedContent();
    for (const DuziSignature kind : modifiedSignatureKinds)
        for (const double t : {1.7, 3.0})
            for (const bool plain : {false, true}) {
                SCOPED_TRACE(static_cast<int>(kind));
                EXPECT_EQ(apply(DuziSignatureSeat{t, 0, kind, 0.7, 90, 1, 4, {0.6, 0.3}, plain, 100}), original);
                EXPECT_EQ(apply(DuziSignatureGlyph{t, 0, kind, 0.7, 90, 1, 4, 1.5}), original);
                EXPECT_EQ(apply(DuziSignaturePlate{t, 0, kind, true}), original);
                // The hub too: exactly at rest, though the curves only come close (decision above).
                EXPECT_EQ(apply(DuziSignatureCentre{t, 0, kind, {50, 50}}), original);
                EXPECT_EQ(apply(DuziSonarReveal{t, 0, true, {50, 50}, 100}), original);
                EXPECT_EQ(apply(DuziGlintBody{t, 0, true}), original);
            }
    for (const DuziSignature kind : modifiedSignatureKinds)
        for (const double t : {1.2, 1.5}) {
            EXPECT_EQ(apply(DuziSignatureFanSeat{t, 0, kind, 2, 5, {0.5, 0.5}, true, true, 1.5, 100}), original);
            EXPECT_EQ(apply(DuziSignatureFanGlyph{t, 0, kind, 2, 5, true, 1.5}), original);
            EXPECT_EQ(apply(DuziSignatureFanPlate{t, 0, kind, true}), original);
        }
}

TEST(DuziSignatureModifiers, InactiveModifiersChangeNothingAtAnyMoment)
{
    const DuziDesignDrawing original = modifiedContent();
    for (const DuziSignature kind : modifiedSignatureKinds)
        for (const double t : {0.0, 0.3, 0.9})
            for (const double c : {0.0, 0.5}) {
                EXPECT_EQ(apply(DuziSignaturePlate{t, c, kind, false}), original);
                EXPECT_EQ(apply(DuziSignatureFanPlate{t, c, kind, false}), original);
                EXPECT_EQ(apply(DuziSignatureFanSeat{t, c, kind, 1, 4, {0.5, 0.5}, true, false, 1, 100}), original);
                EXPECT_EQ(apply(DuziSignatureFanGlyph{t, c, kind, 1, 4, false, 1}), original);
                EXPECT_EQ(apply(DuziSonarReveal{t, c, false, {50, 50}, 100}), original);
                EXPECT_EQ(apply(DuziGlintBody{t, c, false}), original);
            }
    // The hub of boot and none is never touched.
    for (const DuziSignature kind : {DuziSignature::boot, DuziSignature::none})
        for (const double t : {0.0, 0.5})
            for (const double c : {0.0, 0.6}) EXPECT_EQ(apply(DuziSignatureCentre{t, c, kind, {50, 50}}), original);
}

TEST(DuziSignatureModifiers, ContentReportsItselfMovingOnlyWhileTheEffectPlays)
{
    // A ring body holding these parts is kept as one picture only while nothing in it moves: a
    // modifier mid-effect must say its part moves, even on a frame where it happens to change
    // nothing (a seat not yet reached, a light back at 1 for a moment), or the whole body is
    // rasterised again every frame of the opening. Once the effect is over, or the ring has closed
    // for good, nothing moves.
    struct Moment {
        double t, c;
        bool ring, fan; // whether the ring's effect and the fan's are still playing
    };
    const Moment moments[] = {{0.0, 0, true, true},   {0.05, 0, true, true},  {0.6, 0, true, true}, {1.3, 0, true, false},
                              {1.69, 0, true, false}, {1.7, 0, false, false}, {3, 0, false, false}, {1.7, 0.5, true, true},
                              {1.7, 1, false, false}, {1.7, 1.5, false, false}};
    for (const DuziSignature kind : modifiedSignatureKinds)
        for (const Moment& m : moments) {
            SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + " t " + std::to_string(m.t) + " c " + std::to_string(m.c));
            for (const bool plain : {false, true})
                EXPECT_EQ(apply(DuziSignatureSeat{m.t, m.c, kind, 0.7, 300, 2, 10, {0.6, 0.3}, plain, 100}).animating, m.ring);
            EXPECT_EQ(apply(DuziSignatureGlyph{m.t, m.c, kind, 0.7, 300, 2, 10, 1.5}).animating, m.ring);
            EXPECT_EQ(apply(DuziSignaturePlate{m.t, m.c, kind, true}).animating, m.ring);
            EXPECT_EQ(apply(DuziSignatureFanSeat{m.t, m.c, kind, 2, 5, {0.5, 0.5}, true, true, 1.5, 100}).animating, m.fan);
            EXPECT_EQ(apply(DuziSignatureFanGlyph{m.t, m.c, kind, 2, 5, true, 1.5}).animating, m.fan);
            EXPECT_EQ(apply(DuziSignatureFanPlate{m.t, m.c, kind, true}).animating, m.fan);
        }
    // Nothing moves for a ring without an effect, nor for a modifier that is off.
    for (const Moment& m : moments) {
        EXPECT_FALSE(apply(DuziSignatureSeat{m.t, m.c, DuziSignature::none, 0.7, 300, 2, 10, {0.6, 0.3}, true, 100}).animating);
        for (const DuziSignature still : {DuziSignature::none, DuziSignature::boot}) // boot never touches the hub
            EXPECT_FALSE(apply(DuziSignatureCentre{m.t, m.c, still, {50, 50}}).animating);
        EXPECT_FALSE(apply(DuziSignaturePlate{m.t, m.c, DuziSignature::awaken, false}).animating);
        EXPECT_FALSE(apply(DuziSonarReveal{m.t, m.c, false, {50, 50}, 100}).animating);
    }
    // The sonar mask and the glint body move while they change the body.
    EXPECT_TRUE(apply(DuziSonarReveal{0.3, 0, true, {50, 50}, 100}).animating);
    EXPECT_TRUE(apply(DuziGlintBody{0.1, 0, true}).animating);
    EXPECT_TRUE(apply(DuziSignatureCentre{0.1, 0, DuziSignature::awaken, {50, 50}}).animating);
}

TEST(DuziSignatureModifiers, SeatFrameBecomesTransformOpacityAndLightOverACachedContent)
{
    // Awaken at t = 0.3 on a plain seat: scale about the anchor, fade, darken.
    const DuziSignatureSeat seat{0.3, 0, DuziSignature::awaken, 0.5, 0, 0, 0, {0.25, 0.5}, true, 80};
    const DuziDesignDrawing drawn = apply(seat);
    const Wrapped w = unwrap(drawn.layer);
    ASSERT_TRUE(w.outer && w.cached);
    // The content's own keyed group carries the effects, its content unchanged: the kept raster is
    // only composited differently.
    EXPECT_TRUE(w.cached->sameContent(*modifiedContent().layer.group()));
    EXPECT_EQ(w.cached->key, "seat");
    const Vec2 anchor{20, 40};
    const AffineTransform& transform = w.outer->transform;
    EXPECT_NEAR(transform.map(anchor).x, anchor.x, 1e-9); // the anchor stays put
    EXPECT_NEAR(transform.map(anchor).y, anchor.y, 1e-9);
    EXPECT_GT(transform.scaleFactor(), 0.9);
    EXPECT_LT(w.outer->opacity, 1.0 + 1e-12);
}

TEST(DuziSignatureModifiers, SpringTailsComeToRestInWholeSteps)
{
    // While the springs ease the last fraction towards 1, the seat and icon change only when their
    // scale crosses a step, and once within half a step of 1 they are drawn exactly at rest: the frames
    // before the effect ends add nothing to draw.
    const auto seatAt = [](double t, double radius) {
        return apply(DuziSignatureSeat{t, 0, DuziSignature::awaken, radius, 0, 0, 0, {0.5, 0.2}, true, 100});
    };
    const auto glyphAt = [](double t, double radius) {
        return apply(DuziSignatureGlyph{t, 0, DuziSignature::awaken, radius, 0, 0, 0, 1.5});
    };
    int sameSeats = 0, sameGlyphs = 0, frames = 0;
    for (const double radius : {0.3, 0.6, 0.9})
        for (int frame = 120; frame < 203; ++frame) {
            const double t = frame / 120.0, next = (frame + 1) / 120.0;
            sameSeats += seatAt(t, radius) == seatAt(next, radius);
            sameGlyphs += glyphAt(t, radius) == glyphAt(next, radius);
            ++frames;
        }
    EXPECT_GT(sameSeats, frames * 3 / 4);
    EXPECT_GT(sameGlyphs, frames / 2);
    for (const double radius : {0.3, 0.6})
        EXPECT_EQ(seatAt(1.65, radius).layer, modifiedContent().layer) << radius;
    // Every step lies within half a step of the scale asked for, and the hub follows the same steps.
    for (const double scale : {0.45, 0.8, 0.95, 0.99987, 1.0, 1.00021, 1.0003, 1.17})
        EXPECT_NEAR(signatureScaleStep(scale), scale, 0.5 / 2048 + 1e-15) << scale;
    EXPECT_EQ(signatureScaleStep(1 + 0.4 / 2048), 1);
    for (const double t : {0.1, 0.4, 1.2})
        EXPECT_EQ(settledHubScale(DuziSignature::awaken, t, 0), signatureScaleStep(hubScale(DuziSignature::awaken, t, 0)));
}

TEST(DuziSignatureModifiers, ScalesThatMoveNoPointByAQuarterPointAreDrawnAtRest)
{
    // Over every frame of each kind's opening and closing, a seat, a plate tile and an icon that know
    // their reach are drawn either at their exact step or unscaled, and unscaled only while the step
    // would move no point within the reach by a quarter point: what the snap hides stays under half a
    // pixel at two pixels a point.
    struct Case {
        double reach;
        Vec2 anchor; // unit point of the 100-point square
    };
    const Case cases[] = {{12, {0.5, 0.2}}, {40, {0.3, 0.7}}, {160, {0.5, 0.5}}};
    int snappedSeats = 0, snappedGlyphs = 0;
    for (const DuziSignature kind : modifiedSignatureKinds)
        for (const double c : {0.0, 0.4})
            for (int frame = 0; frame <= 204; ++frame)
                for (const Case& k : cases)
                    for (const double radius : {0.3, 0.9}) {
                        const double t = frame / 120.0;
                        SCOPED_TRACE(testing::Message() << static_cast<int>(kind) << " t " << t << " c " << c << " reach " << k.reach);
                        const DuziSignatureFrame f = DuziSignatureFrame::ringSeat(kind, t, c, radius, 45, 1, 2);
                        DuziSignatureSeat seat{t, c, kind, radius, 45, 1, 2, k.anchor, true, 100};
                        seat.reach = k.reach;
                        const auto applied = apply(seat); // unwrap points into it
                        const Wrapped w = unwrap(applied.layer);
                        const double shown = w.outer ? w.outer->transform.scaleFactor() : 1;
                        const double step = signatureScaleStep(f.seatScale);
                        if (shown == step) continue;
                        EXPECT_EQ(shown, 1);
                        EXPECT_LT(std::abs(step - 1) * k.reach, 0.25);
                        if (w.outer) {
                            const Vec2 anchor{k.anchor.x * 100, k.anchor.y * 100};
                            EXPECT_NEAR(w.outer->transform.map(anchor).x, anchor.x, 1e-9);
                        }
                        ++snappedSeats;
                    }
    for (int frame = 0; frame <= 204; ++frame)
        for (const double radius : {0.3, 0.6, 0.9}) {
            const double t = frame / 120.0;
            const DuziSignatureFrame f = DuziSignatureFrame::ringGlyph(DuziSignature::awaken, t, 0, radius, 0, 0, 0);
            DuziSignatureGlyph glyph{t, 0, DuziSignature::awaken, radius, 0, 0, 0, 1.5};
            glyph.reach = 24;
            const auto applied = apply(glyph); // unwrap points into it
            const Wrapped w = unwrap(applied.layer);
            const double shown = w.outer ? w.outer->transform.scaleFactor() : 1;
            const double step = signatureScaleStep(f.glyphScale);
            if (shown == step) continue;
            EXPECT_EQ(shown, 1) << t;
            EXPECT_LT(std::abs(step - 1) * 24, 0.25) << t;
            ++snappedGlyphs;
        }
    // The awaken tail is long: many frames are drawn at rest that the steps alone would scale.
    EXPECT_GT(snappedSeats, 100);
    EXPECT_GT(snappedGlyphs, 50);
    // Without a reach the steps hold as they are.
    for (const double scale : {0.999, 1.0005, 1.003})
        EXPECT_EQ(signatureShownScale(scale, 0), signatureScaleStep(scale)) << scale;
}

TEST(DuziSignatureModifiers, ShownScaleSnapsByReach)
{
    struct Row {
        double scale, reach, want;
    };
    const Row rows[] = {
        {1.002, 100, 1},                       // 0.2 points at the far corner
        {1.003, 100, signatureScaleStep(1.003)}, // 0.3 points: it shows
        {0.998, 100, 1},
        {0.997, 100, signatureScaleStep(0.997)},
        {1.01, 20, 1},                         // a small icon tolerates more
        {1.02, 20, signatureScaleStep(1.02)},
        {0.5, 0.1, 1},                         // a speck
        {1.01, std::nan(""), signatureScaleStep(1.01)},
        {1.01, -5, signatureScaleStep(1.01)},
        {1.01, std::numeric_limits<double>::infinity(), signatureScaleStep(1.01)},
    };
    for (const Row& r : rows) EXPECT_EQ(signatureShownScale(r.scale, r.reach), r.want) << r.scale << ' ' << r.reach;
    EXPECT_TRUE(std::isnan(signatureShownScale(std::nan(""), 10)));
    // The reach of a box is its farthest corner from the anchor, wherever the anchor lies.
    EXPECT_DOUBLE_EQ(signatureReach(Box{0, 0, 30, 40}, {0, 0}), 50);
    EXPECT_DOUBLE_EQ(signatureReach(Box{10, 10, 30, 40}, {40, 50}), 50);
    EXPECT_DOUBLE_EQ(signatureReach(Box{0, 0, 6, 8}, {-3, 4}), std::hypot(9, 4));
    EXPECT_EQ(signatureReach(Box{0, 0, std::nan(""), 8}, {0, 0}), 0);
}

TEST(DuziSignatureModifiers, ContentWithoutAKeyIsWrappedNotChanged)
{
    GroupLayer loose;
    loose.children.push_back(ShapeLayer{Path::circle({30, 20}, 8), Fill(Rgba{0.2, 0.4, 0.8, 1}), std::nullopt});
    loose.opacity = 0.5;
    DuziDesignKit kit;
    const DuziDesignDrawing drawn =
        kit.apply(DuziSignatureCentre{0.2, 0, DuziSignature::trace, {30, 20}}, {Layer(loose), false, std::nullopt}, DuziDesignFrame{});
    ASSERT_TRUE(drawn.layer.group());
    ASSERT_EQ(drawn.layer.group()->children.size(), 1u);
    EXPECT_EQ(drawn.layer.group()->children[0], Layer(loose));
    EXPECT_LT(drawn.layer.group()->opacity, 1);
}

TEST(DuziSignatureModifiers, LayersThatDrawNothingBesideTheSeatLeaveItsRasterFadedDirectly)
{
    // A seat stacked with its lamp, the lamp gone dark (an empty group), fading as a closing boot ring
    // fades it: the opacity goes onto the seat's kept raster itself, not around a stack the renderer
    // would have to draw offscreen to fade. A lamp still lit keeps the stack, faded as a whole.
    const DuziSignatureSeat closing{0, 0.9, DuziSignature::boot, 0.7, 90, 1, 4, {0.6, 0.3}, true, 100};
    DuziDesignKit kit;
    const auto faded = [&](std::vector<Layer> stacked) {
        GroupLayer stack;
        stack.children = std::move(stacked);
        return kit.apply(closing, {Layer(std::move(stack)), false, std::nullopt}, DuziDesignFrame{}).layer;
    };
    const Layer seat = modifiedContent().layer;
    const GroupLayer lit{.children = {Layer(ShapeLayer{Path::circle({30, 20}, 8), Fill(Rgba{1, 0.5, 0, 1}), std::nullopt})}};
    struct Case {
        std::vector<Layer> stacked;
        bool seatAlone;
    };
    const Case cases[] = {{{seat, Layer{}}, true}, {{Layer{}, seat, Layer{}}, true}, {{seat, Layer(lit)}, false}, {{seat, Layer{}, Layer(lit)}, false}};
    for (const Case& c : cases) {
        const Layer drawn = faded(c.stacked);
        const GroupLayer* group = drawn.group();
        ASSERT_TRUE(group);
        EXPECT_LT(group->opacity, 1);
        if (c.seatAlone) {
            EXPECT_EQ(group->key, "seat");
            EXPECT_TRUE(group->sameContent(*seat.group()));
        } else {
            EXPECT_TRUE(group->key.empty());
            ASSERT_EQ(group->children.size(), 1u);
            EXPECT_EQ(group->children[0].group()->children.size(), c.stacked.size());
        }
    }
}

TEST(DuziSignatureModifiers, NonPlainSeatIsShrunkAwayNotFaded)
{
    // Sonar before the sweep reaches 270 degrees: opacity 0 in the frame.
    const DuziDesignDrawing drawn = apply(DuziSignatureSeat{0.05, 0, DuziSignature::sonar, 0.5, 270, 0, 3, {0.5, 0.1}, false, 100});
    const Wrapped w = unwrap(drawn.layer);
    ASSERT_TRUE(w.outer);
    EXPECT_EQ(w.outer->opacity, 1);
    EXPECT_FALSE(w.outer->multiply);
    EXPECT_NEAR(w.outer->transform.a, 0.001, 1e-12);
    EXPECT_NEAR(w.outer->transform.map({50, 10}).x, 50, 1e-9); // about the anchor
    // Once visible it takes the frame's scale.
    const DuziDesignDrawing shown = apply(DuziSignatureSeat{0.9, 0, DuziSignature::sonar, 0.5, 0, 0, 3, {0.5, 0.1}, false, 100});
    ASSERT_TRUE(shown.layer.group());
    EXPECT_GT(unwrap(shown.layer).outer->transform.a, 0.8);
}

TEST(DuziSignatureModifiers, SeatLightMultipliesAndBrightens)
{
    EXPECT_EQ(apply(DuziSeatLight{1}), modifiedContent());
    const DuziDesignDrawing darker = apply(DuziSeatLight{0.5});
    const Wrapped dark = unwrap(darker.layer);
    ASSERT_TRUE(dark.cached && dark.cached->multiply);
    EXPECT_NEAR(dark.cached->multiply->red, 0.5, 0.5 / 255);
    EXPECT_EQ(dark.cached->multiply->red, dark.cached->multiply->green);
    EXPECT_EQ(dark.cached->multiply->red, dark.cached->multiply->blue);
    EXPECT_EQ(dark.cached->multiply->alpha, 1);
    EXPECT_EQ(dark.outer->brightness, 0);
    // Lights within one 8-bit level darken alike, so the renderer's darkened copy of the seat is
    // reused from frame to frame while the light eases; a level apart they differ.
    const auto multiplyOf = [](double light) { return unwrap(apply(DuziSeatLight{light}).layer).cached->multiply; };
    EXPECT_EQ(multiplyOf(200.1 / 255), multiplyOf(199.9 / 255));
    EXPECT_NE(multiplyOf(200.0 / 255), multiplyOf(201.0 / 255));
    EXPECT_EQ(apply(DuziSeatLight{1 - 0.4 / 255}), modifiedContent()); // less than half a level: nothing
    const DuziDesignDrawing brighter = apply(DuziSeatLight{2});
    const Wrapped bright = unwrap(brighter.layer);
    ASSERT_TRUE(bright.outer);
    // In the renderer's whole 8-bit levels of brightness.
    EXPECT_NEAR(bright.outer->brightness, 0.17, 0.5 / 255);
    EXPECT_EQ(bright.outer->brightness * 255, std::round(bright.outer->brightness * 255));
    EXPECT_FALSE(bright.cached->multiply); // white: nothing to multiply
    EXPECT_EQ(apply(DuziSeatLight{std::nan("")}), modifiedContent()); // a broken level is taken as 1
    EXPECT_EQ(apply(DuziSeatLight{1.01}), modifiedContent());          // a brightness no colour step shows
}

TEST(DuziSignatureModifiers, OpeningLightStaysWithinTwoLevelsInFewerSteps)
{
    // A plain seat's light over every frame of each opening and closing: its darkening and brightening
    // are within two 8-bit levels of the light asked for, and the seat passes through fewer
    // distinct lights than whole levels would give (each is a tinted copy of its picture).
    const auto levelsOf = [](const DuziDesignDrawing& drawn) {
        const Wrapped w = unwrap(drawn.layer);
        const double multiply = w.cached && w.cached->multiply ? w.cached->multiply->red : 1;
        const double brightness = w.outer ? w.outer->brightness : 0;
        return std::pair{multiply, brightness};
    };
    int steps = 0, wholeLevels = 0;
    for (const DuziSignature kind : modifiedSignatureKinds)
        for (const double c : {0.0, 0.5})
            for (const double radius : {0.3, 0.6, 0.9}) {
                std::pair<double, double> last{1, 0};
                int lastMultiply = 255, lastBrightness = 0;
                for (int frame = 0; frame <= 204; ++frame) {
                    const double t = frame / 120.0;
                    SCOPED_TRACE(testing::Message() << static_cast<int>(kind) << " t " << t << " c " << c << " radius " << radius);
                    const double light = DuziSignatureFrame::ringSeat(kind, t, c, radius, 30, 1, 2).seatLight;
                    const auto shown = levelsOf(apply(DuziSignatureSeat{t, c, kind, radius, 30, 1, 2, {0.5, 0.5}, true, 100}));
                    EXPECT_NEAR(shown.first, std::clamp(light, 0.0, 1.0), 2.0 / 255 + 1e-12);
                    EXPECT_NEAR(shown.second, std::max(light - 1, 0.0) * 0.17, 2.0 / 255 + 1e-12);
                    EXPECT_LE(shown.first, 1);
                    steps += shown != last;
                    last = shown;
                    const int multiply = static_cast<int>(std::lround(std::clamp(light, 0.0, 1.0) * 255));
                    const int brightness = static_cast<int>(std::lround(std::max(light - 1, 0.0) * 0.17 * 255));
                    wholeLevels += multiply != lastMultiply || brightness != lastBrightness;
                    lastMultiply = multiply;
                    lastBrightness = brightness;
                }
            }
    EXPECT_LT(steps * 3, wholeLevels * 2); // about half, here
}

TEST(DuziSignatureModifiers, GlyphLiftsOutwardAndBlursAtAReducedRaster)
{
    // Glint at t = 0 on a seat at three o'clock: lift 2.5 L − 4 (1 − e) = −1.5 units, blur 3 units.
    const double unit = 2;
    const DuziDesignDrawing drawn = apply(DuziSignatureGlyph{0, 0, DuziSignature::glint, 0.5, 90, 0, 3, unit});
    const Wrapped w = unwrap(drawn.layer);
    ASSERT_TRUE(w.outer);
    const double light = glintLight(0, 90);
    const double lift = (2.5 * light - 4) * unit;
    // The lift is given on a grid of 512ths of a point (see the tail test below).
    EXPECT_NEAR(w.outer->transform.tx, lift, 0.5 / 512); // sin 90° × lift: along x, inward here
    EXPECT_NEAR(w.outer->transform.ty, 0, 1e-9);
    EXPECT_NEAR(w.outer->blurRadius, 3 * unit, 1e-9);
    EXPECT_LT(w.outer->rasterScale, 1);
    EXPECT_EQ(w.outer->opacity, 0);
    // At twelve o'clock the lift is along −y (up, outward).
    const DuziDesignDrawing atTwelve = apply(DuziSignatureGlyph{1.0, 0, DuziSignature::glint, 0.5, 0, 0, 0, unit});
    const Wrapped top = unwrap(atTwelve.layer);
    ASSERT_TRUE(top.outer);
    EXPECT_NEAR(top.outer->transform.tx, 0, 1e-9);
    EXPECT_NEAR(top.outer->transform.ty, -2.5 * glintLight(1.0, 0) * unit + 4 * (1 - DuziSignatureFrame::glint(1.0, 0, 0).seatOpacity) * unit,
                0.5 / 512);
    // A blur of 0.05 units or less is no blur.
    const double t = 1.0; // e close to 1: blur 3 (1 − e) tiny
    const DuziDesignDrawing settling = apply(DuziSignatureGlyph{t, 0, DuziSignature::glint, 0.5, 20, 0, 0, unit});
    const Wrapped late = unwrap(settling.layer);
    if (late.outer) {
        EXPECT_EQ(late.outer->blurRadius, 0);
    }
}

TEST(DuziSignatureModifiers, CentreScalesAboutTheHubAndFades)
{
    const Vec2 hub{60, 60};
    const DuziDesignDrawing drawn = apply(DuziSignatureCentre{0.4, 0, DuziSignature::trace, hub});
    const Wrapped w = unwrap(drawn.layer);
    ASSERT_TRUE(w.outer);
    EXPECT_NEAR(w.outer->transform.a, hubScale(DuziSignature::trace, 0.4, 0), 0.5 / 2048); // in the seats' scale steps
    EXPECT_NEAR(w.outer->transform.map(hub).x, hub.x, 1e-9);
    EXPECT_NEAR(w.outer->opacity, hubOpacity(DuziSignature::trace, 0.4, 0), 1e-12);
    // Closing follows the closing curve.
    const DuziDesignDrawing closing = apply(DuziSignatureCentre{1.7, 0.5, DuziSignature::glint, hub});
    EXPECT_NEAR(unwrap(closing.layer).outer->opacity, hubOpacity(DuziSignature::glint, 1.7, 0.5), 1e-12);
}

TEST(DuziSignatureModifiers, SonarRevealMasksBeyondTheSweepUntilItIsRound)
{
    // The mask: an invisible extent, then the swept pie in opaque white under the gradient's soft edge,
    // which covers the pie's own edge and runs on to where the gradient is clear.
    const auto edgeOf = [](const DuziDesignDrawing& d) -> const ShapeLayer& {
        return std::get<ShapeLayer>(d.layer.group()->mask->group()->children.back().node);
    };
    const DuziDesignDrawing drawn = apply(DuziSonarReveal{0.3, 0, true, {50, 50}, 100});
    const GroupLayer* masked = drawn.layer.group();
    ASSERT_TRUE(masked && masked->mask && masked->mask->group());
    ASSERT_EQ(masked->mask->group()->children.size(), 3u);
    const GroupLayer* extent = masked->mask->group()->children.front().group();
    ASSERT_TRUE(extent);
    EXPECT_EQ(extent->opacity, 0);
    const auto& pie = std::get<ShapeLayer>(masked->mask->group()->children[1].node);
    EXPECT_EQ(pie.fill, Fill(Rgba{1, 1, 1, 1}));
    const Box pieBox = pie.path.controlBounds();
    EXPECT_LE(pieBox.y, 50 - 70) << "the pie reaches as far as the square's corners";
    const auto& shape = edgeOf(drawn);
    EXPECT_TRUE(shape.path.contains({50 + 60 * std::sin(2 * M_PI * sonarSweep(0.3, 0) / 360), 50 - 60 * std::cos(2 * M_PI * sonarSweep(0.3, 0) / 360)}))
        << "the soft edge covers the pie's edge";
    const auto& gradient = std::get<AngularGradient>(*shape.fill);
    const double x = sonarSweep(0.3, 0) / 360;
    ASSERT_EQ(gradient.stops.size(), 4u);
    EXPECT_NEAR(gradient.stops[1].location, x, 1e-12);
    EXPECT_NEAR(gradient.stops[2].location, x + 0.014, 1e-12);
    EXPECT_EQ(gradient.stops[2].colour.alpha, 0);
    EXPECT_NEAR(gradient.startAngle, -M_PI / 2, 1e-12);
    // From t = 0.95 the sweep is round: nothing is masked.
    EXPECT_EQ(apply(DuziSonarReveal{0.95, 0, true, {50, 50}, 100}), modifiedContent());
    // While closing the revealed arc shrinks back.
    const auto closingStop = [&](double c) {
        const DuziDesignDrawing d = apply(DuziSonarReveal{1.7, c, true, {50, 50}, 100});
        return std::get<AngularGradient>(*edgeOf(d).fill).stops[1].location;
    };
    EXPECT_GT(closingStop(0.3), closingStop(0.7));
}

TEST(DuziSignatureModifiers, GlintBodyFadesInAndOut)
{
    const auto opacity = [](double t, double c) {
        const DuziDesignDrawing d = apply(DuziGlintBody{t, c, true});
        return d == modifiedContent() ? 1.0 : d.layer.group()->opacity;
    };
    EXPECT_EQ(opacity(0, 0), 0);
    EXPECT_NEAR(opacity(0.03, 0), 0.5, 1e-12);
    EXPECT_NEAR(opacity(0.2, 0), 1 - std::exp2(-10 * 0.2 / 0.3), 1e-12);
    // The ease stops 2⁻¹⁰ short of 1, less than a colour step: from then on the body adds nothing.
    EXPECT_EQ(apply(DuziGlintBody{1.0, 0, true}), modifiedContent());
    EXPECT_NEAR(opacity(1.7, 0.5), 0.75, 1e-12);
    EXPECT_EQ(opacity(1.7, 1.5), 0);
}

TEST(DuziSignatureModifiers, FanSeatBlursAndLightsPlainItems)
{
    // A glint fan item just starting: blurred, faded, lit.
    const DuziDesignDrawing drawn = apply(DuziSignatureFanSeat{0.05, 0, DuziSignature::glint, 0, 3, {0.5, 0.5}, true, true, 2, 100});
    const Wrapped w = unwrap(drawn.layer);
    ASSERT_TRUE(w.outer);
    EXPECT_GT(w.outer->blurRadius, 0);
    EXPECT_LT(w.outer->rasterScale, 1);
    EXPECT_GT(w.outer->brightness, 0);
    EXPECT_LT(w.outer->opacity, 1);
}

} // namespace

TEST(DuziSignatureModifiers, GlintLiftEasingWithinAStepLeavesTheIconsFrameAsItWas)
{
    // Over the glint's last second the lift's tails move icons by far less than a pixel a frame:
    // whenever the lift stays within one step of its grid the icon's layer is the previous frame's, and
    // it is never more than half a step from the exact lift.
    const double unit = 2.1;
    int kept = 0, moved = 0, easing = 0; // easing: frames whose exact lift differs from the last
    for (const double angle : {0.0, 30.0, 60.0, 90.0, 180.0, 330.0}) {
        std::optional<DuziDesignDrawing> previous;
        double previousLift = 0;
        for (int frame = 120; frame <= 200; ++frame) {
            const double t = frame / 120.0;
            const DuziDesignDrawing drawn = apply(DuziSignatureGlyph{t, 0, DuziSignature::glint, 0.6, angle, 0, 1, unit});
            const double lift = DuziSignatureFrame::glint(t, 0, angle).glyphLift * unit;
            const GroupLayer* group = drawn.layer.group();
            ASSERT_TRUE(group);
            const double theta = angle * std::numbers::pi / 180;
            EXPECT_NEAR(group->transform.tx, std::sin(theta) * lift, 0.5 / 512 + 1e-12) << angle << ", t " << t;
            EXPECT_NEAR(group->transform.ty, -std::cos(theta) * lift, 0.5 / 512 + 1e-12) << angle << ", t " << t;
            if (previous && lift != previousLift) ++easing;
            if (previous && std::round(lift * 512) == std::round(previousLift * 512)) {
                EXPECT_EQ(drawn.layer, previous->layer) << angle << ", t " << t;
                ++kept;
            } else if (previous && !(drawn.layer == previous->layer)) {
                ++moved;
            }
            previous = drawn;
            previousLift = lift;
        }
    }
    // Until the head stops (t = 1.5) the exact lift eases on every one of these frames; on the grid,
    // fewer than a third of them move an icon, the icons near the head's resting place.
    EXPECT_GE(easing, 6 * 60);
    EXPECT_LT(3 * moved, easing);
}
