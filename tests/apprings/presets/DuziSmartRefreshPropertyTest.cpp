// Random app rings refreshed from random snapshots of the same app: whatever the ring and the menus
// hold, applying a plan touches only the slots it names, leaves a ring the model accepts and stores
// unchanged, and a second plan from the same snapshot finds nothing left to do but fill the seats
// the removals freed.
#include "apprings/presets/DuziSmartRefreshPlan.h"
#include "model/DuziConfigurationCheck.h"
#include "model/json/DuziAppProfileJson.h"

#include "RefreshFixtures.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace vorn {
namespace {

using namespace vorn::testing;

// The app's possible commands: a few menus, some titles alike, some unsafe, some sharing shortcuts.
std::vector<DuziMenuCommandDescriptor> commandPool()
{
    // Each row pairs a menu path with a key code, and std::nullopt makes a command without a
    // shortcut. "Find" and "Find…" differ by the ellipsis alone but carry codes 3 and 5, so the
    // rings can hold near-twin titles with different keys.
    const std::vector<std::pair<std::vector<std::string>, std::optional<std::uint16_t>>> rows{
        {{"File", "New Tab"}, 17},       {{"File", "New Window"}, 45}, {{"File", "Save"}, 1},
        {{"File", "Export", "PDF\u2026"}, std::nullopt}, {{"Edit", "Find"}, 3}, {{"Edit", "Find\u2026"}, 5},
        {{"Edit", "Undo"}, 6},           {{"Edit", "Copy"}, 8},        {{"View", "Reload"}, 15},
        {{"View", "Zoom In"}, 24},       {{"File", "Quit"}, 12},       {{"Window", "Minimize"}, 46},
        {{"Format", "Bold"}, 11},        {{"Format", "Italic"}, 34},   {{"Tools", "Print"}, 35},
        {{"Go", "Back"}, 33},
    };
    std::vector<DuziMenuCommandDescriptor> pool;
    // descriptorOf adds the ctrl modifier to rows with a code and gives each command app version
    // "1".
    for (const auto& [path, code] : rows) pool.push_back(descriptorOf(path, code));
    return pool;
}

struct RandomRefresh {
    DuziAppProfile profile;
    DuziMenuSnapshot snapshot;
};

// All random choices here draw from the one rng, so an extra or moved draw changes the rest of
// this ring and the rounds after it. The ids come from Uuid::random() instead and do not follow
// the seed.
RandomRefresh randomRefresh(std::mt19937_64& rng)
{
    const auto pool = commandPool();
    // Gives an index from 0 to n - 1. n must be at least 1, because n - 1 would wrap round for
    // zero.
    const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    const auto chance = [&](double p) { return std::bernoulli_distribution(p)(rng); };
    const std::vector<std::string> versions{"1", "2"};

    std::vector<std::vector<DuziAction>> layers(1 + pick(3));
    std::vector<DuziFallbackSeat> seats;
    for (std::size_t l = 0; l < layers.size(); ++l) {
        // Two to twelve slots, on one to three layers.
        const std::size_t count = 2 + pick(11);
        for (std::size_t s = 0; s < count; ++s) {
            // This is a copy, so the version drawn next stays with this slot while the pool keeps
            // "1" for the menu items built below. Draws do not use up the pool, so one command can
            // land on several slots.
            auto descriptor = pool[pick(pool.size())];
            descriptor.appVersion = versions[pick(versions.size())];
            DuziAction slot;
            // Case 1 and the default (6) build the same untouched system slot, which gives that
            // kind two chances in seven.
            switch (pick(7)) {
            case 0: slot = DuziAction::empty(); break;
            case 1: slot = generatedSlot(descriptor.path.back(), descriptor); break;
            case 2:
                slot = generatedSlot(descriptor.path.back(), descriptor);
                // The title changes after generatedSlot took the fingerprint, so the baseline
                // still describes the slot before the rename. The other half keeps its title and
                // has no baseline at all.
                if (chance(0.5)) slot.title += " (mine)";
                else slot.smart->baseline.reset();
                break;
            case 3: slot = manualSlot(descriptor.path.back(), descriptor); break;
            case 4: {
                // Commands without a key code get 40, which no row of the pool uses, so that
                // shortcut matches none of the menu's commands.
                const auto code = descriptor.keyCode.value_or(40);
                // One in five adds shift, so its keystroke differs from the command's own ctrl
                // shortcut although title and key code are the same.
                slot = shortcutSlot(descriptor.path.back(), code, chance(0.8) ? ctrl : ctrl | shiftFlag);
                // The seat copies the slot's title and keystroke and must be recorded before the
                // slot is moved into its layer. Three in ten stay plain shortcuts that no seat
                // mentions.
                if (chance(0.7))
                    seats.push_back({static_cast<std::int64_t>(l), static_cast<std::int64_t>(s), slot.title, *slot.keystroke});
                break;
            }
            case 5:
                slot = DuziAction::empty();
                slot.kind = DuziActionKind::app;
                slot.title = "Some App";
                slot.target = "/usr/share/applications/some.desktop";
                break;
            default: slot = generatedSlot(descriptor.path.back(), descriptor); break;
            }
            layers[l].push_back(std::move(slot));
        }
    }
    RandomRefresh made{profileOf(std::move(layers), chance(0.7), chance(0.2)), {}};
    // One profile in five has no generated record, and then the seats collected above are dropped.
    if (chance(0.8)) {
        made.profile.generated = DuziGeneratedButtons{};
        made.profile.generated->fallbacks = seats;
    }
    if (chance(0.7)) {
        DuziSmartLedger ledger;
        // The two draws are independent, so a key can be in both lists. issued keeps the pool's
        // order, while removed is sorted afterwards.
        for (const auto& descriptor : pool) {
            if (chance(0.3)) ledger.issued.push_back(descriptor.availabilityKey());
            if (chance(0.15)) ledger.removed.push_back(descriptor.availabilityKey());
        }
        std::sort(ledger.removed.begin(), ledger.removed.end());
        made.profile.smart = ledger;
    }
    // About a quarter of the pool is missing from the menu, and some of the items present are
    // disabled. Slots can thus point at commands that are gone or unavailable.
    std::vector<DuziMenuItemSnapshot> items;
    for (const auto& descriptor : pool)
        if (chance(0.75)) items.push_back(itemOf(descriptor, chance(0.85)));
    // Shuffled so that the plan meets the items in an order unrelated to the pool's.
    std::shuffle(items.begin(), items.end(), rng);
    made.snapshot = snapshotOf(std::move(items), chance(0.8), versions[pick(versions.size())]);
    return made;
}

TEST(SmartRefreshProperty, ApplyTouchesOnlyPlannedSlotsAndSettlesTheRing)
{
    // A constant seed repeats the same sequence of draws on each run, and the trace below names
    // the round that failed.
    std::mt19937_64 rng(0x5eed);
    int withChanges = 0;
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        auto [profile, snapshot] = randomRefresh(rng);
        const auto plan = DuziSmartRefreshPlan::make(profile, snapshot);
        // Counts the rounds whose plan does something, for the check after the loop.
        if (!plan.adds.empty() || !plan.updates.empty() || !plan.removals.empty()) ++withChanges;
        // Places are layer and slot pairs. Being a set, it holds a place once even if two lists of
        // the plan name it.
        std::set<std::pair<std::int64_t, std::int64_t>> named;
        for (const auto& add : plan.adds) named.insert({add.layer, add.slot});
        for (const auto& update : plan.updates) named.insert({update.layer, update.slot});
        for (const auto& removal : plan.removals) named.insert({removal.layer, removal.slot});

        // The copy has to be taken before apply, which changes the profile in place.
        const auto before = profile;
        plan.apply(profile, 1000.0 + round);
        // profileOf builds a single ring, so group 0 holds all the slots.
        const auto& oldLayers = before.configuration.groups[0].layers;
        const auto& newLayers = profile.configuration.groups[0].layers;
        // The loops index both sides with the same numbers, so a differing layer or slot count
        // must end the test before anything is read.
        ASSERT_EQ(oldLayers.size(), newLayers.size());
        std::set<std::pair<std::int64_t, std::int64_t>> freed;
        for (std::size_t l = 0; l < oldLayers.size(); ++l) {
            ASSERT_EQ(oldLayers[l].slots.size(), newLayers[l].slots.size());
            for (std::size_t s = 0; s < oldLayers[l].slots.size(); ++s) {
                const auto place = std::pair{static_cast<std::int64_t>(l), static_cast<std::int64_t>(s)};
                if (!named.contains(place)) {
                    EXPECT_EQ(newLayers[l].slots[s], oldLayers[l].slots[s]) << l << "/" << s;
                }
                // Collects places that held something before and are empty now. If the slot at 0/3
                // was cleared, the second plan may add at 0/3, but an add at 0/4, empty all along,
                // fails the test.
                if (oldLayers[l].slots[s].kind != DuziActionKind::empty && newLayers[l].slots[s].kind == DuziActionKind::empty)
                    freed.insert(place);
            }
        }
        EXPECT_EQ(profile.name, before.name);
        EXPECT_EQ(profile.isAutomatic, before.isAutomatic);
        EXPECT_EQ(firstConfigurationProblem(profile.configuration, false), std::nullopt);
        const auto decoded = fromJson<DuziAppProfile>(toJson(profile));
        // Must be an ASSERT, as decoded is dereferenced next.
        ASSERT_TRUE(decoded.ok());
        EXPECT_EQ(*decoded, profile);

        const auto again = DuziSmartRefreshPlan::make(profile, snapshot);
        // Reports each unwanted update with its title and reason, which a plain check for an empty
        // list would not show.
        for (const auto& update : again.updates) ADD_FAILURE() << "updated again: " << update.title << ", " << update.reason;
        EXPECT_TRUE(again.removals.empty());
        for (const auto& add : again.adds) EXPECT_TRUE(freed.contains({add.layer, add.slot})) << add.layer << "/" << add.slot;
    }
    // Without this bound the test could pass on 400 empty plans that prove nothing.
    EXPECT_GT(withChanges, 100); // the generator makes rings with work to do
}

} // namespace
} // namespace vorn
