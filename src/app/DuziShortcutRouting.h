#pragma once
// Which ring owns each key combination. Every ring may claim up to three combinations (its plain,
// global and app-ring shortcut); the first claim in claim order wins a combination and every other
// claim of it loses. Claim order puts every plain shortcut before every global shortcut before every
// app-ring shortcut, and within one role the ring stored first. Pure functions of their inputs.

#include "app/DuziShortcutClaim.h"
#include "model/DuziGroup.h"
#include "platform/KeyChord.h"

#include <optional>
#include <utility>
#include <vector>

namespace vorn {

namespace DuziShortcutRouting {

// The ring's keystroke for that role.
const std::optional<DuziKeystroke>& keystroke(const DuziGroup& ring, DuziShortcutRole role);

// Every claim of the rings in claim order; app-ring shortcuts only when app rings are on.
std::vector<DuziShortcutClaim> claims(const std::vector<DuziGroup>& rings, bool appRingsEnabled);

// Winners, conflicts and the claims that no system may take: a shortcut needs command, option,
// control or shift (KeyChord's rule), so a bare key does not take every key press from every other
// program. An unusable claim neither wins nor blocks.
DuziShortcutPlan plan(const std::vector<DuziGroup>& rings, bool appRingsEnabled);

// Who holds the combination, over all three roles whatever the app-ring switch: the first claim of
// it, or the next one when the first is the excluded (ring, role). None when nobody holds it.
std::optional<DuziShortcutClaim> holder(const DuziKeystroke& keystroke, const std::vector<DuziGroup>& rings,
                                        const std::optional<std::pair<Uuid, DuziShortcutRole>>& excluding = {});

} // namespace DuziShortcutRouting

// True when any of the ring's nine trigger fields is set (shortcuts, mouse and device buttons of
// all three roles); `hasShortcut` and the limits play no part.
bool hasWayToOpen(const DuziGroup& ring);

// The stored keystroke as the platform's key chord.
KeyChord toKeyChord(const DuziKeystroke& keystroke);

} // namespace vorn
