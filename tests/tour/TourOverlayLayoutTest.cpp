#include "tour/SpotlightSlots.h"
#include "tour/TourOverlayLayout.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using K = TourTarget::Kind;
const Box kOverlay{0, 0, 1000, 700};
const Vec2 kCard{430, 330};

TEST(TourOverlayLayoutTest, MeasuredTargetsGrowByTheMarginAndOutsetAndRoundCapsules)
{
    struct Case {
        const char* name;
        TourFrame frame;
        Box rect;
        double radius;
    };
    const Case cases[] = {
        {"capsule 30 high", {{100, 50, 120, 30}, kTourCapsule, {0, 0}}, {98.75, 48.75, 122.5, 32.5}, 16.25},
        {"card", {{100, 50, 300, 200}, 24, {0, 0}}, {98.75, 48.75, 302.5, 202.5}, 25.25},
        {"outset 4 by 2", {{100, 50, 300, 200}, 24, {4, 2}}, {94.75, 46.75, 310.5, 206.5}, 25.25},
    };
    for (const Case& c : cases) {
        const TourRegistry::Frames frames{{TourTarget::of(K::search), c.frame}};
        // The overlay sits 20 below the space the frames are reported in.
        const auto shown = measureTargets({TourTarget::of(K::search)}, frames, {0, 20});
        ASSERT_TRUE(shown) << c.name;
        const Box expected{c.rect.x, c.rect.y - 20, c.rect.width, c.rect.height};
        EXPECT_EQ(shown->rects, std::vector<Box>{expected}) << c.name;
        EXPECT_EQ(shown->radii, std::vector<double>{c.radius}) << c.name;
    }
}

TEST(TourOverlayLayoutTest, MeasurementIsNoneWhenAnyTargetIsMissingAndEmptyWithoutTargets)
{
    const TourRegistry::Frames frames{{TourTarget::sidebar(DuziSettingsPage::rings), {{0, 0, 80, 30}, kTourCapsule, {0, 0}}}};
    EXPECT_EQ(measureTargets({TourTarget::of(K::themeCard), TourTarget::sidebar(DuziSettingsPage::rings)}, frames, {}),
              std::nullopt);
    EXPECT_EQ(measureTargets({}, frames, {}), TourShown{});
    const auto pillFirst = measureTargets({TourTarget::sidebar(DuziSettingsPage::rings)}, frames, {});
    ASSERT_TRUE(pillFirst);
    EXPECT_TRUE(pillFirst->sidebarFirst);
}

TEST(TourOverlayLayoutTest, CardGoesBelowThenAboveAndKeepsItsTailOnTheControl)
{
    // In the middle with room below: below, centred, 18 away, tail on its top edge at the mid x.
    const Box middle{400, 100, 200, 80};
    auto placed = placeTourCard({middle}, kOverlay, kCard);
    EXPECT_EQ(placed.origin, (Vec2{500 - 215, 198}));
    EXPECT_EQ(placed.tailEdge, TourTailEdge::top);
    EXPECT_EQ(placed.tailPoint, (Vec2{500, 198}));

    // Near the bottom: above, tail on the bottom edge.
    const Box low{400, 560, 200, 80};
    placed = placeTourCard({low}, kOverlay, kCard);
    EXPECT_EQ(placed.origin.y, 560 - 18 - 330);
    EXPECT_EQ(placed.tailEdge, TourTailEdge::bottom);
    EXPECT_EQ(placed.tailPoint.y, 560 - 18);

    // Near the right edge: held 14 from it, tail kept 28 from the card's right end.
    const Box right{960, 100, 36, 30};
    placed = placeTourCard({right}, kOverlay, kCard);
    EXPECT_EQ(placed.origin.x, 1000 - 14 - 430);
    EXPECT_EQ(placed.tailEdge, TourTailEdge::top);
    EXPECT_EQ(placed.tailPoint.x, 1000 - 14 - 28);
}

TEST(TourOverlayLayoutTest, CardAvoidsTheSecondTargetAndCentresWithoutTargets)
{
    // A tall card on the left and a pill just under it: below would cover the pill, so the card goes
    // to the right of its own control.
    const Box card{40, 80, 300, 500};
    const Box pill{40, 600, 300, 40};
    const auto placed = placeTourCard({card, pill}, kOverlay, kCard);
    EXPECT_EQ(placed.tailEdge, TourTailEdge::leading);
    EXPECT_EQ(placed.origin.x, 340 + 18);

    const auto centred = placeTourCard({}, kOverlay, kCard);
    EXPECT_EQ(centred.origin, (Vec2{285, 185}));
    EXPECT_EQ(centred.tailEdge, TourTailEdge::none);
    EXPECT_EQ(centred.tailPoint, (Vec2{0, 0}));
}

TEST(TourOverlayLayoutTest, CardThatMustCoverItsControlHasNoTailAndSmallOverlaysPinIt)
{
    // The control fills the overlay: every place covers it.
    const auto covering = placeTourCard({{0, 0, 1000, 700}}, kOverlay, kCard);
    EXPECT_EQ(covering.tailEdge, TourTailEdge::none);
    const auto small = placeTourCard({{10, 10, 20, 20}}, {0, 0, 300, 200}, kCard);
    EXPECT_EQ(small.origin, (Vec2{14, 14}));
}

TEST(SpotlightSlotsTest, SlotsFromNoneOneTwoAndThreeRectangles)
{
    const Box a{10, 10, 100, 40};
    const Box b{200, 10, 50, 50};
    struct Case {
        std::vector<Box> rects;
        std::vector<double> radii;
        SpotlightSlots slots;
    };
    const Case cases[] = {
        {{}, {}, {{500, 350, 0, 0}, {500, 350, 0, 0}, 12, 12}},
        {{a}, {20}, {a, a, 20, 20}},
        {{a, b}, {20, 25}, {a, b, 20, 25}},
        {{a, b, {0, 0, 5, 5}}, {20, 25, 3}, {a, b, 20, 25}},
    };
    for (const Case& c : cases) EXPECT_EQ(makeSpotlightSlots(c.rects, c.radii, kOverlay), c.slots);
}

TEST(SpotlightSlotsTest, CornerRadiusIsClampedAndDegenerateHolesDrawNothing)
{
    EXPECT_EQ(spotlightCornerRadius({0, 0, 100, 40}, 500), 20);
    EXPECT_EQ(spotlightCornerRadius({0, 0, 100, 40}, -3), 0);
    EXPECT_EQ(spotlightCornerRadius({0, 0, 100, 40}, 12), 12);
    EXPECT_EQ(spotlightCornerRadius({0, 0, 1, 40}, 12), std::nullopt);
    EXPECT_EQ(spotlightCornerRadius({0, 0, 40, 0.5}, 12), std::nullopt);
    // Sizes that a spring carries past zero stay at zero.
    const SpotlightSlots from{{0, 0, 10, 10}, {0, 0, 10, 10}, 5, 5};
    const SpotlightSlots to{{0, 0, 0, 0}, {0, 0, 0, 0}, 12, 12};
    EXPECT_EQ(from.lerp(to, 1.2).a.width, 0);
    EXPECT_EQ(from.lerp(to, 0.5).ra, 8.5);
}

} // namespace
} // namespace vorn
