/*
 * Turns the host's mouse plan into a flat list of chips and passes a chip's clear button back to
 * the host. The list is rebuilt from the plan on each call, so nothing is cached here; a chip
 * carries its owner, and that alone tells clear() what to remove.
 */
#include "settings/opening/DuziButtonsInUseChips.h"

#include <algorithm>

namespace vorn {

// An app's own ring is off when app rings are off altogether or its bundle is in the disabled
// list; a front-app claim follows only the general switch.
static bool inactive(const DuziChipOwner& owner, const DuziAppProfileSet& appRings)
{
    switch (owner.kind) {
    case DuziChipOwner::Kind::app:
        return !appRings.isEnabled || std::ranges::find(appRings.disabledApps, owner.bundleID) != appRings.disabledApps.end();
    case DuziChipOwner::Kind::frontApp: return !appRings.isEnabled;
    default: return false;
    }
}

std::vector<DuziButtonsInUseChips::Chip> DuziButtonsInUseChips::chipsOf(const DuziButtonsInUsePlan& plan,
                                                                      const DuziAppProfileSet& appRings)
{
    std::vector<Chip> chips;
    for (const auto& conflict : plan.conflicts)
        for (const auto& loser : conflict.losers)
            chips.push_back({"c" + std::to_string(chips.size()), conflict.inputTitle,
                             conflict.inputTitle + " is set twice. " + conflict.winner.wording + " uses it; " +
                                 loser.wording + " does not. Clear one.",
                             loser.owner, true});
    // Ids go on from the warnings because they use the length of the whole list: two losers and
    // one binding give c0, c1, b2.
    for (const auto& binding : plan.bindings) {
        std::string help = binding.claim.wording;
        if (inactive(binding.claim.owner, appRings)) help += " (not active: app rings are off for it)";
        chips.push_back({"b" + std::to_string(chips.size()), binding.inputTitle, std::move(help), binding.claim.owner,
                         false});
    }
    return chips;
}

std::vector<DuziButtonsInUseChips::Chip> DuziButtonsInUseChips::chips() const
{
    return chipsOf(host_.mousePlan(), host_.appProfiles());
}

void DuziButtonsInUseChips::clear(const Chip& chip)
{
    host_.clearMouseOwner(chip.owner);
    // Posted after the host has cleared the input, so a listener that reads the host again comes
    // after the change.
    if (chip.owner.kind == DuziChipOwner::Kind::remap && post_) post_(remapChanged);
}

} // namespace vorn
