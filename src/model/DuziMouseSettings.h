#pragma once
// The mouse part of a setup file: the taken-over mouse button, the taken-over device button (the
// stored bytes of its signature), and the wheel ratchet and smooth scrolling choices. Each field is
// optional and left out of the JSON when absent.


#include <cstdint>
#include <optional>
#include <vector>

namespace vorn {

struct DuziMouseSettings {
    static constexpr std::int64_t lowestRemapButton = 2;
    static constexpr std::int64_t highestRemapButton = 31;
    static constexpr std::size_t largestRemapHID = 4096; // bytes

    std::optional<std::int64_t> remapButton;
    std::optional<std::vector<std::uint8_t>> remapHID; // written as Base64 text
    std::optional<bool> wheelRatchet;
    std::optional<bool> smoothScrolling;

    bool isEmpty() const { return !remapButton && !remapHID && !wheelRatchet && !smoothScrolling; }
    // Each key optional; a wrong type or Base64 that does not decode fails.

    friend bool operator==(const DuziMouseSettings&, const DuziMouseSettings&) = default;
};

} // namespace vorn
