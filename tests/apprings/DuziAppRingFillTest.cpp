/*
 * Compares an app's rings with the main rings and fills the gaps with ready-made buttons. The
 * fixture builds four main rings and a set whose profile copies the first two under the same ids,
 * because the id ties a copy to its main ring. The state of one app and ring decides whether it
 * can be filled, the lists are made for choosing, and the fill and reset calls change the set in
 * place. Buttons already there must survive a fill.
 */
#include "apprings/DuziAppRingFill.h"

#include "AppRingTestSupport.h"
#include "model/DuziBrand.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using testing::linkTo;
using testing::simpleRing;
using Kind = DuziFillState::Kind;

// The target is made from the title, so two links with the same title are the same button to the
// duplicate check, and different titles give different buttons.
DuziAction link(std::string title)
{
    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::link;
    slot.title = std::move(title);
    slot.target = "https://example.org/" + slot.title;
    return slot;
}

// First ring (with a group slot to the fan ring), Two, Three and Fan.
struct Rings {
    DuziConfiguration main;
    Rings()
    {
        DuziGroup first = simpleRing("First", 8), two = simpleRing("Two", 8), three = simpleRing("Three", 8),
                  fan = simpleRing("Fan", 4);
        fan.hasShortcut = two.hasShortcut = three.hasShortcut = false;
        first.layers[0].slots[0] = DuziAction::empty();
        first.layers[0].slots[0].kind = DuziActionKind::group;
        // This reference is what makes Fan a fan ring, one reached from a slot and therefore left
        // out of the fill lists. It has to be set before the rings are copied into the
        // configuration below.
        first.layers[0].slots[0].groupID = fan.id;
        // Two layers without a single slot, which is the case where the size of the ring cannot be
        // read from its layers.
        three.layers = {DuziLayer::empty(0), DuziLayer::empty(0)};
        // The accessors below go by these positions, so a ring added in front would shift them.
        main.groups = {first, two, three, fan};
    }
    const Uuid& two() const { return main.groups[1].id; }
    const Uuid& three() const { return main.groups[2].id; }
    const Uuid& fan() const { return main.groups[3].id; }

    // An app ring copying the first two main rings.
    DuziAppProfileSet appSet(const std::string& bundleID = "org.gnome.TextEditor") const
    {
        DuziAppProfile profile;
        profile.id = Uuid::random();
        profile.name = "Editor";
        profile.isAutomatic = true;
        // The copies keep their ids. Three and Fan have no copy here, which is why Three is
        // reported as missing.
        profile.configuration.groups = {main.groups[0], main.groups[1]};
        DuziAppProfileSet set;
        set.profiles = {profile};
        set.assignments = {linkTo(profile, bundleID, "Editor")};
        return set;
    }
};

TEST(DuziAppRingFill, StateOfEachAppForAMainRing)
{
    const Rings rings;
    const std::string mostRings = "It already has the most rings " + DuziBrand::name + " allows";
    const std::string fromImport = "Its rings came from an import, so " + DuziBrand::name + " cannot tell which copy is which";
    struct Case {
        const char* what;
        std::function<void(DuziAppProfileSet&)> arrange;
        Uuid ring;
        DuziFillState expected;
    };
    // The reference return type is needed. Without it the lambda would return a copy, and the
    // edits made through it would be lost without an error.
    const auto copyTwo = [](DuziAppProfileSet& s) -> DuziGroup& { return s.profiles[0].configuration.groups[1]; };
    // New ids cut the tie to the main rings, as after an import. One button goes into the second
    // ring, so that position is partly filled and the state cannot be plain empty.
    const auto imported = [](DuziAppProfileSet& s) {
        for (auto& ring : s.profiles[0].configuration.groups) ring.id = Uuid::random();
        s.profiles[0].configuration.groups[1].layers[0].slots[0] = link("a");
    };
    const Case cases[] = {
        {"missing copy", {}, rings.three(), {Kind::missing, {}}},
        {"empty copy", {}, rings.two(), {Kind::empty, {}}},
        {"partial copy", [&](DuziAppProfileSet& s) { copyTwo(s).layers[0].slots[2] = link("a"); }, rings.two(), {Kind::partial, {}}},
        {"complete copy",
         [&](DuziAppProfileSet& s) {
             // Slot ids serve as titles, which gives every seat a different button.
             for (auto& slot : copyTwo(s).layers[0].slots) slot = link(slot.id.toString());
         },
         rings.two(), {Kind::complete, {}}},
        {"no profile", [](DuziAppProfileSet& s) { s.profiles.clear(); }, rings.two(), DuziFillState::cannot("It has no ring yet")},
        {"switched off", [](DuziAppProfileSet& s) { s.disabledApps = {"org.gnome.TextEditor"}; }, rings.two(),
         DuziFillState::cannot("Its ring is switched off in Apps")},
        {"ring without rings", [](DuziAppProfileSet& s) { s.profiles[0].configuration.groups.clear(); }, rings.two(),
         DuziFillState::cannot("It has no ring yet")},
        {"1024 rings",
         [](DuziAppProfileSet& s) {
             // The profile starts with two rings and gets 1022 more. A copy of Three would be the
             // 1025th, so the missing ring cannot be added.
             auto& groups = s.profiles[0].configuration.groups;
             while (groups.size() < 1024) groups.push_back(simpleRing("Extra"));
         },
         rings.three(), DuziFillState::cannot(mostRings)},
        {"import, empty seats", imported, rings.two(), DuziFillState::cannot(fromImport)},
        {"import, beyond its rings", imported, rings.three(), DuziFillState::cannot(fromImport)},
        {"import, full position",
         [&](DuziAppProfileSet& s) {
             // Overwrites every seat of the second ring, including the one filled by the helper.
             // With no seat left to fill, the unknown origin no longer matters and the state is
             // complete.
             imported(s);
             for (auto& slot : copyTwo(s).layers[0].slots) slot = link(slot.id.toString());
         },
         rings.two(), {Kind::complete, {}}},
    };
    for (const auto& c : cases) {
        DuziAppProfileSet set = rings.appSet();
        // Read before the set is arranged, because one case removes all profiles.
        const Uuid profileID = set.profiles[0].id;
        // Calling an empty std::function throws, and the first two cases have none.
        if (c.arrange) c.arrange(set);
        EXPECT_EQ(fillState(set, c.ring, "org.gnome.TextEditor", profileID, rings.main), c.expected) << c.what;
    }
}

TEST(DuziAppRingFill, ListsLeaveOutTheFirstRingAndFanRings)
{
    const Rings rings;
    DuziAppProfileSet set = rings.appSet();
    // First is left out as the first ring and Fan because a slot opens it. The first flag in the
    // entries is true for Three alone, the ring without a copy.
    const auto list = ringsToFill(set, set.profiles[0].id, rings.main);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], (DuziToFill{rings.two(), "Two", {8}, false, false}));
    EXPECT_EQ(list[1], (DuziToFill{rings.three(), "Three", {8}, true, false})) << "zero-sized layers count as [8]";
    EXPECT_TRUE(fillRows(set, rings.main.groups[0].id, rings.main).empty());
    EXPECT_TRUE(fillRows(set, rings.fan(), rings.main).empty());

    // One row per app, sorted by name whatever the case.
    set.assignments.push_back(linkTo(set.profiles[0], "org.gnome.TextEditor", "Again"));
    set.assignments.push_back(linkTo(set.profiles[0], "org.b", "banana"));
    set.assignments.push_back(linkTo(set.profiles[0], "org.a", "Apple"));
    // Four assignments give three rows: the repeated id adds none, and the name from its first
    // assignment, "Editor", is kept. Sorting by plain character codes would put "Editor" before
    // "banana".
    const auto rows = fillRows(set, rings.two(), rings.main);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "Apple");
    EXPECT_EQ(rows[1].name, "banana");
    EXPECT_EQ(rows[2].name, "Editor");
}

TEST(DuziAppRingFill, FillingAddsCopiesAndFillsEmptySeatsWithoutReplacingButtons)
{
    const Rings rings;
    DuziAppProfileSet set = rings.appSet();
    DuziGroup& two = set.profiles[0].configuration.groups[1];
    // Seats 0 and 5 of 8 are taken, so the free seats lie between and after them and the fill has
    // to work around both.
    two.layers[0].slots[0] = link("kept");
    two.layers[0].slots[5] = link("kept too");
    const Uuid profileID = set.profiles[0].id;

    const auto names = fillWithPresets(set, profileID, rings.main, std::nullopt);
    EXPECT_EQ(names, (std::vector<std::string>{"Two", "Three"}));
    const DuziAppProfile& profile = set.profiles[0];
    EXPECT_TRUE(profile.isCustomised);
    const auto& copy = profile.configuration.groups[1];
    EXPECT_EQ(copy.layers[0].slots[0].title, "kept");
    EXPECT_EQ(copy.layers[0].slots[5].title, "kept too");
    // More than the two buttons that were there. The exact number is left open, so a change to the
    // presets does not break the test.
    EXPECT_GT(copy.configuredCount(), 2u);
    ASSERT_EQ(profile.configuration.groups.size(), 3u);
    const DuziGroup& added = profile.configuration.groups[2];
    // The new copy carries the main ring's id, which lets later calls recognise it as the copy of
    // Three.
    EXPECT_EQ(added.id, rings.three());
    EXPECT_FALSE(added.hasShortcut);
    EXPECT_GT(added.configuredCount(), 0u);
}

TEST(DuziAppRingFill, EmptySeatsNeverGetADuplicate)
{
    DuziGroup ring = simpleRing("Ring", 4);
    ring.layers[0].slots[0] = link("a");
    DuziLayer planned = DuziLayer::empty(4);
    // The plan is applied seat by seat. Seat 0 is taken, so "x" is dropped and not moved to a free
    // seat. Seat 1 would repeat "a", seat 2 gets "b", and seat 3 would repeat it.
    planned.slots = {link("x"), link("a"), link("b"), link("b")};
    EXPECT_TRUE(fillEmptySeats(ring, {planned}));
    EXPECT_EQ(ring.layers[0].slots[0].title, "a");
    EXPECT_FALSE(ring.layers[0].slots[1].isConfigured()) << "\"a\" is already on the ring";
    EXPECT_EQ(ring.layers[0].slots[2].title, "b");
    EXPECT_FALSE(ring.layers[0].slots[3].isConfigured()) << "\"b\" was just placed";
    // Seats 1 and 3 are still free, but their planned buttons are already on the ring, so nothing
    // changes and the result is false.
    EXPECT_FALSE(fillEmptySeats(ring, {planned}));
}

TEST(DuziAppRingFill, FillAllTakesOnlyChosenFillableRows)
{
    const Rings rings;
    DuziAppProfileSet set = rings.appSet("org.gnome.TextEditor");
    // Each call makes a new profile id, while the ring ids come from the same main rings, so one
    // main ring has a copy in all three apps.
    DuziAppProfileSet other = rings.appSet("org.other");
    DuziAppProfileSet third = rings.appSet("org.third");
    set.profiles.push_back(other.profiles[0]);
    set.assignments.push_back(other.assignments[0]);
    set.profiles.push_back(third.profiles[0]);
    set.assignments.push_back(third.assignments[0]);
    set.disabledApps = {"org.third"};

    // The second and third profiles are chosen. Being chosen is not enough, since the state is
    // checked too and the switched-off app is passed over.
    const auto filled = fillAll(set, rings.two(), DuziRingIDs{set.profiles[1].id, set.profiles[2].id}, rings.main);
    EXPECT_EQ(filled, (std::vector<Uuid>{set.profiles[1].id})) << "the third is switched off, the first not chosen";
    EXPECT_FALSE(set.profiles[0].isCustomised);
    EXPECT_EQ(fillState(set, rings.two(), "org.other", set.profiles[1].id, rings.main).kind, Kind::complete);
}

TEST(DuziAppRingFill, ResetGivesAnAutomaticVersionTwoRing)
{
    const Rings rings;
    DuziAppProfileSet set = rings.appSet();
    // A reference into the set, so the checks below see what the reset did to the stored profile.
    DuziAppProfile& profile = set.profiles[0];
    // These values are the opposite of what the reset must leave, so a reset that did nothing
    // would fail.
    profile.isAutomatic = false;
    profile.isCustomised = true;
    profile.smart = DuziSmartLedger{};
    profile.configuration.groups[0].name = "Mine";
    resetToAutomatic(set, profile.id, rings.main);
    EXPECT_TRUE(profile.isAutomatic);
    EXPECT_FALSE(profile.isCustomised);
    EXPECT_FALSE(profile.smart);
    ASSERT_TRUE(profile.generated);
    EXPECT_EQ(profile.generated->version, 2);
    // Compared with a filled optional: the value must be recorded as false, and an absent one
    // would not do.
    EXPECT_EQ(profile.generated->usedMenus, std::optional<bool>(false));
    // The reset renews the buttons but leaves the ring's name alone.
    EXPECT_EQ(profile.configuration.groups[0].name, "Mine");
    EXPECT_GT(profile.configuration.groups[0].configuredCount(), 0u);
}

} // namespace
} // namespace vorn
