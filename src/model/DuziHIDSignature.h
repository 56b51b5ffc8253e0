#pragma once
// One button of an input device, as recorded: its HID usage page and usage, and the name of the
// device it was recorded on (kept for display and comparison; matching is by page and usage).

#include "model/DuziHash.h"

#include <cstdint>
#include <string>

namespace vorn {

struct DuziHIDSignature {
    std::int64_t usagePage = 0;
    std::int64_t usage = 0;
    std::string deviceName; // at most kShortTextBytes when read

    // The button's name (hidButtonName of page and usage; the device name is not used).
    std::string displayName() const;

    // {"usagePage", "usage", "deviceName"}; all three keys are required when reading.

    friend bool operator==(const DuziHIDSignature&, const DuziHIDSignature&) = default;
};

// The name of a device button: vendor buttons of the Logitech page by what they do, media buttons
// and plain buttons by number, anything else with its page.
std::string hidButtonName(std::int64_t usagePage, std::int64_t usage);

} // namespace vorn

template <>
struct std::hash<vorn::DuziHIDSignature> {
    std::size_t operator()(const vorn::DuziHIDSignature& s) const noexcept
    {
        return vorn::duziHashOf(s.usagePage, s.usage, s.deviceName);
    }
};
