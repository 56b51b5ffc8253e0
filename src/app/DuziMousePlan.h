#pragma once
// Which ring or app owns each mouse and device button. Claims are collected in a fixed order and the
// first claim of a physical button wins: a ring's own button (collected from the LAST ring backwards,
// so the ring stored last wins among plain triggers), then global buttons (first ring first), then
// app-ring buttons of rings, then apps' own buttons, then the middle-button stand-in. A holder naming
// one physical button twice (as button 3 and as HID Button-page usage 4) is no conflict.
// Pure functions of their inputs.

#include "app/DuziAppButtonClaim.h"
#include "app/DuziMouseInput.h"
#include "app/DuziMouseOwner.h"
#include "model/DuziGroup.h"

#include <optional>
#include <vector>

namespace vorn {

struct DuziMouseClaim {
    DuziMouseOwner owner;
    DuziMouseInput input;
    friend bool operator==(const DuziMouseClaim&, const DuziMouseClaim&) = default;
};

struct DuziMouseConflict {
    DuziMouseInput input; // the winner's input as claimed
    DuziMouseClaim winner;
    std::vector<DuziMouseClaim> losers; // in claim order
    friend bool operator==(const DuziMouseConflict&, const DuziMouseConflict&) = default;
};

// Where the claims of apps and of rings' app-ring triggers come from. The caller takes them from the
// app-ring set: for the live routing its `buttonClaims` (only while app rings are on, only enabled
// apps with an existing ring, first claim of each button), and for showing every claim in the
// settings its `assignmentsWithMouseButtons` with `frontAppButtonsCount` true.
struct DuziMouseClaimSources {
    bool frontAppButtonsCount = false; // app rings are on, or every claim is wanted
    std::vector<DuziAppButtonClaim> appButtons;
    std::optional<DuziMouseInput> middleButtonStandIn;
};

struct DuziMousePlan {
    // Standard button numbers outside this range are no button: the left button is never taken over.
    static constexpr std::int64_t firstClaimableButton = 1;
    static constexpr std::int64_t lastClaimableButton = 31;

    std::vector<DuziMouseClaim> bindings; // one winner per physical button, in order of first claim
    std::vector<DuziMouseConflict> conflicts;

    static std::vector<DuziMouseClaim> claims(const std::vector<DuziGroup>& rings, const DuziMouseClaimSources& sources);
    static DuziMousePlan make(const std::vector<DuziGroup>& rings, const DuziMouseClaimSources& sources);

    friend bool operator==(const DuziMousePlan&, const DuziMousePlan&) = default;
};

} // namespace vorn
