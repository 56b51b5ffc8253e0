// The refresh of an app ring's menu commands: the plan, its confirmation text and its application.
#include "apprings/presets/DuziSmartRefreshPlan.h"
#include "model/DuziBrand.h"

#include "RefreshFixtures.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::testing;
using Plan = DuziSmartRefreshPlan;

std::vector<std::string> addTitles(const Plan& plan)
{
    std::vector<std::string> titles;
    for (const auto& add : plan.adds) titles.push_back(add.suggestion.title);
    return titles;
}

// Four commands worth suggesting, best first, none with the seats' shortcuts.
std::vector<DuziMenuItemSnapshot> fourCommands()
{
    return {itemOf(descriptorOf({"File", "New Tab"}, 17)), itemOf(descriptorOf({"File", "Save"}, 1)),
            itemOf(descriptorOf({"Edit", "Find"}, 3)), itemOf(descriptorOf({"View", "Reload"}, 15))};
}

TEST(SmartRefreshPlan, AProfileWithoutRingsGivesAnEmptyPlanAndApplyChangesNothing)
{
    DuziAppProfile profile;
    profile.name = "Editor";
    const auto plan = Plan::make(profile, snapshotOf(fourCommands()));
    EXPECT_TRUE(plan.adds.empty() && plan.updates.empty() && plan.removals.empty());
    EXPECT_EQ(plan.freeSeats, 0);
    EXPECT_EQ(plan.keptManual, 0);
    const DuziAppProfile before = profile;
    plan.apply(profile, 100);
    EXPECT_EQ(profile, before);
}

TEST(SmartRefreshPlan, EmptySlotsFirstThenUntouchedStandardSeats)
{
    auto profile = profileOf({{DuziAction::empty(), shortcutSlot("Undo", 6), shortcutSlot("Redo", 6, ctrl | shiftFlag),
                               DuziAction::empty(), shortcutSlot("Copy", 8)}});
    profile.generated = DuziGeneratedButtons{};
    profile.generated->fallbacks = std::vector<DuziFallbackSeat>{
        {0, 1, "Undo", {6, ctrl}}, {0, 2, "Redo", {6, ctrl | shiftFlag}}, {0, 4, "Copy", {8, ctrl}}};
    const auto plan = Plan::make(profile, snapshotOf(fourCommands()));
    ASSERT_EQ(plan.adds.size(), 4u);
    EXPECT_EQ(addTitles(plan), (std::vector<std::string>{"New Tab", "Save", "Find", "Reload"}));
    const std::vector<std::pair<std::int64_t, bool>> places{{0, false}, {3, false}, {1, true}, {2, true}};
    for (std::size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(plan.adds[i].slot, places[i].first) << i;
        EXPECT_EQ(plan.adds[i].replaces.has_value(), places[i].second) << i;
        EXPECT_EQ(plan.adds[i].slotID, slotOf(profile, 0, static_cast<std::size_t>(places[i].first)).id) << i;
    }
    EXPECT_EQ(plan.keptManual, 1); // the Copy seat stays
    EXPECT_EQ(plan.freeSeats, 2);

    plan.apply(profile, 100);
    EXPECT_EQ(slotOf(profile, 0, 0).title, "New Tab");
    EXPECT_EQ(slotOf(profile, 0, 1).title, "Find");
    EXPECT_EQ(slotOf(profile, 0, 1).smartState(), 0u);
    EXPECT_EQ(slotOf(profile, 0, 4).title, "Copy");
    EXPECT_EQ(*profile.generated->fallbacks, (std::vector<DuziFallbackSeat>{{0, 4, "Copy", {8, ctrl}}}));
    ASSERT_TRUE(profile.smart);
    EXPECT_EQ(profile.smart->issued.size(), 4u);
    EXPECT_EQ(profile.smart->refreshedAt, 100);

    // A seat whose title the person changed is their own button, not a seat.
    auto changed = profileOf({{shortcutSlot("My Undo", 6)}});
    changed.generated = DuziGeneratedButtons{};
    changed.generated->fallbacks = std::vector<DuziFallbackSeat>{{0, 0, "Undo", {6, ctrl}}};
    const auto own = Plan::make(changed, snapshotOf(fourCommands()));
    EXPECT_TRUE(own.adds.empty());
    EXPECT_EQ(own.keptManual, 1);
}

TEST(SmartRefreshPlan, GeneratedCommandsAreUpdatedRemovedOrKept)
{
    const auto save = descriptorOf({"File", "Save"}, 1);
    const auto gone = descriptorOf({"File", "Gone"}, 2);
    auto customised = generatedSlot("Mine", descriptorOf({"File", "Old"}, 4));
    customised.title = "My Old"; // the person changed the title
    auto profile = profileOf({{generatedSlot("Save", save), generatedSlot("Gone", gone), customised,
                               manualSlot("Chosen", descriptorOf({"File", "Vanished"}, 5)), generatedSlot("Save too", save)}});
    auto newer = save;
    newer.appVersion = "2";

    const auto updated = Plan::make(profile, snapshotOf({itemOf(newer)}, true, std::string("2")));
    ASSERT_EQ(updated.updates.size(), 2u); // both slots with Save
    EXPECT_EQ(updated.updates[0].reason, "Its details changed in the app");
    EXPECT_EQ(updated.updates[0].descriptor, newer);
    EXPECT_EQ(updated.updates[1].title, "Save too");
    ASSERT_EQ(updated.removals.size(), 1u);
    EXPECT_EQ(updated.removals[0].title, "Gone");
    EXPECT_EQ(updated.removals[0].reason, "The app no longer has this command");
    EXPECT_EQ(updated.keptCustomised, (std::vector<std::string>{"My Old"}));
    EXPECT_EQ(updated.keptManual, 1);
    EXPECT_TRUE(updated.discoveryComplete);

    // An incomplete read removes nothing, but still updates (the version comes from the snapshot).
    auto older = save;
    older.appVersion = "0";
    const auto partial = Plan::make(profile, snapshotOf({itemOf(older)}, false, std::string("2")));
    EXPECT_TRUE(partial.removals.empty());
    ASSERT_EQ(partial.updates.size(), 2u);
    EXPECT_EQ(partial.updates[0].descriptor.appVersion, "2");
    EXPECT_FALSE(partial.discoveryComplete);

    updated.apply(profile, 5);
    EXPECT_EQ(slotOf(profile, 0, 0).smart->descriptor, newer);
    EXPECT_EQ(slotOf(profile, 0, 0).smartState(), 0u);
    EXPECT_EQ(slotOf(profile, 0, 1).kind, DuziActionKind::empty);
    EXPECT_EQ(slotOf(profile, 0, 2), customised);
}

TEST(SmartRefreshPlan, WhatThePersonRemovedNeverComesBack)
{
    const auto save = descriptorOf({"File", "Save"}, 1);
    const auto find = descriptorOf({"Edit", "Find"}, 3);
    auto profile = profileOf({{generatedSlot("Save", save), DuziAction::empty()}});
    profile.smart = DuziSmartLedger{{save.availabilityKey(), find.availabilityKey()}, {}, std::string("1"), 1.0};
    const auto snapshot = snapshotOf({itemOf(save), itemOf(find), itemOf(descriptorOf({"View", "Reload"}, 15))});
    const auto plan = Plan::make(profile, snapshot);
    EXPECT_EQ(plan.removedByPerson, (std::vector<std::string>{find.availabilityKey()}));
    EXPECT_EQ(plan.stayingRemoved, (std::vector<std::string>{"Find"}));
    EXPECT_EQ(addTitles(plan), (std::vector<std::string>{"Reload"}));
    plan.apply(profile, 9);
    EXPECT_EQ(profile.smart->removed, (std::vector<std::string>{find.availabilityKey()}));
    EXPECT_EQ(profile.smart->issued, (std::vector<std::string>{save.availabilityKey(), snapshot.items[2].descriptor.availabilityKey()}));
    // Later refreshes keep it out, from the removed list now.
    slotOf(profile, 0, 1) = DuziAction::empty();
    const auto later = Plan::make(profile, snapshot);
    EXPECT_TRUE(later.adds.empty());
    EXPECT_EQ(later.stayingRemoved, (std::vector<std::string>{"Find", "Reload"}));
}

TEST(SmartRefreshPlan, PlainShortcutsBecomeTheAppsMenuCommandInAutomaticRings)
{
    const auto snapshot = snapshotOf({itemOf(descriptorOf({"Edit", "Undo"}, 6)), itemOf(descriptorOf({"File", "Save"}, 1)),
                                      itemOf(descriptorOf({"File", "Print"}, 35, std::nullopt))});
    auto profile = profileOf({{shortcutSlot("Save", 1), shortcutSlot("Undo", 6), shortcutSlot("Print", 35),
                               shortcutSlot("Print Alt", 35, ctrl | shiftFlag)}});
    const auto plan = Plan::make(profile, snapshot);
    ASSERT_EQ(plan.updates.size(), 2u);
    EXPECT_EQ(plan.updates[0].reason, "Runs the menu command File \u203a Save instead of sending its shortcut");
    EXPECT_EQ(plan.updates[1].title, "Print"); // no modifiers in the menu: the primary modifier alone
    EXPECT_EQ(plan.keptManual, 2);             // Undo stays a shortcut, Print Alt has no menu twin

    const auto keptLook = slotOf(profile, 0, 0);
    plan.apply(profile, 1);
    const auto& converted = slotOf(profile, 0, 0);
    EXPECT_EQ(converted.title, keptLook.title);
    EXPECT_EQ(converted.id, keptLook.id);
    EXPECT_EQ(converted.keystroke, (DuziKeystroke{1, ctrl}));
    EXPECT_EQ(converted.smartState(), 0u);
    EXPECT_EQ(slotOf(profile, 0, 2).keystroke, (DuziKeystroke{35, ctrl}));

    for (const auto& [automatic, customised] : {std::pair{false, false}, std::pair{true, true}}) {
        const auto own = Plan::make(profileOf({{shortcutSlot("Save", 1)}}, automatic, customised), snapshot);
        EXPECT_TRUE(own.updates.empty());
        EXPECT_EQ(own.keptManual, 1);
    }
}

TEST(SmartRefreshPlan, ApplyLeavesSlotsAloneThatChangedSinceThePlan)
{
    const auto save = descriptorOf({"File", "Save"}, 1);
    auto newer = save;
    newer.appVersion = "2";
    auto profile = profileOf({{generatedSlot("Save", save), generatedSlot("Gone", descriptorOf({"File", "Gone"}, 2)),
                               DuziAction::empty(), DuziAction::empty()}});
    const auto plan = Plan::make(profile, snapshotOf({itemOf(newer), itemOf(descriptorOf({"View", "Reload"}, 15))}, true, "2"));
    ASSERT_EQ(plan.updates.size(), 1u);
    ASSERT_EQ(plan.removals.size(), 1u);
    ASSERT_EQ(plan.adds.size(), 1u);

    // The person swaps the first two buttons, retitles nothing, and fills the empty slot meanwhile.
    auto& slots = profile.configuration.groups[0].layers[0].slots;
    std::swap(slots[0], slots[1]);
    slots[2] = shortcutSlot("Mine", 40);
    const auto before = slots;
    plan.apply(profile, 3);
    EXPECT_EQ(profile.configuration.groups[0].layers[0].slots, before);

    // A layer that is gone is skipped too.
    auto shrunk = profileOf({{DuziAction::empty(), DuziAction::empty()}});
    Plan far;
    far.adds.push_back({2, 0, shrunk.configuration.groups[0].layers[0].slots[0].id, {}, std::nullopt});
    const auto kept = shrunk.configuration;
    far.apply(shrunk, 1);
    EXPECT_EQ(shrunk.configuration, kept);
    EXPECT_TRUE(shrunk.smart); // a ledger, even for a plan that changes nothing
}

TEST(SmartRefreshPlan, ApplyingTwiceChangesOnlyTheTimeAndAFreshPlanProposesNothing)
{
    auto profile = profileOf({{generatedSlot("Save", descriptorOf({"File", "Save"}, 1, ctrl, "0")),
                               generatedSlot("Gone", descriptorOf({"File", "Gone"}, 2)), DuziAction::empty()},
                              {shortcutSlot("Copy", 8), DuziAction::empty()}});
    auto commands = fourCommands();
    commands.pop_back(); // every free seat gets a command, the one the removal empties included
    const auto snapshot = snapshotOf(commands, true, "1");
    const auto plan = Plan::make(profile, snapshot);
    EXPECT_FALSE(plan.adds.empty());
    EXPECT_FALSE(plan.updates.empty());
    EXPECT_FALSE(plan.removals.empty());
    int made = 0;
    const auto identity = [&] {
        ++made;
        return Uuid::random();
    };
    plan.apply(profile, 10, identity);
    auto once = profile;
    plan.apply(profile, 20, identity);
    EXPECT_EQ(profile.smart->refreshedAt, 20);
    once.smart->refreshedAt = 20;
    EXPECT_EQ(profile, once);

    const auto again = Plan::make(profile, snapshot);
    EXPECT_TRUE(again.adds.empty());
    EXPECT_TRUE(again.updates.empty());
    EXPECT_TRUE(again.removals.empty());
    EXPECT_GT(made, 0);
}

TEST(SmartRefreshPlan, PromptTexts)
{
    const std::string brand = DuziBrand::name;
    DuziBrand::name = "Vorn";
    const auto promptOf = [](const Plan& plan, const std::optional<std::string>& note = std::nullopt) {
        return plan.prompt("Editor", note).message;
    };
    Plan quiet;
    quiet.keptManual = 3;
    EXPECT_EQ(quiet.prompt("Editor").title, "Refresh Editor's buttons?");
    EXPECT_EQ(promptOf(quiet), "Nothing to change: Editor's buttons are already up to date.\n\n"
                               "Your own buttons stay as they are (3).\n\nNothing runs while this happens.");

    const auto adds = [](int count, bool replacing) {
        std::vector<Plan::Add> list;
        for (int i = 0; i < count; ++i) {
            Plan::Add add;
            add.suggestion.title = std::string(1, static_cast<char>('A' + i));
            if (replacing) add.replaces = DuziFallbackSeat{0, i, "Seat" + std::to_string(i), {}};
            list.push_back(add);
        }
        return list;
    };
    Plan nine;
    nine.adds = adds(9, false);
    nine.freeSeats = 9;
    EXPECT_EQ(promptOf(nine), "Add: A, B, C, D, E, F, G, H and 1 more.\n\nNothing runs while this happens.");
    nine.adds.pop_back();
    EXPECT_EQ(promptOf(nine), "Add: A, B, C, D, E, F, G, H.\n\nThere are 1 free seat with no good command left to suggest."
                              "\n\nNothing runs while this happens.");

    Plan seats;
    seats.adds = adds(3, false);
    seats.freeSeats = 5;
    seats.unavailableNow = 2;
    EXPECT_EQ(promptOf(seats), "Add: A, B, C.\n\nThere are 2 free seats with no good command left to suggest. 2 commands in "
                               "Editor are switched off right now; open what they need (a document, for example) and "
                               "refresh again.\n\nNothing runs while this happens.");

    Plan full;
    full.adds = adds(2, true);
    full.unavailableNow = 1;
    full.updates.push_back({0, 3, {}, "Save", "r", {}});
    full.removals.push_back({0, 4, {}, "Gone", "r"});
    full.keptCustomised = {"Mine"};
    full.stayingRemoved = {"Find"};
    full.discoveryComplete = false;
    EXPECT_EQ(promptOf(full, std::string("Editor is not running, so its menus were read as they were last time.")),
              "Replace the standard shortcuts Vorn filled in when it knew nothing about Editor (Seat0, Seat1) with: A, B. "
              "Buttons you made or changed are never replaced.\n\n"
              "Update: Save.\n\n"
              "Remove: Gone. Editor no longer has them, and you have not changed them.\n\n"
              "You changed these, so they stay as they are: Mine.\n\n"
              "You removed these before, so they will not come back: Find.\n\n"
              "1 commands in Editor are switched off right now and were not suggested.\n\n"
              "Editor's menus could not be read completely, so nothing is removed this time.\n\n"
              "Editor is not running, so its menus were read as they were last time.\n\n"
              "Nothing runs while this happens.");
    DuziBrand::name = brand;
}

} // namespace
} // namespace vorn
