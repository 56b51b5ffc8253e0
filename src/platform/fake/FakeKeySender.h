#pragma once
// Records the keystrokes a test's code sends instead of typing them.

#include "platform/KeySender.h"

#include <vector>

namespace vorn {

class FakeKeySender final : public KeySender {
public:
    KeySendResult send(const KeyChord& chord) override
    {
        if (result != KeySendResult::sent) return result;
        sent.push_back(chord);
        return result;
    }

    std::vector<KeyChord> sent;
    KeySendResult result = KeySendResult::sent; // what every send answers
};

} // namespace vorn
