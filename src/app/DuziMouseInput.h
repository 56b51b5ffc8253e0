#pragma once
// A mouse input a ring or an app can claim: a standard mouse button by number (0 is the left button)
// or a button of a named input device. A device button on the HID Button page with usage 2 to 32
// means the standard button numbered one less, so both forms of one physical button are found
// together.

#include "model/DuziHIDSignature.h"
#include "model/DuziHash.h"

#include <cstdint>
#include <string>

namespace vorn {

struct DuziMouseInput {
    enum class Kind { button, device };

    static constexpr std::int64_t hidButtonPage = 9;

    Kind kind = Kind::button;
    std::int64_t button = 0;  // for `button`
    DuziHIDSignature device;  // for `device`; the device name takes part in equality

    static DuziMouseInput standard(std::int64_t number) { return {Kind::button, number, {}}; }
    static DuziMouseInput hid(DuziHIDSignature signature) { return {Kind::device, 0, std::move(signature)}; }

    bool isDevice() const { return kind == Kind::device; }
    // The standard button this input means; every other input is itself.
    DuziMouseInput physicalButton() const;
    // "Left button" ... "Button 6", or a device button as its usage name, " · " and the device name.
    std::string title() const;

    friend bool operator==(const DuziMouseInput& a, const DuziMouseInput& b)
    {
        return a.kind == b.kind && (a.kind == Kind::button ? a.button == b.button : a.device == b.device);
    }
};

} // namespace vorn

template <>
struct std::hash<vorn::DuziMouseInput> {
    std::size_t operator()(const vorn::DuziMouseInput& input) const noexcept
    {
        return input.isDevice() ? vorn::duziHashOf(1, input.device) : vorn::duziHashOf(0, input.button);
    }
};
