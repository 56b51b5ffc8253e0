#pragma once
// What opened a ring or holds it open: a global shortcut (with the modifiers that must stay held), a
// mouse button taken over from the system, a device button read straight from the device, or nothing
// the user holds (a menu, the settings window, a command). `programmatic` also means "no trigger holds
// the ring any more".

#include "model/DuziHIDSignature.h"

#include <cstdint>
#include <variant>

namespace vorn {

struct DuziTriggerKind {
    struct Keyboard {
        std::uint64_t modifiers = 0; // macOS flag form
        friend bool operator==(const Keyboard&, const Keyboard&) = default;
    };
    struct Mouse {
        std::int64_t button = 0;
        friend bool operator==(const Mouse&, const Mouse&) = default;
    };
    struct Hid {
        DuziHIDSignature signature;
        friend bool operator==(const Hid&, const Hid&) = default;
    };
    struct Programmatic {
        friend bool operator==(const Programmatic&, const Programmatic&) = default;
    };

    std::variant<Programmatic, Keyboard, Mouse, Hid> value;

    static DuziTriggerKind keyboard(std::uint64_t modifiers) { return {Keyboard{modifiers}}; }
    static DuziTriggerKind mouse(std::int64_t button) { return {Mouse{button}}; }
    static DuziTriggerKind hid(DuziHIDSignature signature) { return {Hid{std::move(signature)}}; }
    static DuziTriggerKind programmatic() { return {Programmatic{}}; }

    bool isProgrammatic() const { return std::holds_alternative<Programmatic>(value); }
    bool isKeyboard() const { return std::holds_alternative<Keyboard>(value); }
    // Mouse and device buttons behave alike on release.
    bool isButton() const { return std::holds_alternative<Mouse>(value) || std::holds_alternative<Hid>(value); }
    const Keyboard* keyboardHold() const { return std::get_if<Keyboard>(&value); }
    const Hid* device() const { return std::get_if<Hid>(&value); }

    friend bool operator==(const DuziTriggerKind&, const DuziTriggerKind&) = default;
};

} // namespace vorn
