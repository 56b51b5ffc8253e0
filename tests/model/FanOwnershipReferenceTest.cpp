// The fan-owned set keeps a count per ring to pick the next cluster top quickly; this checks it
// against the rule applied step by step (rescan every unreached ring each round) on random wiring,
// loops and duplicate ids included.

#include "RingFixtures.h"
#include "model/DuziFanOwnership.h"

#include <gtest/gtest.h>

#include <random>

namespace vorn {
namespace {

DuziRingIDSet stepByStep(const DuziConfiguration& configuration, bool resolvingOrphans)
{
    const DuziRingIndex index(configuration);
    DuziRingIDSet roots;
    for (std::size_t i = 0; i < configuration.groups.size(); ++i)
        if (i == 0 || hasOwnTrigger(configuration.groups[i])) roots.insert(configuration.groups[i].id);
    DuziRingIDSet result;
    const auto walk = [&](std::vector<Uuid> stack) {
        while (!stack.empty()) {
            const Uuid id = stack.back();
            stack.pop_back();
            const DuziGroup* ring = index.find(id);
            if (!ring) continue;
            for (const auto& child : fanChildIDs(*ring, index))
                if (!roots.count(child) && result.insert(child).second) stack.push_back(child);
        }
    };
    walk(std::vector<Uuid>(roots.begin(), roots.end()));
    if (!resolvingOrphans) return result;
    while (true) {
        std::vector<const DuziGroup*> unreached;
        for (const auto& ring : configuration.groups)
            if (!roots.count(ring.id) && !result.count(ring.id)) unreached.push_back(&ring);
        if (unreached.empty()) break;
        DuziRingIDSet unreachedIDs, targeted;
        for (const auto* ring : unreached) unreachedIDs.insert(ring->id);
        for (const auto* ring : unreached)
            for (const auto& child : fanChildIDs(*ring, index))
                if (unreachedIDs.count(child)) targeted.insert(child);
        const DuziGroup* chosen = unreached.front();
        for (const auto* ring : unreached)
            if (!targeted.count(ring->id)) {
                chosen = ring;
                break;
            }
        roots.insert(chosen->id);
        walk({chosen->id});
    }
    return result;
}

TEST(FanOwnershipReference, MatchesTheRuleAppliedStepByStep)
{
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        std::mt19937_64 rng(seed);
        DuziConfiguration configuration;
        const std::size_t count = 1 + rng() % 24;
        for (std::size_t i = 0; i < count; ++i) {
            configuration.groups.push_back(testing::plainRing(std::to_string(i), rng() % 6 == 0, 4));
            if (i > 0 && rng() % 15 == 0) configuration.groups.back().id = configuration.groups[rng() % i].id;
        }
        for (auto& ring : configuration.groups)
            for (auto& slot : ring.layers[0].slots) {
                const auto roll = rng() % 10;
                if (roll < 4) slot = testing::groupSlotOpening(configuration.groups[rng() % count].id);
                else if (roll == 4) slot = testing::groupSlotOpening(Uuid::random());
            }
        EXPECT_EQ(fanOwnedDuziIDs(configuration, true), stepByStep(configuration, true)) << "seed " << seed;
        EXPECT_EQ(fanOwnedDuziIDs(configuration, false), stepByStep(configuration, false)) << "seed " << seed;
    }
}

} // namespace
} // namespace vorn
