// Renders every design scene of the gallery, keeps the pictures under the build's test-artifacts
// folder and probes the hub's centre and a seat's face for the paint's colours.
#include "DesignScenes.h"
#include "SceneRegistry.h"

#include "duzi/designs/pieces/DuziPaints.h"
#include "toolkit/render/LayerRenderer.h"
#include "TestArtifacts.h"

#include <QColor>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

using namespace vorn;

namespace {

// The positions are in scene points and `scale` is the device pixels per point the image was
// rendered with; a different scale from the render's reads the wrong place. The product is cut to
// a whole pixel, not rounded: 10.5 points at scale 2 is pixel 21.
Rgba pixel(const QImage& image, double x, double y, double scale) // in points
{
    const QColor c = image.pixelColor(static_cast<int>(x * scale), static_cast<int>(y * scale));
    return {c.redF(), c.greenF(), c.blueF(), c.alphaF()};
}

// `t` is not clamped, so callers keep it between 0 (gives `a`) and 1 (gives `b`).
Rgba lerp(Rgba a, Rgba b, double t)
{
    return {a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t, a.blue + (b.blue - a.blue) * t,
            a.alpha + (b.alpha - a.alpha) * t};
}

::testing::AssertionResult near(Rgba got, Rgba want, double tolerance = 0.035)
{
    // Alpha is not compared. The default tolerance of 0.035 is about 9 of 255 levels in each
    // colour channel.
    if (std::abs(got.red - want.red) <= tolerance && std::abs(got.green - want.green) <= tolerance &&
        std::abs(got.blue - want.blue) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.red << ", " << got.green << ", " << got.blue << ") want ("
                                         << want.red << ", " << want.green << ", " << want.blue << ")";
}

using vorn::test::artifactFolder;

// For each design in both colour schemes, samples the pixels at the hub and at the middle of one
// seat and compares them with the colours worked out from the paint. A kind added to the name
// table is picked up by itself and needs its "-dark" and "-light" scenes registered.
TEST(DesignScenes, EveryDesignSceneRendersWithItsPaint)
{
    const SceneRegistry registry = SceneRegistry::standard();
    LayerRenderer renderer;
    const double scale = 2;
    for (const std::string_view name : DuziCaseNames<DuziThemeKind>::names) {
        const DuziThemeKind design = *duziCaseNamed<DuziThemeKind>(name);
        for (const bool dark : {false, true}) {
            const std::string scene = "design-" + std::string(name) + (dark ? "-dark" : "-light");
            SCOPED_TRACE(scene);
            const GalleryScene* found = registry.find(scene);
            // A missing scene ends the whole test here, since the pointer is used on the next
            // line; the designs after it are not rendered.
            ASSERT_TRUE(found);
            const QImage image = renderer.renderImage(found->build(found->time), scale);
            // The scene is 560 points wide, which gives 1120 pixels at scale 2. The centre and
            // radius below rely on that size.
            ASSERT_EQ(image.width(), 1120);
            // Saved before the probes, so the picture is there to look at when one of them fails.
            image.save(QString::fromStdString((artifactFolder("designs") / (scene + ".png")).string()));

            const DuziPaint paint = duziDesignPaint(design, dark);
            const Rgba backdrop = dark ? Rgba{0.11, 0.11, 0.13, 1} : Rgba{0.86, 0.87, 0.9, 1};
            const double o = 260, cx = 280, cy = 280; // the ring's centre in the scene
            const Rgba hub = pixel(image, cx, cy, scale);
            const Rgba cornerPixel = pixel(image, 3, 3, scale);
            // Point (3, 3) lies outside the ring, whose box starts at 20 points (280 − 260).
            EXPECT_TRUE(near(cornerPixel, backdrop));

            // The seat on the right (seat 2 of 8), half way across its band.
            double inner = 0.46, outer = 0.95;
            // Band edges as fractions of the outer radius; the designs not listed keep 0.46 to
            // 0.95.
            switch (design) {
            case DuziThemeKind::chrome: inner = 0.40; break;
            case DuziThemeKind::obsidian: inner = 0.40, outer = 0.96; break;
            case DuziThemeKind::halo: inner = 0.48, outer = 0.94; break;
            case DuziThemeKind::console: inner = 0.48; break;
            case DuziThemeKind::dial: inner = 0.40, outer = 0.84; break;
            default: break;
            }
            // For the default band this is 0.705 × 260 = 183.3 points, which puts the seat's probe
            // at x = 463.3.
            const double r = (inner + outer) / 2 * o;
            const Vec2 seat{cx + r, cy};
            // How far the probe lies along a gradient from the top left to the bottom right of the
            // ring's 520-point box. With the default band it is (443.3 + 260) / 1040, about 0.68.
            const double tDiagonal = ((seat.x - 20) + (seat.y - 20)) / (4 * o);
            const Rgba face = pixel(image, seat.x, seat.y, scale);

            // There is no default case: a new kind gets only the backdrop check until it has a
            // case of its own.
            switch (design) {
            case DuziThemeKind::original: {
                // This face runs from top to bottom over the whole disc, so a seat level with the
                // centre sits at (280 − 20) / 520 = 0.5.
                EXPECT_TRUE(near(face, lerp(paint.discTop, paint.discBottom, (seat.y - 20) / (2 * o))));
                EXPECT_GT(hub.red, paint.hub.red - 0.02); // a lighter shine over the hub's own grey
                break;
            }
            case DuziThemeKind::chrome:
                EXPECT_TRUE(near(face, lerp(paint.faceTop, paint.faceBottom, tDiagonal)));
                EXPECT_TRUE(near(hub, Rgba{0, 0, 0, 1})); // the opening
                EXPECT_TRUE(near(pixel(image, cx, cy - 0.37 * o, scale), Rgba{1, 1, 1, 1})); // the band
                break;
            case DuziThemeKind::obsidian:
                // The expected face is a fixed grey for each scheme, not a mix of the paint's face
                // colours.
                EXPECT_TRUE(near(face, dark ? Rgba{0.13, 0.13, 0.13, 1} : Rgba{0.85, 0.85, 0.85, 1}));
                EXPECT_TRUE(near(hub, paint.hub));
                break;
            // Both hubs show the paint's colour, but only the console's face follows the diagonal
            // gradient. The ceramic seat is compared with the disc 26 points above it, so the
            // check needs no exact ink colour.
            case DuziThemeKind::ceramic:
            case DuziThemeKind::console:
                EXPECT_TRUE(near(hub, paint.hub));
                if (design == DuziThemeKind::console)
                    EXPECT_TRUE(near(face, lerp(paint.faceTop, paint.faceBottom, tDiagonal)));
                else // a dot of dim ink on the disc
                    EXPECT_LT(face.red, pixel(image, seat.x, seat.y - 0.1 * o, scale).red);
                break;
            case DuziThemeKind::halo: {
                const DuziPaint faces = duziDesignPaint(design, true); // light seats take the dark palette
                EXPECT_TRUE(near(face, lerp(faces.faceTop, faces.faceBottom, tDiagonal)));
                EXPECT_TRUE(near(hub, dark ? Rgba{1, 1, 1, 1} : paint.hub));
                break;
            }
            case DuziThemeKind::dial: {
                EXPECT_TRUE(near(face, lerp(paint.faceTop, paint.faceBottom, tDiagonal)));
                // About 31 points left of and above the centre, which keeps the probe off the
                // centre itself.
                const double q = 0.35 * 0.34 * o; // inside the top left quarter of the hub
                EXPECT_TRUE(near(pixel(image, cx - q, cy - q, scale), dark ? Rgba{0.17, 0.17, 0.17, 1} : Rgba{0.8, 0.8, 0.8, 1}));
                break;
            }
            // Only relations are checked here, a bright red channel that clearly exceeds blue, and
            // the seat's face is not probed.
            case DuziThemeKind::solaris:
                EXPECT_GT(hub.red, 0.8); // the sun
                EXPECT_GT(hub.red, hub.blue + 0.1);
                break;
            }
        }
    }
}

// Every listed scene must exist and render to an image; colours are probed only on the covers and,
// at the end, on the chrome texture.
TEST(DesignScenes, CoversTextureAndOutlinesRender)
{
    const SceneRegistry registry = SceneRegistry::standard();
    LayerRenderer renderer;
    std::vector<std::string> names{"chrome-texture", "seat-shapes"};
    for (const std::string_view name : DuziCaseNames<DuziThemeKind>::names)
        for (const char* mode : {"-light", "-dark"}) names.push_back("cover-" + std::string(name) + mode);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const GalleryScene* scene = registry.find(name);
        ASSERT_TRUE(scene);
        // Rendered at the scene's own scale, while the cover probes below pass 2, so a cover scene
        // has to keep a scale of 2 for them to land where they should.
        const QImage image = renderer.renderImage(scene->build(scene->time), scene->scale);
        EXPECT_FALSE(image.isNull());
        image.save(QString::fromStdString((artifactFolder("designs") / (name + ".png")).string()));
        if (name.rfind("cover-", 0) == 0) {
            const bool dark = name.ends_with("-dark");
            // The card's corner is rounded off (the backdrop shows) and its edge is the card colour.
            EXPECT_TRUE(near(pixel(image, 10.5, 10.5, 2), Rgba{0.5, 0.5, 0.52, 1}));
            // Just inside the card's left edge and well below its rounded corner.
            EXPECT_TRUE(near(pixel(image, 12, 70, 2), dark ? Rgba{0, 0, 0, 1} : Rgba{0.92, 0.92, 0.92, 1}));
        }
    }
    // The texture's middle is clear (the backdrop), its band lit metal.
    const QImage texture = renderer.renderImage(registry.find("chrome-texture")->build(1), 2);
    EXPECT_TRUE(near(pixel(texture, 170, 170, 2), Rgba{0.3, 0.32, 0.36, 1}));
}

} // namespace
