#pragma once
// Translation between the stored macOS modifier flags and X modifier masks. This is the one place
// where it happens:
//
// | macOS flag          | X modifier                          |
// |---------------------|-------------------------------------|
// | command  0x100000   | Super (Mod4 on usual keymaps)       |
// | option   0x80000    | Alt (Mod1 on usual keymaps)         |
// | control  0x40000    | Control                             |
// | shift    0x20000    | Shift                               |
// | caps lock 0x10000   | Lock (read back only; never grabbed or sent) |
// | numeric pad, help, function | none: dropped                |
//
// Which ModN carries Super, Alt and Num Lock depends on the server's modifier mapping, so the
// masks are read from the server (`read`) with the usual values as the fallback.

#include <cstdint>
#include <vector>

struct _XDisplay;

namespace vorn {

struct X11ModifierMap {
    // X core masks: ShiftMask, LockMask, ControlMask, Mod1Mask ... Mod5Mask.
    static constexpr std::uint32_t shiftMask = 1u << 0;
    static constexpr std::uint32_t lockMask = 1u << 1;
    static constexpr std::uint32_t controlMask = 1u << 2;
    static constexpr std::uint32_t mod1Mask = 1u << 3;
    static constexpr std::uint32_t mod2Mask = 1u << 4;
    static constexpr std::uint32_t mod4Mask = 1u << 6;

    std::uint32_t alt = mod1Mask;
    std::uint32_t super = mod4Mask;
    std::uint32_t numLock = mod2Mask;

    // The server's mapping; masks it does not assign keep their usual values.
    static X11ModifierMap read(_XDisplay* display);

    // The X mask of a chord's shift, control, option and command flags.
    std::uint32_t toX(std::uint64_t macModifiers) const;

    // The macOS flags held in an X state mask (shift, control, option, command, caps lock).
    std::uint64_t toMac(std::uint32_t xState) const;

    // The X modifiers that stand for the four chord modifiers; everything else in an event's state
    // (locks, mouse buttons, other levels) does not change which shortcut was pressed.
    std::uint32_t chordBits() const { return shiftMask | controlMask | alt | super; }

    // The lock combinations a grab must cover so a shortcut works whatever Caps Lock and Num Lock
    // are set to: none, Lock, NumLock, both (without duplicates when NumLock is unassigned).
    std::vector<std::uint32_t> lockVariants() const;

    friend bool operator==(const X11ModifierMap&, const X11ModifierMap&) = default;
};

} // namespace vorn
