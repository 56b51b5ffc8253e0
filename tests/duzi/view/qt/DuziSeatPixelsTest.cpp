// A few pixels of the seats and plate as the designs' kit draws them on Qt's offscreen platform.
#include "base/FakeScheduler.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/view/DuziPlate.h"
#include "duzi/view/DuziSeatPlacement.h"
#include "duzi/view/DuziViewBody.h"
#include "duzi/view/DuziViewHandlers.h"
#include "toolkit/render/LayerRenderer.h"
#include "TestApplication.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#undef slots

using namespace vorn;

namespace {

using vorn::test::application;

struct PixelRing {
    FakeScheduler scheduler{10};
    DuziDesignKit pieces;
    DuziViewState state{DuziViewServices{scheduler, pieces}};
    DuziGroup group;

    PixelRing(DuziThemeKind design, DuziPalette palette)
    {
        application();
        group.id = Uuid::random();
        group.name = "Main";
        for (int count : {8, 6}) {
            DuziLayer layer;
            for (int i = 0; i < count; ++i) {
                DuziAction slot = DuziAction::empty();
                slot.kind = DuziActionKind::app;
                slot.title = "App";
                layer.slots.push_back(slot);
            }
            group.layers.push_back(layer);
        }
        DuziConfiguration config;
        config.groups = {group};
        config.appearance = DuziAppearance::standard(design);
        config.appearance.palette = palette;
        config.motion.enabled = false;
        state.setColourScheme(palette == DuziPalette::light ? DuziColourScheme::light : DuziColourScheme::dark);
        DuziViewHandlers::update(state, DuziView::live(group, config, std::nullopt));
        DuziViewHandlers::appear(state);
        scheduler.advance(2);
    }
    DuziViewContext context() { return DuziViewContext::make(*state.view(), state, scheduler.now()); }
    QImage render(Layer layer)
    {
        const double side = context().geometry.frameSize();
        LayerTree tree;
        tree.size = {side, side};
        tree.layers.push_back(std::move(layer));
        return LayerRenderer().renderImage(tree, 1);
    }
    QRgb at(const QImage& image, Vec2 point) { return image.pixel(static_cast<int>(point.x), static_cast<int>(point.y)); }
    // A point of the view at a seat angle (degrees from the top) and radius.
    Vec2 polar(double degrees, double radius)
    {
        const Vec2 c = context().centre();
        const DuziPoint p = DuziGeometry::point({degrees, radius});
        return {c.x + p.x, c.y + p.y};
    }
};

} // namespace

TEST(DuziSeatPixels, TheChromePlatesHubOpeningIsClear)
{
    PixelRing ring(DuziThemeKind::chrome, DuziPalette::light);
    const DuziViewContext c = ring.context();
    const auto plate = DuziPlate::plate(c);
    ASSERT_TRUE(plate);
    const QImage image = ring.render(*plate);
    const DuziGeometry& g = c.geometry;
    EXPECT_EQ(qAlpha(ring.at(image, c.centre())), 0) << "the hub's opening";
    EXPECT_EQ(qAlpha(ring.at(image, ring.polar(45, g.innerRadius(0) - 3))), 0) << "just inside the opening's edge";
    EXPECT_EQ(qAlpha(ring.at(image, ring.polar(45, g.innerRadius(0) + 3))), 255) << "the plate just outside it";
}

TEST(DuziSeatPixels, TheSeatCutOutKeepsNothingOverASeat)
{
    PixelRing ring(DuziThemeKind::obsidian, DuziPalette::dark);
    const DuziViewContext c = ring.context();
    const QImage mask = ring.render(DuziPlate::seatCutOutMask(c));
    for (int layer = 0; layer < 2; ++layer)
        for (int slot = 0; slot < (layer == 0 ? 8 : 6); ++slot) {
            const auto point = DuziSeatPlacement::seatPoint(c, layer, slot);
            ASSERT_TRUE(point);
            EXPECT_EQ(qAlpha(ring.at(mask, {c.centre().x + point->x, c.centre().y + point->y})), 0) << layer << "." << slot;
        }
    EXPECT_EQ(qAlpha(ring.at(mask, {2, 2})), 255) << "everything else is kept";
    EXPECT_EQ(qAlpha(ring.at(mask, ring.polar(22.5, c.geometry.iconRadius(0)))), 255) << "between two seats";
}

TEST(DuziSeatPixels, ADarkOriginalSeatStandsApartFromWhatLiesBetweenSeats)
{
    PixelRing ring(DuziThemeKind::original, DuziPalette::dark);
    const DuziViewContext c = ring.context();
    const QImage image = LayerRenderer().renderImage(DuziViewBody::build(ring.state, ring.scheduler.now()).tree, 1);
    const double r = c.geometry.iconRadius(1);
    const QRgb face = ring.at(image, ring.polar(30, r + 6));       // on the second layer's first seat
    const QRgb between = ring.at(image, ring.polar(0.1, r + 6)); // on the line between two of its seats
    const QRgb gap = ring.at(image, ring.polar(30, c.geometry.outerRadius(0) + c.geometry.layerGap / 2));
    EXPECT_EQ(qAlpha(face), 255);
    const auto distance = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) +
               std::abs(qAlpha(a) - qAlpha(b));
    };
    EXPECT_GT(distance(face, between), 12) << "the seats' rims part them";
    EXPECT_GT(distance(face, gap), 12) << "the gap between the layers is not a seat";
}
