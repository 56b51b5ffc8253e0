#pragma once
// Sends a keystroke to whichever program has the keyboard, as if typed: the modifiers go down,
// the key goes down and up, the modifiers come up in reverse order. Key code and modifiers are in
// the stored macOS form (`KeyChord`); shift, control, option and command are sent, every other flag
// (caps lock, numeric pad, help, function) is dropped.

#include "platform/KeyChord.h"

namespace vorn {

enum class KeySendResult {
    sent,
    unknownKey,   // the key code has no key on this keyboard: nothing was sent
    noConnection, // no display, or the display cannot synthesise keys: nothing was sent
};

class KeySender {
public:
    virtual ~KeySender() = default;
    virtual KeySendResult send(const KeyChord& chord) = 0;
};

} // namespace vorn
