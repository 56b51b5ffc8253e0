// The opening signatures drawn: the five gallery strips (kept under test-artifacts/designs for review
// by eye), the ring view asking the kit for each design's signature, and pixel probes of the sonar
// sweep's bright edge and the glint head.
#include "SceneRegistry.h"
#include "SignatureScenes.h"

#include "duzi/designs/DuziSignatureCurves.h"
#include "duzi/designs/DuziSignatureFrame.h"
#include "duzi/designs/pieces/DuziSignatureMarks.h"
#include "duzi/designs/pieces/DuziSignatureModifiers.h"
#include "toolkit/render/LayerRenderer.h"
#include "TestArtifacts.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <optional>
#include <string>

using namespace vorn;

namespace {

using vorn::test::artifactFolder;

double level(const QImage& image, Vec2 point, double scale)
{
    const QColor c = image.pixelColor(static_cast<int>(point.x * scale), static_cast<int>(point.y * scale));
    return (c.redF() + c.greenF() + c.blueF()) / 3;
}

// The point at `degrees` clockwise from twelve o'clock on a circle.
Vec2 onCircle(Vec2 centre, double radius, double degrees)
{
    const double a = degrees * std::numbers::pi / 180;
    return {centre.x + radius * std::sin(a), centre.y - radius * std::cos(a)};
}

// The brightest angle (in tenths of a degree) along a circle of the picture.
double brightestAngle(const QImage& image, Vec2 centre, double radius, double scale)
{
    double best = -1, angle = 0;
    for (int tenth = 0; tenth < 3600; ++tenth) {
        const double v = level(image, onCircle(centre, radius, tenth / 10.0), scale);
        if (v > best) best = v, angle = tenth / 10.0;
    }
    return angle;
}

QImage onBlack(const Layer& layer, double side, double scale)
{
    LayerTree tree;
    tree.size = {side, side};
    GroupLayer ground;
    ground.children.push_back(ShapeLayer{Path::rect({0, 0, side, side}), Fill(Rgba{0, 0, 0, 1}), std::nullopt});
    ground.children.push_back(layer);
    ground.compositingGroup = true;
    tree.layers.push_back(std::move(ground));
    LayerRenderer renderer;
    return renderer.renderImage(tree, scale);
}

TEST(SignatureScenes, EveryStripRendersAndMoves)
{
    const SceneRegistry registry = SceneRegistry::standard();
    LayerRenderer renderer;
    for (const DuziSignature kind :
         {DuziSignature::awaken, DuziSignature::sonar, DuziSignature::trace, DuziSignature::boot, DuziSignature::glint}) {
        const std::string name = std::string("signature-") + signatureName(kind);
        SCOPED_TRACE(name);
        const GalleryScene* scene = registry.find(name);
        ASSERT_TRUE(scene);
        const LayerTree strip = scene->build(scene->time);
        ASSERT_EQ(strip.layers.size(), 6u);
        // The strip at scale 2, and each frame on its own, big enough to judge by eye.
        const QImage image = renderer.renderImage(strip, 2);
        ASSERT_FALSE(image.isNull());
        image.save(QString::fromStdString((artifactFolder("designs") / (name + ".png")).string()));
        const int side = image.width() / 6;
        const auto frameImage = [&](int i) { return image.copy(i * side, 0, side, image.height()); };
        for (int i = 0; i < 6; ++i)
            frameImage(i).save(QString::fromStdString((artifactFolder("designs") / (name + "-" + std::to_string(i) + ".png")).string()));
        // The effect shows: the frames while it plays and while it closes differ from the settled one.
        const QImage settled = frameImage(4);
        EXPECT_NE(frameImage(0), settled);
        EXPECT_NE(frameImage(5), settled);
    }
}

TEST(SignatureScenes, FinishedRingHasNoTraceOfTheEffect)
{
    // The ring builds the same tree at t = 1.7 and at t = 3: every modifier and mark is
    // out of the way, the hub included.
    for (const DuziSignature kind :
         {DuziSignature::awaken, DuziSignature::sonar, DuziSignature::trace, DuziSignature::boot, DuziSignature::glint}) {
        SignatureRing ring(kind);
        EXPECT_EQ(ring.frame(1.7), ring.frame(3)) << signatureName(kind);
        EXPECT_NE(ring.frame(0.3), ring.frame(1.7)) << signatureName(kind);
    }
}

// Whether any group of the layer (its masks included) is kept under a key starting with `prefix`.
bool hasKeyStarting(const Layer& layer, const std::string& prefix)
{
    const GroupLayer* group = layer.group();
    if (!group) return false;
    if (group->key.rfind(prefix, 0) == 0) return true;
    if (group->mask && hasKeyStarting(*group->mask, prefix)) return true;
    return std::any_of(group->children.begin(), group->children.end(),
                       [&](const Layer& child) { return hasKeyStarting(child, prefix); });
}

bool keepsRingBody(const LayerTree& tree)
{
    return std::any_of(tree.layers.begin(), tree.layers.end(), [](const Layer& layer) { return hasKeyStarting(layer, "ringBody|"); });
}

TEST(SignatureScenes, RingBodyIsKeptAsOnePictureOnlyOnceTheEffectIsOver)
{
    // While the effect plays its seats change every frame: a body kept as one picture would be
    // rasterised whole again on every frame of the opening. Once it is over, the still body is kept.
    for (const DuziSignature kind :
         {DuziSignature::awaken, DuziSignature::sonar, DuziSignature::trace, DuziSignature::boot, DuziSignature::glint}) {
        SCOPED_TRACE(signatureName(kind));
        SignatureRing ring(kind);
        for (int frame = 0; frame < 204; ++frame) ASSERT_FALSE(keepsRingBody(ring.frame(frame / 120.0))) << frame;
        ring.frame(1.7);
        // Unless a piece of it moves by the clock (chrome's living light, the console's pulse): then
        // the body stays open, so that each tick redraws only the moving piece.
        const LayerTree rested = ring.frame(1.7);
        const bool clockwork = kind == DuziSignature::trace || kind == DuziSignature::boot;
        EXPECT_EQ(rested.tickInterval.has_value(), clockwork);
        EXPECT_EQ(keepsRingBody(rested), !clockwork);
        // And while it closes, it moves again.
        ring.frame(1.7, 0.2);
        EXPECT_FALSE(keepsRingBody(ring.frame(1.7, 0.3)));
    }
}

TEST(SignatureScenes, BootOpeningAgainDrawsNoPictureAgain)
{
    // The console hub is kept as two pictures, with and without its steady boot ring: an opening
    // switches between them, and once one opening has made them the next draws neither again (each
    // is the hub with its blurred shadow, the dearest picture of the ring).
    SignatureRing ring(DuziSignature::boot);
    LayerRenderer renderer;
    QImage image(1040, 1040, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    FrameDamage shown;
    const auto open = [&] {
        for (int frame = 0; frame <= 204; ++frame) renderer.renderChanged(image, ring.frame(frame / 120.0), 2, shown);
    };
    open();
    const QImage settled = image.copy();
    const auto before = renderer.statistics().rasterised;
    open();
    EXPECT_EQ(renderer.statistics().rasterised, before);
    EXPECT_EQ(image, settled);
}

TEST(SignatureMarksPixels, SonarBrightEdgeLeadsTheSweepClockwise)
{
    const double side = 240, scale = 2, radius = 100;
    const Vec2 centre{side / 2, side / 2};
    for (const double t : {0.2, 0.45}) {
        const double sweep = sonarSweep(t, 0);
        const QImage image = onBlack(signatureOverlayLayer(DuziSignatureOverlay{t, 0, DuziSignature::sonar, radius, 20, 1, Rgba{0.6, 0.8, 1, 1}, side}),
                                     side, scale);
        const double brightest = brightestAngle(image, centre, 0.7 * radius, scale);
        EXPECT_NEAR(brightest, sweep + 1.4, 1.0) << t;
        // Dark just past the edge, glowing behind it.
        EXPECT_LT(level(image, onCircle(centre, 0.7 * radius, sweep + 5), scale), 0.02);
        EXPECT_GT(level(image, onCircle(centre, 0.7 * radius, sweep - 20), scale), 0.05);
        EXPECT_LT(level(image, onCircle(centre, 0.7 * radius, sweep - 120), scale), 0.02);
    }
}

TEST(SignatureMarksPixels, GlintHeadStandsAtTwelvePlusItsAngle)
{
    const double side = 280, scale = 2, radius = 123;
    const Vec2 centre{side / 2, side / 2};
    const double r = radius * 121.8 / 123;
    for (const double t : {0.15, 0.4}) {
        const double head = glintHead(t);
        const QImage image = onBlack(signatureOverlayLayer(DuziSignatureOverlay{t, 0, DuziSignature::glint, radius, 20, 1, Rgba{}, side}),
                                     side, scale);
        // The head's bright stroke ends at the head angle (its round cap reaches about half its width on).
        EXPECT_GT(level(image, onCircle(centre, r, head - 2), scale), 0.85) << t;
        EXPECT_LT(level(image, onCircle(centre, r, head + 3), scale), 0.05) << t;
        // The trail behind the head is dimmer than the head.
        const double trail = level(image, onCircle(centre, r, head - 40), scale);
        EXPECT_GT(trail, 0.3) << t;
        EXPECT_LT(trail, 0.7) << t;
    }
}

// The largest difference of any channel, in 8-bit levels.
int largestColourDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

TEST(SignatureMarksPixels, GrowingTraceLooksDrawnInOnePiece)
{
    // The growing trace keeps its glow in stretches and trims only the stretch at its tip; it must
    // look like the line and glow trimmed from the whole outline in one piece up to the tip: no seams,
    // no doubled ends where stretches meet, no stretch missing, the tip where the whole trim puts it.
    // Every third frame of the growth, on a sector seat and a rounded one (lines and arcs), within four
    // levels: where the glow's stretches meet on the rounded seat's corner one frame differs by four.
    const double side = 240, scale = 2, unit = 2;
    const Path outlines[] = {Path().addAnnularSector({120, 120}, 40, 90, -2.2, -1.0).close(), Path::roundedRect({60, 70, 110, 70}, 16)};
    int compared = 0;
    for (const Path& outline : outlines) {
        for (int frame = 1; frame < 66; frame += 3) {
            const double t = frame / 120.0;
            const Box box = outline.controlBounds();
            const DuziSignatureFrame f = DuziSignatureFrame::trace(t, 0);
            ASSERT_LT(f.traceProgress, 1);
            const double opacity = f.traceOpacity;
            const Path line = outline.trimmed(0, f.traceProgress);
            GroupLayer glow;
            glow.blurRadius = 2.6 * unit;
            glow.rasterScale = 0.5;
            glow.opacity = 0.36 * opacity * opacity;
            glow.children.push_back(ShapeLayer{line, std::nullopt, Stroke{Fill(Rgba{1, 1, 1, 1}), 1.6 * unit, LineCap::round, LineJoin::round}});
            GroupLayer whole;
            whole.children.push_back(std::move(glow));
            const LinearGradient paint{{{0, Rgba{1, 1, 1, opacity}}, {1, Rgba{0.6, 0.6, 0.6, opacity}}}, {box.x, box.y}, {box.x, box.y + box.height}};
            whole.children.push_back(ShapeLayer{line, std::nullopt, Stroke{Fill(paint), 1.6 * unit, LineCap::round, LineJoin::round}});
            const Layer drawn = traceLineLayer(DuziTraceLine{t, 0, outline, unit, {0.5, 0.3}, side});
            ASSERT_TRUE(drawn.group());
            whole.transform = drawn.group()->transform; // the seat's scale
            const QImage stretched = onBlack(drawn, side, scale);
            const QImage reference = onBlack(whole, side, scale);
            EXPECT_LE(largestColourDifference(stretched, reference), 4) << t;
            ++compared;
            if (frame == 19 && compared < 20) {
                stretched.save(QString::fromStdString((artifactFolder("designs") / "signature-trace-growing.png").string()));
                reference.save(QString::fromStdString((artifactFolder("designs") / "signature-trace-growing-reference.png").string()));
            }
        }
    }
    EXPECT_EQ(compared, 44);
}

TEST(SignatureModifiersPixels, SteppedSeatsLookLikeTheExactCurves)
{
    // Seats and icons are scaled in whole steps and lit in whole 8-bit levels, so a spring's tail stops
    // redrawing them. Over the openings' frames that must look like the curves' exact values. A step
    // moves an edge by at most 1/4096 of its distance from the anchor: here up to 50 points at scale 2,
    // 1/40 of a pixel, which is at most 7 levels on a white edge over black (the light's levels are the
    // renderer's own, so they add nothing).
    const double side = 100, scale = 2;
    const Vec2 anchor{50, 30};
    GroupLayer seat;
    seat.key = "seat";
    seat.children.push_back(ShapeLayer{Path::circle({50, 40}, 40), Fill(Rgba{0.9, 0.5, 0.2, 1}), Stroke{Fill(Rgba{1, 1, 1, 1}), 1.5}});
    seat.children.push_back(ShapeLayer{Path::rect({20, 30, 60, 10}), Fill(Rgba{0.1, 0.7, 1, 1}), std::nullopt});
    int compared = 0, rests = 0;
    for (const DuziSignature kind : {DuziSignature::awaken, DuziSignature::sonar, DuziSignature::trace})
        for (int frame = 0; frame < 204; frame += 7) {
            const double t = frame / 120.0;
            const DuziSignatureFrame f = DuziSignatureFrame::ringSeat(kind, t, 0, 0.7, 40, 1, 2);
            const DuziDesignDrawing stepped =
                applySignatureSeat(DuziSignatureSeat{t, 0, kind, 0.7, 40, 1, 2, {anchor.x / side, anchor.y / side}, true, side},
                                   DuziDesignDrawing{Layer(seat), false, std::nullopt});
            // The seat drawn as it always was, at the curves' exact values: the keyed seat takes the
            // transform, fade and darkening itself, a group around it the brightness (left out under
            // half a level, which cannot show).
            GroupLayer exact = seat;
            const double light = std::clamp(f.seatLight, 0.0, 1.0);
            if (light < 1) exact.multiply = Rgba{light, light, light, 1};
            // Once its step is 1 the seat is drawn at rest, its raster copied, not resampled by a
            // hair: it looks as the finished ring will, which the curves come within a step of.
            const bool atRest = signatureScaleStep(f.seatScale) == 1;
            rests += atRest && t < 1.6;
            GroupLayer outer;
            if (!atRest) outer.transform = AffineTransform::scalingAbout(anchor, f.seatScale);
            outer.opacity = std::clamp(f.seatOpacity, 0.0, 1.0);
            const double brightness = std::max(f.seatLight - 1, 0.0) * 0.17;
            if (brightness >= 0.5 / 255) {
                outer.brightness = brightness;
                outer.children.push_back(std::move(exact));
                exact = std::move(outer);
            } else {
                exact.transform = outer.transform;
                exact.opacity = outer.opacity;
            }
            EXPECT_LE(largestColourDifference(onBlack(stepped.layer, side, scale), onBlack(exact, side, scale)), 7)
                << signatureName(kind) << " t " << t;
            ++compared;
        }
    EXPECT_GT(compared, 80);
    EXPECT_GT(rests, 10); // the tails do come to rest before the effect ends
}

TEST(SignatureModifiersPixels, SonarRevealHeldStillDrawsAsTheBareSweep)
{
    // The reveal's mask carries an invisible extent so its bounds, and the offscreen images sized from
    // them, hold still while the sweep turns within a quarter. It must paint nothing: over the sweep's
    // frames the ring draws as it does under the bare swept pie alone (the extent taken out).
    const double side = 120, scale = 2;
    const Vec2 centre{60, 60};
    GroupLayer ring;
    ring.children.push_back(ShapeLayer{Path::circle(centre, 50), Fill(Rgba{0.3, 0.6, 0.9, 1}), std::nullopt});
    ring.children.push_back(ShapeLayer{Path::circle({60, 20}, 12), Fill(Rgba{1, 0.8, 0.3, 0.8}), Stroke{Fill(Rgba{1, 1, 1, 1}), 1.5}});
    ring.children.push_back(ShapeLayer{Path::rect({15, 55, 90, 10}), Fill(Rgba{0.9, 0.2, 0.4, 0.7}), std::nullopt});
    std::optional<QRectF> quarterBounds[4];
    int compared = 0;
    for (int frame = 0; frame < 118; frame += 3) {
        const double t = frame / 120.0;
        const DuziDesignDrawing drawn =
            applySonarReveal(DuziSonarReveal{t, 0, true, centre, side}, DuziDesignDrawing{Layer(ring), false, std::nullopt});
        const GroupLayer* masked = drawn.layer.group();
        if (!masked || !masked->mask) continue; // the whole turn revealed: nothing masked
        GroupLayer bare = *masked;
        GroupLayer pie = *bare.mask->group();
        ASSERT_FALSE(pie.children.empty());
        pie.children.erase(pie.children.begin());
        bare.mask = std::make_shared<Layer>(std::move(pie));
        EXPECT_EQ(largestColourDifference(onBlack(drawn.layer, side, scale), onBlack(Layer(bare), side, scale)), 0) << "t " << t;
        ++compared;
        // Within one quarter of the turn the mask's extent does not move, and it holds the whole sweep
        // inside the ring's square (the arcs' control points may stand a little beyond it, over nothing).
        const double upTo = std::min(sonarSweep(t, 0) / 360 + 0.014, 1.0);
        const int quarter = std::clamp(static_cast<int>(std::ceil(upTo * 4)) - 1, 0, 3);
        const auto boxOf = [](const Layer& layer) {
            const GroupLayer* group = layer.group();
            const auto* shape = group && !group->children.empty() ? std::get_if<ShapeLayer>(&group->children.front().node)
                                                                  : std::get_if<ShapeLayer>(&layer.node);
            const Box b = shape ? shape->path.controlBounds() : Box{};
            return QRectF(b.x, b.y, b.width, b.height);
        };
        const QRectF extent = boxOf(masked->mask->group()->children.front());
        if (!quarterBounds[quarter]) quarterBounds[quarter] = extent;
        EXPECT_EQ(*quarterBounds[quarter], extent) << "t " << t;
        for (std::size_t i = 1; i < masked->mask->group()->children.size(); ++i)
            EXPECT_TRUE(extent.adjusted(-1e-9, -1e-9, 1e-9, 1e-9)
                            .contains(boxOf(masked->mask->group()->children[i]).intersected(QRectF(0, 0, side, side))))
                << "t " << t;
    }
    EXPECT_GT(compared, 25);
}

} // namespace
