// The opening signatures drawn: the five gallery strips (kept under test-artifacts/designs for review
// by eye), the ring view asking the kit for each design's signature, and pixel probes of the sonar
// sweep's bright edge and the glint head.
#include "SceneRegistry.h"
#include "SignatureScenes.h"

#include "duzi/designs/DuziSignatureCurves.h"
#include "duzi/designs/pieces/DuziSignatureMarks.h"
#include "toolkit/render/LayerRenderer.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

using namespace vorn;

namespace {

std::filesystem::path artifacts()
{
    const auto dir = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts" / "designs";
    std::filesystem::create_directories(dir);
    return dir;
}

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
        image.save(QString::fromStdString((artifacts() / (name + ".png")).string()));
        const int side = image.width() / 6;
        const auto frameImage = [&](int i) { return image.copy(i * side, 0, side, image.height()); };
        for (int i = 0; i < 6; ++i)
            frameImage(i).save(QString::fromStdString((artifacts() / (name + "-" + std::to_string(i) + ".png")).string()));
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

} // namespace
