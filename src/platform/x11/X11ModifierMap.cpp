/*
 * Finds which of Mod1 to Mod5 carry Alt, Super and Num Lock, and converts modifier flags both ways
 * with those masks. read takes a snapshot and the other methods work from its fields alone, so a
 * changed keymap shows only after another read.
 */
#include "platform/x11/X11ModifierMap.h"

#include "platform/KeyChord.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>

namespace vorn {

X11ModifierMap X11ModifierMap::read(_XDisplay* display)
{
    X11ModifierMap map;
    XModifierKeymap* keymap = XGetModifierMapping(display);
    if (!keymap) return map;
    auto maskOf = [&](KeySym first, KeySym second) -> std::uint32_t {
        const KeyCode a = XKeysymToKeycode(display, first);
        const KeyCode b = XKeysymToKeycode(display, second);
        // Mod1 ... Mod5 only: Shift, Lock and Control have fixed meanings.
        for (int modifier = Mod1MapIndex; modifier <= Mod5MapIndex; ++modifier) {
            for (int k = 0; k < keymap->max_keypermod; ++k) {
                const KeyCode code = keymap->modifiermap[modifier * keymap->max_keypermod + k];
                // A key symbol with no key gives code 0, the same as an empty slot, so empty slots
                // must not be compared. The first matching row wins: row 6 gives 1 << 6, which is
                // mod4Mask.
                if (code != 0 && (code == a || code == b)) return 1u << modifier;
            }
        }
        return 0;
    };
    if (const auto mask = maskOf(XK_Alt_L, XK_Alt_R)) map.alt = mask;
    if (const auto mask = maskOf(XK_Super_L, XK_Super_R)) map.super = mask;
    if (const auto mask = maskOf(XK_Num_Lock, XK_Num_Lock)) map.numLock = mask;
    XFreeModifiermap(keymap);
    return map;
}

// With the default masks, control and command give 0x04 | 0x40 = 0x44. Other flags, Caps Lock
// among them, add nothing.
std::uint32_t X11ModifierMap::toX(std::uint64_t macModifiers) const
{
    std::uint32_t mask = 0;
    if (macModifiers & MacModifier::shift) mask |= shiftMask;
    if (macModifiers & MacModifier::control) mask |= controlMask;
    if (macModifiers & MacModifier::option) mask |= alt;
    if (macModifiers & MacModifier::command) mask |= super;
    return mask;
}

std::uint64_t X11ModifierMap::toMac(std::uint32_t xState) const
{
    std::uint64_t flags = 0;
    if (xState & shiftMask) flags |= MacModifier::shift;
    if (xState & controlMask) flags |= MacModifier::control;
    if (xState & alt) flags |= MacModifier::option;
    if (xState & super) flags |= MacModifier::command;
    if (xState & lockMask) flags |= MacModifier::capsLock;
    return flags;
}

std::vector<std::uint32_t> X11ModifierMap::lockVariants() const
{
    std::vector<std::uint32_t> variants;
    // With numLock at 0x10 the list is 0, 0x02, 0x10, 0x12. With numLock at 0 the last two repeat
    // the first two and are dropped.
    for (std::uint32_t v : {0u, lockMask, numLock, lockMask | numLock}) {
        if (std::find(variants.begin(), variants.end(), v) == variants.end()) variants.push_back(v);
    }
    return variants;
}

} // namespace vorn
