/*
 * Checks the registry through which controls report their frames to the tour. Several owners may
 * report the same target; the latest report stands, and the others are kept to fall back on when
 * its owner is removed. Subscribers hear of a change only when the published frames really differ.
 * The last test covers the text names of targets, which have to convert back to the same target.
 */
#include "tour/TourRegistry.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using K = TourTarget::Kind;

// Frames made with the same x are equal, so the tests tell them apart by x alone.
TourFrame at(double x, double y = 10) { return {{x, y, 100, 40}, 24, {0, 0}}; }

struct CountingRegistry {
    TourRegistry registry;
    int changes = 0;
    // Uses registry and changes, so it has to be declared after both; it is also destroyed before
    // them, which ends the subscription while they still exist.
    Subscription counting = registry.frames().subscribe([this](const TourRegistry::Frames&) { ++changes; });
};

TEST(TourRegistryTest, LatestOwnerStandsAndTheEarlierOneTakesOverWhenItGoes)
{
    CountingRegistry r;
    const TourTarget card = TourTarget::of(K::themeCard);
    r.registry.report(card, 1, at(10));
    r.registry.report(card, 2, at(20));
    EXPECT_EQ(r.registry.frame(card), at(20));
    r.registry.report(card, 1, at(15));
    EXPECT_EQ(r.registry.frame(card), at(15)) << "a report makes its owner the latest";
    r.registry.report(card, 2, at(25));
    r.registry.remove(card, 2);
    // Owner 1 comes back with its newest frame, 15, not with the 10 it reported first.
    EXPECT_EQ(r.registry.frame(card), at(15));
    r.registry.remove(card, 1);
    EXPECT_EQ(r.registry.frame(card), std::nullopt);
    EXPECT_TRUE(r.registry.frames().value().empty());
}

TEST(TourRegistryTest, RepeatedEqualFramesAndUnknownOwnersPublishNothing)
{
    CountingRegistry r;
    const TourTarget card = TourTarget::of(K::soundCard);
    r.registry.report(card, 1, at(10));
    r.registry.report(card, 1, at(10));
    EXPECT_EQ(r.changes, 1);
    // A second owner with the very same frame changes nothing either.
    r.registry.report(card, 2, at(10));
    // The standing owner is now 2, but the visible frame is the same, and subscribers are told
    // about frames, not owners.
    EXPECT_EQ(r.changes, 1);
    // Neither an owner that never reported nor a target without any owner may cause a publication
    // or disturb the standing frame.
    r.registry.remove(card, 99);
    r.registry.remove(TourTarget::of(K::mouseCard), 1);
    EXPECT_EQ(r.changes, 1);
    EXPECT_EQ(r.registry.frame(card), at(10));
}

TEST(TourRegistryTest, ClearingForgetsEveryTargetAndOwner)
{
    TourRegistry registry;
    registry.report(TourTarget::of(K::search), 1, at(1));
    registry.report(TourTarget::sidebar(DuziSettingsPage::rings), 2, at(2));
    registry.clear();
    EXPECT_TRUE(registry.frames().value().empty());
    // Nothing of the old owners comes back as a fall-back after the tour starts again.
    registry.report(TourTarget::of(K::search), 3, at(3));
    registry.remove(TourTarget::of(K::search), 3);
    EXPECT_EQ(registry.frame(TourTarget::of(K::search)), std::nullopt);
}

TEST(TourRegistryTest, SidebarPillsOfDifferentPagesAreDifferentTargets)
{
    TourRegistry registry;
    // Both targets are of the sidebar kind, so the page has to be part of what identifies a
    // target; otherwise the second report would replace the first.
    registry.report(TourTarget::sidebar(DuziSettingsPage::rings), 1, at(1));
    registry.report(TourTarget::sidebar(DuziSettingsPage::about), 2, at(2));
    EXPECT_EQ(registry.frame(TourTarget::sidebar(DuziSettingsPage::rings)), at(1));
    EXPECT_EQ(registry.frame(TourTarget::sidebar(DuziSettingsPage::about)), at(2));
    EXPECT_EQ(registry.frames().value().size(), 2u);
}

TEST(TourTargetTest, NamesRoundTripAndUnknownNamesAreRefused)
{
    // Walks the kinds by number, which relies on them being contiguous from 0 with reportCard
    // last. A kind added after it needs this bound moved to be covered.
    for (int k = 0; k <= static_cast<int>(K::reportCard); ++k) {
        const TourTarget target = TourTarget::of(static_cast<K>(k));
        // A sidebar target also needs a page, so those are checked through the page names below.
        if (target.isSidebar()) continue;
        EXPECT_EQ(TourTarget::named(target.name()), target) << target.name();
    }
    for (const auto& entry : kDuziSettingsPageNames)
        EXPECT_EQ(TourTarget::named(TourTarget::sidebar(entry.value).name()), TourTarget::sidebar(entry.value));
    // Names must match exactly: a different capital, a trailing space or a sidebar prefix without
    // a known page is refused rather than mapped to something close.
    for (const char* bad : {"", "sidebar.", "sidebar.nowhere", "ThemeCard", "themeCard "})
        EXPECT_EQ(TourTarget::named(bad), std::nullopt) << bad;
    EXPECT_EQ(TourTarget::sidebar(DuziSettingsPage::motion).name(), "sidebar.motion");
}

} // namespace
} // namespace vorn
