#pragma once
// A ring's claim on a key combination, the combinations that several claims want, and the plan that
// decides them (DuziShortcutRouting).

#include "app/DuziShortcutRole.h"
#include "base/Uuid.h"
#include "model/DuziHash.h"
#include "model/DuziKeystroke.h"

#include <vector>

namespace vorn {

struct DuziShortcutClaim {
    Uuid groupID;
    DuziShortcutRole role = DuziShortcutRole::automatic;
    DuziKeystroke keystroke;
    friend bool operator==(const DuziShortcutClaim&, const DuziShortcutClaim&) = default;
};

struct DuziShortcutConflict {
    DuziKeystroke keystroke;
    DuziShortcutClaim winner;
    std::vector<DuziShortcutClaim> losers; // in claim order
    friend bool operator==(const DuziShortcutConflict&, const DuziShortcutConflict&) = default;
};

struct DuziShortcutPlan {
    std::vector<DuziShortcutClaim> bindings; // one winner per combination, in order of first claim
    std::vector<DuziShortcutConflict> conflicts;
    std::vector<DuziShortcutClaim> unusable; // claims that no system may take (no real modifier)

    // A plan of unusable claims only is empty: nothing would be registered.
    bool isEmpty() const { return bindings.empty(); }
    friend bool operator==(const DuziShortcutPlan&, const DuziShortcutPlan&) = default;
};

} // namespace vorn

template <>
struct std::hash<vorn::DuziShortcutClaim> {
    std::size_t operator()(const vorn::DuziShortcutClaim& claim) const noexcept
    {
        return vorn::duziHashOf(claim.groupID, static_cast<int>(claim.role), claim.keystroke);
    }
};

template <>
struct std::hash<vorn::DuziShortcutConflict> {
    std::size_t operator()(const vorn::DuziShortcutConflict& conflict) const noexcept
    {
        std::size_t seed = vorn::duziHashOf(conflict.keystroke, conflict.winner);
        vorn::duziHashAdd(seed, conflict.losers);
        return seed;
    }
};
