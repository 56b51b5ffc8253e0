#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/designs/qt/DuziBackdropPreparation.h"
#include "StripedBackdrop.h"
#include "duzi/view/DuziBackdropBeneath.h"
#include "toolkit/render/LayerRenderer.h"
#include "toolkit/render/QtPaint.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

using namespace vorn;

namespace {


struct BeneathSeat {
    DuziDesignKit kit;
    DuziDesignFrame frame;
    DuziLiquidPlate plate;

    BeneathSeat(std::shared_ptr<const DuziMaterialBackdrop> backdrop, DuziGlassKind kind, bool edge)
    {
        frame.environment.colourScheme = DuziColourScheme::dark;
        frame.environment.materials = std::move(backdrop);
        frame.environment.backdropOrigin = {-6, 4}; // the seat's frame is not the ring's
        plate.shape = Path::circle({60, 60}, 40);
        plate.kind = kind;
        plate.isDark = true;
        plate.scale = 1;
        plate.drawsEdge = edge;
    }

    // A seat surface as the seat renderers draw it: the plate at the bottom, a highlight over it.
    Layer surface(const std::function<void(GroupLayer&)>& change = {})
    {
        GroupLayer group;
        group.children.push_back(kit.draw(plate, frame).layer);
        group.children.push_back(ShapeLayer{Path::circle({50, 50}, 14), Fill(Rgba{1, 1, 1, 0.2}), std::nullopt});
        if (change) change(group);
        return group;
    }
};

// The outline's coverage at `scale`, as the renderer's clips fill it (alpha 0 … 255).
QImage outlineCoverage(const Path& shape, QSize size, double scale)
{
    QImage coverage(size, QImage::Format_ARGB32_Premultiplied);
    coverage.fill(Qt::transparent);
    QPainter painter(&coverage);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painter.fillPath(toQPainterPath(shape), Qt::black);
    return coverage;
}

// The partial coverage nearest to being half at a pixel or beside it (a raster's origin may put the
// renderer's rim a pixel off the test's): 0 off the rim.
double rimCoverage(const QImage& coverage, int x, int y)
{
    double nearest = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= coverage.width() || py >= coverage.height()) continue;
            const int alpha = qAlpha(coverage.pixel(px, py));
            if (alpha == 0 || alpha == 255) continue;
            const double c = alpha / 255.0;
            if (std::abs(c - 0.5) < std::abs(nearest - 0.5)) nearest = c;
        }
    return nearest;
}

Layer kept(Layer surface)
{
    GroupLayer face;
    face.key = "face";
    face.children.push_back(std::move(surface));
    return face;
}

LayerTree treeOf(std::vector<Layer> layers)
{
    LayerTree tree;
    tree.size = {120, 120};
    tree.layers = std::move(layers);
    return tree;
}

} // namespace

TEST(DuziBackdropBeneath, TheLiftedPictureDrawsTheSameSeatAndANewCaptureKeepsTheSurfaceRaster)
{
    const auto first = test::stripedBackdrop(QColor(200, 40, 40), QColor(40, 40, 220), 240);
    const auto second = test::stripedBackdrop(QColor(250, 220, 30), QColor(10, 10, 10), 240);
    const struct {
        DuziGlassKind kind;
        bool edge;
    } cases[] = {{DuziGlassKind::frost, true}, {DuziGlassKind::frost, false}, {DuziGlassKind::liquid, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << int(c.kind) << " edge " << c.edge);
        LayerRenderer renderer;
        std::uint64_t rasterisedBefore = 0;
        for (const auto& backdrop : {first, second}) {
            BeneathSeat seat(backdrop, c.kind, c.edge);
            Layer lifted = seat.surface();
            const std::optional<Layer> picture = duziLiftBackdropPicture(lifted, seat.frame.environment.materials.get(), "picture");
            ASSERT_TRUE(picture);
            const QImage whole = LayerRenderer().renderImage(treeOf({kept(seat.surface())}), 2);
            const QImage split = renderer.renderImage(treeOf({*picture, kept(lifted)}), 2);

            // The same pixels within two levels, but for the outline's anti-aliased rim (one device
            // pixel, about 500 of them here): there the whole seat fades the picture by the outline's
            // coverage c twice (the plate's clip and the material's), the lifted picture once, as the
            // veil over it is, so a rim pixel may show up to c (1 − c) of a full level more of it.
            const QImage coverage = outlineCoverage(seat.plate.shape, whole.size(), 2);
            int rim = 0, worstInside = 0, worstRim = 0;
            for (int y = 0; y < whole.height(); ++y)
                for (int x = 0; x < whole.width(); ++x) {
                    const QRgb a = whole.pixel(x, y), b = split.pixel(x, y);
                    const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                            std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                    const double c = rimCoverage(coverage, x, y);
                    if (c <= 0) {
                        worstInside = std::max(worstInside, d);
                        continue;
                    }
                    worstRim = std::max(worstRim, d - static_cast<int>(std::ceil(255 * c * (1 - c))));
                    if (d > 2) ++rim;
                }
            EXPECT_LE(worstInside, 2) << "off the rim the seat is drawn the same";
            EXPECT_LE(rim, 600);
            EXPECT_LE(worstRim, 2) << "a rim pixel gains at most c (1 - c) of the picture";
            EXPECT_GT(qRed(split.pixel(120, 120)) + qGreen(split.pixel(120, 120)), 30) << "the picture shows through";

            // Only the picture is drawn anew for a new capture (the lifted piece and the one kept
            // picture of the capture it copies from): the surface keeps its raster.
            const std::uint64_t rasterised = renderer.statistics().rasterised;
            if (backdrop == second) {
                EXPECT_EQ(rasterised - rasterisedBefore, 2u);
            }
            rasterisedBefore = rasterised;
        }
    }
}

TEST(DuziBackdropBeneath, ASurfaceThatWouldLookDifferentIsLeftWhole)
{
    const auto picture = test::stripedBackdrop(QColor(200, 40, 40), QColor(40, 40, 220), 240);
    const struct {
        const char* name;
        std::shared_ptr<const DuziMaterialBackdrop> backdrop;
        DuziGlassKind kind;
        bool lens;
        std::function<void(GroupLayer&)> change;
        const char* key;
    } cases[] = {
        {"no picture", nullptr, DuziGlassKind::frost, false, {}, "k"},
        {"a flat colour", duziFlatBackdrop({0.2, 0.4, 0.6, 1}, {120, 120}), DuziGlassKind::frost, false, {}, "k"},
        {"no key to keep it under", picture, DuziGlassKind::frost, false, {}, ""},
        {"the lens shows the picture a second time", picture, DuziGlassKind::liquid, true, {}, "k"},
        {"a faded surface", picture, DuziGlassKind::frost, false, [](GroupLayer& g) { g.opacity = 0.5; }, "k"},
        {"a shadow of the surface", picture, DuziGlassKind::frost, false, [](GroupLayer& g) { g.shadow = Shadow{}; }, "k"},
        {"a moved surface", picture, DuziGlassKind::frost, false,
         [](GroupLayer& g) { g.transform = AffineTransform::translation(3, 0); }, "k"},
        {"something under the plate", picture, DuziGlassKind::frost, false,
         [](GroupLayer& g) { g.children.insert(g.children.begin(), ShapeLayer{Path::rect({0, 0, 120, 120}), Fill(Rgba{0, 0, 0, 1}), std::nullopt}); },
         "k"},
        {"a blend over the plate", picture, DuziGlassKind::frost, false,
         [](GroupLayer& g) {
             GroupLayer screen;
             screen.blendMode = BlendMode::screen;
             screen.children.push_back(ShapeLayer{Path::circle({60, 60}, 10), Fill(Rgba{1, 0, 0, 1}), std::nullopt});
             g.children.push_back(std::move(screen));
         },
         "k"},
    };
    for (const auto& c : cases) {
        BeneathSeat seat(c.backdrop, c.kind, true);
        seat.plate.edgeLens = c.lens;
        const Layer before = seat.surface(c.change);
        Layer surface = before;
        EXPECT_FALSE(duziLiftBackdropPicture(surface, seat.frame.environment.materials.get(), c.key)) << c.name;
        EXPECT_EQ(surface, before) << c.name;
    }
}
