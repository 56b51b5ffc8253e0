// Renders the ornament scenes of the gallery into the build's test-artifacts folder, and probes the
// pixels of the two ornaments that must stay inside an outline: the rim light and the seat bloom.
#include "OrnamentScenes.h"
#include "SceneRegistry.h"

#include "duzi/designs/pieces/DuziRimSliver.h"
#include "duzi/designs/pieces/DuziSeatBloom.h"
#include "duzi/designs/pieces/DuziSlotShapes.h"
#include "toolkit/render/LayerRenderer.h"
#include "TestArtifacts.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

using namespace vorn;

namespace {

constexpr double kPi = std::numbers::pi;

using vorn::test::artifactFolder;

QImage render(const LayerTree& tree, double scale)
{
    QImage image(static_cast<int>(std::ceil(tree.size.x * scale)), static_cast<int>(std::ceil(tree.size.y * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    LayerRenderer renderer;
    renderer.render(painter, tree);
    painter.end();
    return image;
}

// Every lit pixel (alpha above a trace) lies inside the outline, grown by a pixel for smoothing.
int pixelsOutside(const QImage& image, const Path& outline, double scale)
{
    int outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) <= 3) continue;
            const Vec2 p{(x + 0.5) / scale, (y + 0.5) / scale};
            bool near = outline.contains(p);
            for (const Vec2 d : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}})
                near = near || outline.contains({p.x + d.x / scale, p.y + d.y / scale});
            if (!near) ++outside;
        }
    return outside;
}

int litPixels(const QImage& image)
{
    int lit = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) lit += qAlpha(image.pixel(x, y)) > 3;
    return lit;
}

TEST(OrnamentScenes, EveryOrnamentSceneRenders)
{
    const SceneRegistry registry = SceneRegistry::standard();
    for (const char* name : {"solaris-light", "solaris-dark", "solaris-orbit", "original-rim-light", "obsidian-sweep",
                             "console-halo", "dial-light", "dial-dark", "bloom-light", "bloom-dark", "edge-hover"}) {
        const GalleryScene* scene = registry.find(name);
        ASSERT_TRUE(scene) << name;
        const QImage image = render(scene->build(scene->time), scene->scale);
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(QString::fromStdString((artifactFolder("designs") / (std::string(name) + ".png")).string()))) << name;
    }
}

TEST(OrnamentScenes, RimLightNeverLeavesItsOutline)
{
    const double canvas = 300;
    const double scale = 2;
    DuziSlotShape seat;
    seat.kind = DuziSlotShape::Sector{10};
    seat.startAngle = -kPi / 2 - 0.35;
    seat.endAngle = -kPi / 2 + 0.35;
    seat.innerRadius = 60;
    seat.outerRadius = 130;
    const Path outline = duziSlotShapePath(seat, {0, 0, canvas, canvas});
    // The pointer on the rim, at a corner, inside and well outside: the light always stays within.
    for (const Vec2 pointer : {Vec2{0, -130}, Vec2{44, -122}, Vec2{0, -95}, Vec2{120, -20}, Vec2{-60, -70}}) {
        DuziRimSliver sliver{pointer, seat, std::nullopt, 1.5, canvas, Rgba{1, 1, 1, 1}};
        LayerTree tree;
        tree.size = {canvas, canvas};
        tree.layers.push_back(duziRimSliverLayer(sliver));
        const QImage image = render(tree, scale);
        EXPECT_GT(litPixels(image), 50) << pointer.x << "," << pointer.y;
        EXPECT_EQ(pixelsOutside(image, outline, scale), 0) << pointer.x << "," << pointer.y;
    }
}

TEST(OrnamentScenes, BloomFromOutsideTheSeatShowsOnlyInsideIt)
{
    const double side = 300;
    const double scale = 2;
    DuziSlotShape seat;
    seat.kind = DuziSlotShape::Sector{8};
    seat.startAngle = -kPi / 2 - 0.4;
    seat.endAngle = -kPi / 2 + 0.4;
    seat.innerRadius = 55;
    seat.outerRadius = 120;
    DuziSeatBloom bloom;
    bloom.shape = duziSlotShapePath(seat, {0, 0, side, side});
    bloom.isHovered = true;
    bloom.colour = {1, 0.5, 0.7, 1};
    bloom.strength = 1;
    bloom.spread = 1;
    bloom.radius = 80;
    bloom.centre = {60, -130}; // up and to the right, beyond the seat's outer corner
    bloom.isDark = true;
    bloom.scale = 1.5;
    bloom.side = side;
    LayerTree tree;
    tree.size = {side, side};
    tree.layers.push_back(duziSeatBloomLayer(bloom, 1));
    const QImage image = render(tree, scale);
    EXPECT_GT(litPixels(image), 500);
    EXPECT_EQ(pixelsOutside(image, bloom.shape, scale), 0);
    // The glow's own middle, outside the seat, stays dark.
    EXPECT_LE(qAlpha(image.pixel(static_cast<int>((side / 2 + 60) * scale), static_cast<int>((side / 2 - 130) * scale))), 3);
}

} // namespace
