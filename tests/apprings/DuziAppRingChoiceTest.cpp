// Which of an app's rings opens for a triggered main ring, and with which look.

#include <gtest/gtest.h>

#include "apprings/DuziAppRingChoice.h"
#include "model/DuziLayer.h"

namespace vorn {
namespace {

// A ring counts as used once a slot is configured, so one app slot in the first layer is enough.
// With used false, all layers stay empty.
DuziGroup ringWith(const Uuid& id, bool used, std::size_t layers = 1)
{
    DuziGroup ring;
    ring.id = id;
    ring.name = "Ring";
    for (std::size_t i = 0; i < layers; ++i) ring.layers.push_back(DuziLayer::empty(8));
    if (used) {
        ring.layers[0].slots[0].kind = DuziActionKind::app;
        ring.layers[0].slots[0].target = "org.app";
        ring.layers[0].slots[0].title = "App";
    }
    return ring;
}

// The order of the rings is kept, and the tests rely on it, since they compare positions.
DuziConfiguration configOf(std::vector<DuziGroup> rings)
{
    DuziConfiguration configuration;
    configuration.groups = std::move(rings);
    return configuration;
}

DuziAppearance look(DuziThemeKind theme)
{
    auto appearance = DuziAppearance::standard();
    appearance.theme = theme;
    return appearance;
}

TEST(DuziAppRingChoice, TheRingToOpenInTheEightCases)
{
    // The m ids belong to main rings and are reused in app configurations to make copies. The a
    // ids appear only in app configurations, which stands for rings whose identities were
    // replaced.
    const Uuid m0 = Uuid::random(), m1 = Uuid::random(), m2 = Uuid::random(), other = Uuid::random();
    const Uuid a0 = Uuid::random(), a1 = Uuid::random();
    // The third ring is left empty on purpose: an empty wanted ring is what allows the fallback to
    // the app's first ring.
    const auto main = configOf({ringWith(m0, true), ringWith(m1, true), ringWith(m2, false)});

    struct Case {
        const char* name;
        DuziGroup wanted;
        DuziConfiguration app;
        std::size_t index;
    };
    // Matching goes by id as soon as the two configurations share one, and by position otherwise.
    // An empty match then gives way to ring 0 only if the wanted ring is empty too and ring 0 has
    // slots. Example: the empty m2 matches index 1, the app's m2 is empty as well, ring 0 is used,
    // so 0 opens.
    const std::vector<Case> cases = {
        {"copies keep identities: the second main ring opens the app's copy wherever it stands",
         main.groups[1], configOf({ringWith(m0, true), ringWith(m2, true), ringWith(m1, true)}), 2},
        {"identities replaced: matched by position", main.groups[2],
         configOf({ringWith(a0, true), ringWith(a1, true), ringWith(Uuid::random(), true)}), 2},
        {"identities replaced: past the app's last ring, the last ring", main.groups[2],
         configOf({ringWith(a0, true), ringWith(a1, true)}), 1},
        {"a wanted ring in neither configuration with shared identities: the first ring", ringWith(other, true),
         configOf({ringWith(m0, true), ringWith(m1, true)}), 0},
        {"empty match and empty wanted ring, but the app's first ring has slots: the first ring", main.groups[2],
         configOf({ringWith(m0, true), ringWith(m2, false)}), 0},
        {"empty match but the wanted ring has slots: the empty copy", main.groups[1],
         configOf({ringWith(m0, true), ringWith(m1, false)}), 1},
        {"match 0 always opens ring 0", main.groups[0], configOf({ringWith(m0, false), ringWith(m1, true)}), 0},
        {"nothing used anywhere: the match", main.groups[2], configOf({ringWith(m0, false), ringWith(m2, false)}), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The app's configuration comes before the main one. Both have the same type, so swapping
        // them would still compile.
        EXPECT_EQ(duziIndexToOpen(c.wanted, c.app, main), c.index);
        const auto [ring, configuration] = effectiveDuzi(c.wanted, c.app, main);
        EXPECT_EQ(ring.id, c.app.groups[c.index].id);
        // The ring returned must be the one inside the returned configuration, with the same look
        // and layers, or the two would disagree once a look is put on.
        EXPECT_EQ(ring, configuration.groups[c.index]);
    }
    EXPECT_EQ(matchedDuziIndex(main.groups[0], configOf({}), main), std::nullopt);
    // For an app without rings the index is still 0, though there is no match. A caller must check
    // for an empty list before using it.
    EXPECT_EQ(duziIndexToOpen(main.groups[0], configOf({}), main), 0u);
}

TEST(DuziAppRingChoice, TheOpenedRingWearsTheWantedLookWhenThatStaysValid)
{
    const Uuid m0 = Uuid::random(), m1 = Uuid::random();
    auto main = configOf({ringWith(m0, true), ringWith(m1, true, 1)});
    main.groups[1].appearanceOverride = look(DuziThemeKind::solaris);
    // The app's copy has three layers and no look of its own, so both the borrowed look and the
    // cut it causes can be seen.
    const auto app = configOf({ringWith(m0, true), ringWith(m1, true, 3)});

    // A Solaris look keeps only the first layer of the app's three.
    auto [ring, dressed] = effectiveDuzi(main.groups[1], app, main);
    EXPECT_EQ(ring.appearanceOverride, look(DuziThemeKind::solaris));
    EXPECT_EQ(ring.layers.size(), 1u);
    // Every other ring got an explicit look.
    EXPECT_EQ(dressed.groups[0].appearanceOverride, dressed.appearance);

    // Both looks absent and the index is the match: the app configuration comes back untouched.
    const auto plainMain = configOf({ringWith(m0, true), ringWith(m1, true)});
    const auto [same, untouched] = effectiveDuzi(plainMain.groups[1], app, plainMain);
    EXPECT_EQ(untouched, app);
    EXPECT_EQ(same, app.groups[1]);

    // A look that would make the configuration invalid is not put on: the app's ring opens as stored.
    auto broken = app;
    broken.groups[0].layers.push_back(DuziLayer::empty(1)); // a layer of one slot fails the check
    // The bad layer is in ring 0 while the look would go on ring 1, so the check covers the whole
    // configuration and not just the ring that opens.
    const auto [stored, unchanged] = effectiveDuzi(main.groups[1], broken, main);
    EXPECT_EQ(unchanged, broken);
    EXPECT_FALSE(stored.appearanceOverride);
}

TEST(DuziAppRingChoice, InheritingLooksFillsAbsentOnesAndCutsLayersToTheDesign)
{
    // Both rings start with three layers. The first has no look, takes Solaris from the
    // configuration and is cut to one layer. The second has its own Chrome look, which is neither
    // replaced nor a reason to cut, so it keeps all three.
    auto configuration = configOf({ringWith(Uuid::random(), true, 3), ringWith(Uuid::random(), true, 3)});
    configuration.appearance = look(DuziThemeKind::solaris);
    configuration.groups[1].appearanceOverride = look(DuziThemeKind::chrome);
    inheritAppearanceOverrides(configuration);
    EXPECT_EQ(configuration.groups[0].appearanceOverride, look(DuziThemeKind::solaris));
    EXPECT_EQ(configuration.groups[0].layers.size(), 1u);
    EXPECT_EQ(configuration.groups[1].appearanceOverride, look(DuziThemeKind::chrome));
    EXPECT_EQ(configuration.groups[1].layers.size(), 3u);
}

} // namespace
} // namespace vorn
