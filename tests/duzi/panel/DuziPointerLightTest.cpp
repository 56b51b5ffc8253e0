#include "duzi/panel/DuziPointerLight.h"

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
