/*
 * Turns the keystrokes set on the rings into claims and decides which claim gets each combination.
 * The functions claims, plan and holder share one walk, forEachClaim, and differ in the visitor
 * they pass, so they agree on claim order. The plan keeps the first usable claim of a combination
 * as its winner and gathers later ones as losers, while holder stops at the first match.
 */
#include "app/DuziShortcutRouting.h"

#include "platform/KeyChord.h"

#include <unordered_map>

namespace vorn {

namespace DuziShortcutRouting {

const std::optional<DuziKeystroke>& keystroke(const DuziGroup& ring, DuziShortcutRole role)
{
    switch (role) {
    case DuziShortcutRole::automatic: return ring.keystroke;
    case DuziShortcutRole::global: return ring.globalKeystroke;
    case DuziShortcutRole::app: return ring.appKeystroke;
    }
    return ring.keystroke;
}

namespace {

// The visitor returns false to end the whole walk. Roles form the outer loop: with rings A and B,
// B's plain shortcut is visited before A's global one.
template <class Visit>
void forEachClaim(const std::vector<DuziGroup>& rings, bool withAppRole, Visit&& visit)
{
    for (const auto role : allShortcutRoles) {
        if (role == DuziShortcutRole::app && !withAppRole) continue;
        for (const auto& ring : rings) {
            const auto& keys = keystroke(ring, role);
            if (keys && !visit(DuziShortcutClaim{ring.id, role, *keys})) return;
        }
    }
}

} // namespace

std::vector<DuziShortcutClaim> claims(const std::vector<DuziGroup>& rings, bool appRingsEnabled)
{
    std::vector<DuziShortcutClaim> list;
    forEachClaim(rings, appRingsEnabled, [&](DuziShortcutClaim claim) {
        list.push_back(std::move(claim));
        return true;
    });
    return list;
}

DuziShortcutPlan plan(const std::vector<DuziGroup>& rings, bool appRingsEnabled)
{
    DuziShortcutPlan result;
    // Index into bindings (and, once contested, into conflicts) per combination.
    std::unordered_map<DuziKeystroke, std::size_t> winnerAt;
    std::unordered_map<DuziKeystroke, std::vector<DuziShortcutClaim>> losers;
    forEachClaim(rings, appRingsEnabled, [&](DuziShortcutClaim claim) {
        // Tested before the combination is entered in winnerAt, so an unusable claim takes no
        // place there. Returning true goes on to the next claim.
        if (!toKeyChord(claim.keystroke).isUsableSystemWide()) {
            result.unusable.push_back(std::move(claim));
            return true;
        }
        // Stores the index that the push_back below will fill: with two bindings present, a new
        // combination gets index 2. For a repeated one the map stays unchanged and found->second
        // leads to the winner.
        const auto [found, isNew] = winnerAt.try_emplace(claim.keystroke, result.bindings.size());
        if (isNew) {
            result.bindings.push_back(std::move(claim));
        } else if (!(result.bindings[found->second] == claim)) {
            losers[claim.keystroke].push_back(std::move(claim));
        }
        return true;
    });
    // Going through bindings rather than the unordered map gives the conflicts a fixed order. Each
    // combination has one binding, so its losers can be moved out.
    for (const auto& winner : result.bindings) {
        const auto lost = losers.find(winner.keystroke);
        if (lost == losers.end()) continue;
        result.conflicts.push_back(DuziShortcutConflict{winner.keystroke, winner, std::move(lost->second)});
    }
    return result;
}

std::optional<DuziShortcutClaim> holder(const DuziKeystroke& keys, const std::vector<DuziGroup>& rings,
                                        const std::optional<std::pair<Uuid, DuziShortcutRole>>& excluding)
{
    std::optional<DuziShortcutClaim> found;
    forEachClaim(rings, true, [&](DuziShortcutClaim claim) {
        if (!(claim.keystroke == keys)) return true;
        // Only that one role of the ring is skipped: excluding ring A's global shortcut can still
        // return A's plain shortcut with the same keys.
        if (excluding && claim.groupID == excluding->first && claim.role == excluding->second) return true;
        found = std::move(claim);
        return false;
    });
    return found;
}

} // namespace DuziShortcutRouting

bool hasWayToOpen(const DuziGroup& ring)
{
    return ring.keystroke || ring.globalKeystroke || ring.appKeystroke || ring.mouseButton || ring.hidButton
        || ring.globalMouseButton || ring.globalHidButton || ring.appMouseButton || ring.appHidButton;
}

KeyChord toKeyChord(const DuziKeystroke& keystroke) { return KeyChord{keystroke.keyCode, keystroke.modifiers}; }

} // namespace vorn
