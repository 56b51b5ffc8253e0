#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/designs/qt/DuziBackdropPreparation.h"
#include "StripedBackdrop.h"
#include "duzi/view/DuziBackdropBeneath.h"
#include "toolkit/render/LayerRenderer.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

using namespace vorn;

namespace {


struct Seat {
    DuziDesignKit kit;
    DuziDesignFrame frame;
    DuziLiquidPlate plate;

    Seat(std::shared_ptr<const DuziMaterialBackdrop> backdrop, DuziGlassKind kind, bool edge)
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
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " edge " << c.edge);
        LayerRenderer renderer;
        std::uint64_t rasterisedBefore = 0;
        for (const auto& backdrop : {first, second}) {
            Seat seat(backdrop, c.kind, c.edge);
            Layer lifted = seat.surface();
            const std::optional<Layer> picture = duziLiftBackdropPicture(lifted, seat.frame.environment.materials.get(), "picture");
            ASSERT_TRUE(picture);
            const QImage whole = LayerRenderer().renderImage(treeOf({kept(seat.surface())}), 2);
            const QImage split = renderer.renderImage(treeOf({*picture, kept(lifted)}), 2);

            // The same pixels, but for the outline's anti-aliased rim (one device pixel, about 500 of
            // them here), where the picture shows a little more under the edge strokes: within two
            // levels everywhere else.
            int rim = 0, worst = 0;
            for (int y = 0; y < whole.height(); ++y)
                for (int x = 0; x < whole.width(); ++x) {
                    const QRgb a = whole.pixel(x, y), b = split.pixel(x, y);
                    const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                            std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                    worst = std::max(worst, d);
                    if (d > 2) ++rim;
                }
            EXPECT_LE(rim, 600) << "only rim pixels differ by more than 2 levels";
            EXPECT_LE(worst, 32);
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
        Seat seat(c.backdrop, c.kind, true);
        seat.plate.edgeLens = c.lens;
        const Layer before = seat.surface(c.change);
        Layer surface = before;
        EXPECT_FALSE(duziLiftBackdropPicture(surface, seat.frame.environment.materials.get(), c.key)) << c.name;
        EXPECT_EQ(surface, before) << c.name;
    }
}
