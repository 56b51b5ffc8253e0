#pragma once
// A key with modifiers, in macOS form: the virtual key code and the raw event modifier word. Stored
// documents keep this form on every platform; the key sender and hot keys translate it.

#include "model/DuziHash.h"

#include <cstdint>
#include <string>

namespace vorn {

struct DuziKeystroke {
    static constexpr std::uint64_t shiftFlag = 0x20000;
    static constexpr std::uint64_t controlFlag = 0x40000;
    static constexpr std::uint64_t optionFlag = 0x80000;
    static constexpr std::uint64_t commandFlag = 0x100000;
    // The device-independent part of the modifier word; the low bits describe which physical key.
    static constexpr std::uint64_t deviceIndependentMask = 0xFFFF0000;

    std::uint16_t keyCode = 0;
    std::uint64_t modifiers = 0; // every bit is kept as stored

    std::uint64_t flags() const { return modifiers & deviceIndependentMask; }
    // A shortcut needs at least one modifier held.
    bool isUsable() const { return flags() != 0; }

    // Modifier names and the key's name in the current keyboard layout, e.g. "Ctrl+Alt+Space".
    std::string displayString() const;

    // {"keyCode": ..., "modifiers": ...}; both keys are required when reading.

    friend bool operator==(const DuziKeystroke&, const DuziKeystroke&) = default;
};

} // namespace vorn

template <>
struct std::hash<vorn::DuziKeystroke> {
    std::size_t operator()(const vorn::DuziKeystroke& k) const noexcept { return vorn::duziHashOf(k.keyCode, k.modifiers); }
};
