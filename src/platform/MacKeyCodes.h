#pragma once
// Stored shortcuts keep macOS virtual key codes (the documents are shared with the original
// format). Linux speaks evdev key codes (and X11 key codes, which are evdev + 8). This table
// translates between them for the key names, the hot keys and the key sender alike.

#include <cstdint>
#include <optional>

namespace vorn {

// The evdev key code of the key at a macOS virtual key code's place, or none for a code with no
// counterpart (codes of keys that only exist on other hardware, or unused codes).
std::optional<std::uint16_t> evdevKeyCodeForMac(std::uint16_t macKeyCode);

// The macOS virtual key code for an evdev key code, or none.
std::optional<std::uint16_t> macKeyCodeForEvdev(std::uint16_t evdevKeyCode);

// X11 key codes are evdev key codes shifted by 8.
constexpr std::uint32_t kX11KeyCodeOffset = 8;

inline std::optional<std::uint32_t> x11KeyCodeForMac(std::uint16_t macKeyCode)
{
    const auto evdev = evdevKeyCodeForMac(macKeyCode);
    if (!evdev) return std::nullopt;
    return std::uint32_t{*evdev} + kX11KeyCodeOffset;
}

} // namespace vorn
