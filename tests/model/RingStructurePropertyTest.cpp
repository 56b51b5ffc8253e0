// Random sequences of the structural operations on random configurations keep the structure sound:
// unique ring ids, every layer 2 to 12 slots, no more layers than the ring's design allows, no ring
// that reaches itself through group slots, and a refused operation changes nothing.

#include "ConfigurationGenerators.h"
#include "ModelGenerators.h"
#include "RingFixtures.h"
#include "model/DuziBuiltInRings.h"
#include "model/DuziConfigurationStructure.h"
#include "model/DuziGroupSlots.h"
#include "model/DuziLimits.h"
#include "model/DuziSlotKindChange.h"
#include "platform/fake/FakeFileChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

namespace vorn {
namespace {

// Both questions get the answer no and approvals are dropped, so the object carries no state from
// one step or seed to the next, and one instance can serve the whole run.
class AcceptingApprovals final : public DuziRunApprovals {
public:
    bool isApproved(const std::string&) const override { return false; }
    void approve(const std::string&) override {}
    bool isHarmlessWorkflow(const std::string&) const override { return false; }
};

// A ring's own override wins over the configuration's theme. The generator and the soundness check
// both take the layer limit from here, so they cannot disagree about how many layers a ring may
// have.
DuziThemeKind designOf(const DuziConfiguration& configuration, const DuziGroup& ring)
{
    return ring.appearanceOverride ? ring.appearanceOverride->theme : configuration.appearance.theme;
}

// A random configuration brought within the limits a stored configuration is held to, with group
// slots that open rings of the configuration where that makes no loop.
DuziConfiguration soundRandomConfiguration(std::mt19937_64& rng)
{
    DuziConfiguration configuration = testing::randomConfiguration(rng);
    // Up to six further rings give the group slots more possible targets, and so longer chains.
    const int extra = std::uniform_int_distribution<int>(0, 6)(rng);
    for (int i = 0; i < extra; ++i) configuration.groups.push_back(testing::randomGroup(rng));
    for (auto& ring : configuration.groups) {
        const auto maximum = DuziLimits::maximumLayersFor(designOf(configuration, ring));
        if (ring.layers.size() > maximum) ring.layers.resize(maximum);
        // Asking for the size a layer already has is not idle: resize clamps to 2 to 12, so a
        // layer of 1 slot grows to 2 and one of 13 is cut to 12.
        for (auto& layer : ring.layers) resize(layer, static_cast<std::int64_t>(layer.slots.size()));
    }
    // This needs a pass of its own after the layers are cut, so that links are only drawn between
    // slots that remain.
    for (auto& ring : configuration.groups)
        for (auto& layer : ring.layers)
            for (auto& slot : layer.slots)
                if (slot.kind == DuziActionKind::group && !configuration.groups.empty() && rng() % 2) {
                    const Uuid target = configuration.groups[rng() % configuration.groups.size()].id;
                    // Each link is stored before the next one is tested. If links were collected
                    // first and stored together, A to B and B to A could both pass and close a
                    // loop.
                    if (!wouldLoop(configuration, ring.id, target)) slot.groupID = target;
                }
    return configuration;
}

// Returns the first broken rule as text, or an empty string for a sound configuration, so
// comparing with "" prints the reason when a test fails.
std::string soundnessProblem(const DuziConfiguration& configuration)
{
    std::unordered_set<Uuid> ids;
    for (const auto& ring : configuration.groups) {
        if (!ids.insert(ring.id).second) return "two rings share an id";
        const auto maximum = DuziLimits::maximumLayersFor(designOf(configuration, ring));
        // A ring without layers counts as broken too. The resize step relies on this, since it
        // takes a remainder by the number of layers.
        if (ring.layers.empty() || ring.layers.size() > maximum) return "ring " + ring.name + " has a bad layer count";
        for (const auto& layer : ring.layers)
            if (layer.slots.size() < DuziLimits::minimumSlots || layer.slots.size() > DuziLimits::maximumSlots)
                return "a layer of " + ring.name + " has " + std::to_string(layer.slots.size()) + " slots";
    }
    if (configuration.groups.size() > DuziLimits::maximumEntries) return "too many rings";
    if (duziInFanCycle(configuration)) return "a ring reaches itself";
    return {};
}

// A refused step promises that the configuration is exactly as before. The default is false, so
// steps with nothing to act on count as applied.
struct PropertyStep {
    std::string name;
    bool refused = false;
};

// All choices come from the one generator passed in, so a seed replays the same sequence. Adding
// or reordering a draw changes what every later step of that seed does.
PropertyStep randomStep(DuziConfiguration& configuration, std::mt19937_64& rng, const FileChecks& files,
                DuziRunApprovals& approvals)
{
    auto& groups = configuration.groups;
    const auto anyRingID = [&]() -> Uuid {
        // About one draw in ten gives an id that no ring has, which exercises the paths for
        // unknown rings.
        if (groups.empty() || rng() % 10 == 0) return Uuid::random();
        return groups[rng() % groups.size()].id;
    };
    const auto anyIndex = [&]() {
        // The ranges overshoot on purpose: -1 lies before the first layer or slot, and slots 12
        // and 13 lie past the end of even a full layer.
        return DuziSlotIndex{std::uniform_int_distribution<std::int64_t>(-1, 3)(rng),
                             std::uniform_int_distribution<std::int64_t>(-1, 13)(rng)};
    };
    const auto anySlot = [&]() {
        DuziAction slot = testing::randomAction(rng);
        // Group slots always leave here with a target, which the setAction step depends on when it
        // dereferences groupID.
        if (slot.kind == DuziActionKind::group) slot.groupID = anyRingID();
        return slot;
    };
    // The pointer goes into the groups vector, so it holds only until rings are added or removed.
    // The cases that use it change slots of that ring alone, and each first checks for null.
    DuziGroup* ring = groups.empty() ? nullptr : &groups[rng() % groups.size()];

    switch (rng() % 15) {
    case 0: {
        if (!ring) return {"setAction"};
        DuziAction slot = anySlot();
        // The slot editor asks wouldLoop before it points a group slot at a ring.
        if (slot.kind == DuziActionKind::group && wouldLoop(configuration, ring->id, *slot.groupID))
            return {"setAction", true};
        return {"setAction", !setAction(*ring, std::move(slot), anyIndex())};
    }
    case 1: return {"removeSlot", !ring || !removeSlot(*ring, anyIndex())};
    case 2: {
        if (!ring) return {"resize"};
        // Wanted sizes from -3 to 15 reach past both limits. Resize clamps instead of refusing, so
        // this step always counts as applied.
        resize(ring->layers[rng() % ring->layers.size()], std::uniform_int_distribution<int>(-3, 15)(rng));
        return {"resize"};
    }
    case 3: return {"swapSlots", !swapSlots(configuration, anyIndex(), anyIndex(), anyRingID())};
    case 4: return {"swapSlotsAcross", !swapSlotsAcross(configuration, anyIndex(), anyRingID(), anyIndex(), anyRingID())};
    case 5: return {"place", !place(configuration, anySlot(), anyRingID())};
    case 6: {
        std::vector<std::string> paths(rng() % 4, "/tmp/file.txt");
        const auto before = paths.size();
        // addFiles returns how many paths found no room. With three paths and one free place it
        // returns 2, which is a change; only when all are left over is it a refusal. An empty list
        // gives 0 == 0, hence the second condition.
        return {"addFiles", addFiles(configuration, paths, DuziActionKind::file, anyRingID()) == before && before > 0};
    }
    case 7: {
        // As the slot editor does: change the kind of a copy, then store it unless it would loop.
        if (!ring) return {"changeKind"};
        const auto positions = allSlots(*ring);
        if (positions.empty()) return {"changeKind"};
        const DuziSlotIndex at = positions[rng() % positions.size()];
        // The position comes from allSlots, so the lookup finds a slot, and the copy leaves the
        // ring untouched if the change is refused below.
        DuziAction slot = *action(*ring, at);
        changeKind(slot, static_cast<DuziActionKind>(rng() % 10));
        // Here groupID may be unset, and a group slot that opens no ring cannot close a loop.
        if (slot.kind == DuziActionKind::group && slot.groupID && wouldLoop(configuration, ring->id, *slot.groupID))
            return {"changeKind", true};
        return {"changeKind", !setAction(*ring, std::move(slot), at)};
    }
    case 8: return {"setSymbol", !setSymbol(configuration, "lc.star", anyRingID())};
    case 9: return {"addFanDuzi", !addFanDuzi(configuration, testing::randomText(rng), "lc.star", DuziTint::white)};
    case 10: return {"addIndependentDuzi", !addIndependentDuzi(configuration, files, {})};
    case 11: return {"addDuzi", !addDuzi(configuration, "x", "lc.star", DuziTint::white)};
    case 12: return {"removeDuzi", !removeDuzi(configuration, anyRingID())};
    case 13: {
        // Up to 13 entries, one more than a single layer can hold.
        std::vector<DuziQuickActionInfo> list(rng() % 14, DuziQuickActionInfo{"f", "t", ""});
        const auto opener = addQuickActionsDuzi(configuration, list, "Quick Actions", approvals, {});
        if (opener && !groups.empty()) {
            const Uuid host = groups[rng() % groups.size()].id;
            place(configuration, *opener, host); // refused when the host would nest; then the ring stays a top
        }
        // Only a missing opener counts as refused. The result of place is left out, because by
        // then the configuration may already have changed.
        return {"addQuickActionsDuzi", !opener};
    }
    default: {
        DuziRingIDSet ids;
        // The same id can be drawn twice, in which case the set holds one ring.
        for (int i = 0; i < 2; ++i) ids.insert(anyRingID());
        clearGroupSlots(configuration, ids);
        return {"clearGroupSlots"};
    }
    }
}

TEST(RingStructureProperty, RandomSequencesKeepTheStructureSound)
{
    FakeFileChecks files({"/Applications/Safari.app", "/System/Applications/Mail.app"});
    AcceptingApprovals approvals;
    std::size_t refused = 0;
    std::size_t applied = 0;
    // The generator starts afresh for each seed, so a failure can be repeated from the seed in its
    // message without running the earlier ones.
    for (std::uint64_t seed = 1; seed <= 2500; ++seed) {
        std::mt19937_64 rng(seed);
        DuziConfiguration configuration = soundRandomConfiguration(rng);
        // Checking the start separates a fault in the generator from one caused by a step.
        ASSERT_EQ(soundnessProblem(configuration), "") << "seed " << seed << " starts unsound";
        std::ostringstream trail;
        for (int stepNumber = 0; stepNumber < 12; ++stepNumber) {
            const DuziConfiguration before = configuration;
            const PropertyStep step = randomStep(configuration, rng, files, approvals);
            trail << step.name << (step.refused ? "(refused) " : " ");
            if (step.refused) {
                ++refused;
                ASSERT_EQ(configuration, before) << "seed " << seed << ": refused " << step.name
                                                 << " changed the configuration; steps: " << trail.str();
            } else {
                ++applied;
            }
            // The structure is checked after each step, refused or not, so the last name in the
            // trail is the step that broke it.
            const std::string problem = soundnessProblem(configuration);
            ASSERT_EQ(problem, "") << "seed " << seed << " after: " << trail.str();
        }
    }
    // Of 30,000 steps (2500 seeds of 12) more than 1000 must fall on either side; otherwise the
    // checks above could pass while hardly testing one of them.
    EXPECT_GT(refused, 1000u);
    EXPECT_GT(applied, 1000u);
}

} // namespace
} // namespace vorn
