#pragma once
// A key combination as the configuration stores it: a macOS virtual key code and the macOS
// modifier-flag word. Keeping the stored form here, and translating to X key codes and masks only in
// the X11 layer, lets stored shortcuts move between machines unchanged.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace vorn {

namespace MacModifier {
inline constexpr std::uint64_t capsLock = 0x10000;
inline constexpr std::uint64_t shift = 0x20000;
inline constexpr std::uint64_t control = 0x40000;
inline constexpr std::uint64_t option = 0x80000;
inline constexpr std::uint64_t command = 0x100000;
inline constexpr std::uint64_t numericPad = 0x200000;
inline constexpr std::uint64_t help = 0x400000;
inline constexpr std::uint64_t function = 0x800000;
// The device-independent flags; the low 16 bits are device-dependent and never mean a modifier.
inline constexpr std::uint64_t deviceIndependentMask = 0xFFFF0000;
// The modifiers a person actually holds to make a shortcut. Caps lock, numeric pad, help and
// function alone still leave a bare key, which must never be taken away from every other program.
inline constexpr std::uint64_t chordMask = shift | control | option | command;
} // namespace MacModifier

struct KeyChord {
    std::uint16_t keyCode = 0;
    std::uint64_t modifiers = 0;

    friend bool operator==(const KeyChord&, const KeyChord&) = default;

    // True when the chord holds command, option, control or shift: only then may it be taken
    // system-wide.
    bool isUsableSystemWide() const { return (modifiers & MacModifier::chordMask) != 0; }
};

} // namespace vorn

template <>
struct std::hash<vorn::KeyChord> {
    std::size_t operator()(const vorn::KeyChord& chord) const noexcept
    {
        return std::hash<std::uint64_t>{}(chord.modifiers * 65599u + chord.keyCode);
    }
};
