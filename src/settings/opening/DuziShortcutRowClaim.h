#pragma once
// A ring's claim on a key combination in one role, and a combination several claims want: the
// controller's trigger claims as the Shortcut sub-tab reads them.

#include "base/Uuid.h"
#include "model/DuziKeystroke.h"
#include "settings/opening/DuziShortcutRowRole.h"

#include <vector>

namespace vorn {

struct DuziShortcutRowClaim {
    Uuid groupID;
    DuziShortcutRowRole role = DuziShortcutRowRole::automatic;
    DuziKeystroke keystroke;
    friend bool operator==(const DuziShortcutRowClaim&, const DuziShortcutRowClaim&) = default;
};

struct DuziShortcutRowConflict {
    DuziKeystroke keystroke;
    DuziShortcutRowClaim winner;
    std::vector<DuziShortcutRowClaim> losers; // in claim order
    friend bool operator==(const DuziShortcutRowConflict&, const DuziShortcutRowConflict&) = default;
};

} // namespace vorn
