#pragma once
// Types a keystroke with XTest fake key events. Modifier keys the user still holds that the
// keystroke does not ask for are lifted for the moment of sending and put back afterwards, and
// wanted ones already held are left alone, so the receiving program sees exactly the stored
// modifiers and the keyboard ends as the user holds it. Every event sent is written to the
// `SentKeyLedger`, the only way the program's own taps can tell these keys from typed ones.

#include "platform/KeySender.h"
#include "platform/SentKeyLedger.h"
#include "platform/x11/X11Connection.h"

#include <cstdint>
#include <vector>

namespace vorn {

class X11KeySender final : public KeySender {
public:
    struct KeyEvent {
        std::uint32_t keyCode = 0;
        bool isPress = true;
        friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
    };

    // `ledger` may be null when nothing needs to recognise the keys.
    X11KeySender(X11Connection& connection, SentKeyLedger* ledger);

    KeySendResult send(const KeyChord& chord) override;

    // The events `send` would make for a chord, given the X key codes of the modifier keys
    // currently held; empty when a key is missing on this keyboard.
    std::vector<KeyEvent> plan(const KeyChord& chord, const std::vector<std::uint32_t>& heldModifierKeys) const;

    // The X key codes of the modifier keys held down now (Caps Lock left out: lifting it would flip it).
    static std::vector<std::uint32_t> heldModifierKeys(_XDisplay* display);

private:
    X11Connection& connection_;
    SentKeyLedger* ledger_;
    bool hasXTest_ = false;
};

} // namespace vorn
