#include "duzi/panel/DuziPointerLight.h"
#include "duzi/panel/DuziPointerLightTarget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

using namespace vorn;

namespace {

using Setter = bool (DuziPointerLight::*)(std::optional<DuziPoint>);

struct Sequence {
    const char* name;
    Setter setter;
    std::vector<std::optional<DuziPoint>> steps;
    int publishes;
};

TEST(DuziPointerLight, PublishesOnlyMovesBeyondTheThresholdFromTheStoredPoint)
{
    const auto none = std::optional<DuziPoint>{};
    const Sequence cases[] = {
        {"rim: a small move is dropped, then a full step from the stored point", &DuziPointerLight::updateRim,
         {DuziPoint{100, 100}, DuziPoint{100.5, 100.7}, DuziPoint{101, 100}}, 2},
        {"rim: drops accumulate nothing", &DuziPointerLight::updateRim,
         {DuziPoint{0, 0}, DuziPoint{0.5, 0}, DuziPoint{0.7, 0.7}, DuziPoint{0.74, -0.74}}, 1},
        {"point: the second move is dropped, the third is 1.6 away in x", &DuziPointerLight::update,
         {DuziPoint{10, 10}, DuziPoint{11, 11.4}, DuziPoint{11.6, 10}}, 2},
        {"point: exactly the threshold counts", &DuziPointerLight::update, {DuziPoint{0, 0}, DuziPoint{0, 1.5}}, 2},
        {"none over none publishes nothing", &DuziPointerLight::updateRim, {none, none}, 0},
        {"none over a point publishes once", &DuziPointerLight::update, {DuziPoint{3, 3}, none, none}, 2},
        {"a non-finite point is no position", &DuziPointerLight::updateRim,
         {DuziPoint{std::nan(""), 0}, DuziPoint{0, std::numeric_limits<double>::infinity()}}, 0},
    };
    for (const Sequence& c : cases) {
        DuziPointerLight light;
        int published = 0;
        const Subscription token = light.watch([&](const DuziPointerLight::Points&) { ++published; });
        int accepted = 0;
        for (const auto& step : c.steps) accepted += (light.*c.setter)(step) ? 1 : 0;
        EXPECT_EQ(published, c.publishes) << c.name;
        EXPECT_EQ(accepted, c.publishes) << c.name;
    }
}

TEST(DuziPointerLight, TheTwoPointsAreIndependent)
{
    DuziPointerLight light;
    EXPECT_FALSE(light.point());
    EXPECT_FALSE(light.rim());
    light.updateRim(DuziPoint{100, 100});
    light.updateRim(DuziPoint{100.5, 100.7}); // dropped: the stored rim stays where it was
    light.update(DuziPoint{100.2, 100});      // the point's threshold is its own
    ASSERT_TRUE(light.rim());
    EXPECT_EQ(*light.rim(), (DuziPoint{100, 100}));
    ASSERT_TRUE(light.point());
    EXPECT_EQ(*light.point(), (DuziPoint{100.2, 100}));
}

} // namespace

// Where the light stands: the hub's centre, a seat's or fan item's centre, the pointer elsewhere on the
// ring or on the fan's sector, nowhere off them or while the light is off; a large glow pulls the point
// in so it stays inside the panel.
TEST(DuziPointerLightTarget, TheLightStandsOnTheRingAndItsFanOnly)
{
    const DuziGeometry g(1, 1, 1);
    const std::vector<int> counts{8};
    DuziAppearance on;
    on.pointerLight = 0.6;
    const DuziGeometry::OpenFan fan{90, 3};
    const DuziPointerLightTarget target{g, on, counts, fan, DuziFanOrigin{0, 8, 2}};
    const DuziPoint seat = DuziGeometry::point(g.seatPolar(0, 3, 8, false));
    const DuziPoint item = *target.seatCentre(DuziSlotIndex::expansion(1));
    const DuziPoint onRing = DuziGeometry::point({200, g.radius() * 0.5});
    const DuziPoint onFan = DuziGeometry::point({90, (g.fanReachStart(DuziFanOrigin{0, 8, 2}) + g.expansionOuterRadius()) / 2});
    const struct {
        const char* name;
        DuziPoint q;
        std::optional<DuziSlotIndex> hit;
        bool onHub;
        std::optional<DuziPoint> expected;
    } cases[] = {
        {"hub", {3, 2}, std::nullopt, true, DuziPoint{0, 0}},
        {"seat", {seat.x + 4, seat.y - 3}, DuziSlotIndex{0, 3}, false, seat},
        {"fan item", onFan, DuziSlotIndex::expansion(1), false, item},
        {"ring between seats", onRing, std::nullopt, false, onRing},
        {"seat off the ring", onRing, DuziSlotIndex{2, 0}, false, onRing},
        {"beside the fan", DuziGeometry::point({270, g.expansionOuterRadius() - 2}), std::nullopt, false, std::nullopt},
        {"far away", {0, 5000}, std::nullopt, false, std::nullopt},
        {"not a number", {std::nan(""), 0}, std::nullopt, false, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = target.at(c.q, c.hit, c.onHub);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
        if (!got) continue;
        EXPECT_NEAR(got->x, c.expected->x, 1e-9) << c.name;
        EXPECT_NEAR(got->y, c.expected->y, 1e-9) << c.name;
    }

    DuziAppearance off = on;
    off.pointerLight = 0;
    EXPECT_FALSE((DuziPointerLightTarget{g, off, counts}.at(seat, DuziSlotIndex{0, 3}, false))) << "light off";

    // A glow as large as it gets, on the fan's rim: pulled in along its own direction.
    DuziAppearance large = on;
    large.pointerSize = 2.5;
    large.glowSpread = 1;
    const DuziPointerLightTarget pulled{g, large, counts, fan, DuziFanOrigin{0, 8, 2}};
    const DuziPoint rim = DuziGeometry::point({90, g.expansionOuterRadius()});
    const auto inside = pulled.at(rim, std::nullopt, false);
    ASSERT_TRUE(inside);
    const double glow = g.pointerGlowRadius(large);
    EXPECT_LE(inside->length() + glow, g.radiusWithExpansion() + g.glowRoom + 1e-9);
    EXPECT_LT(inside->length(), rim.length());
    EXPECT_NEAR(std::atan2(inside->y, inside->x), std::atan2(rim.y, rim.x), 1e-9);
}
