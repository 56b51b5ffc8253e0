#pragma once
// A keyboard that is always free to take: a test feeds presses to whoever holds it.

#include "platform/KeyboardGrab.h"

namespace vorn {

class FakeKeyboardGrab final : public KeyboardGrab {
public:
    // False: another program holds the keyboard, so begin() and reassert() fail.
    bool available = true;

    bool begin(Handler handler) override
    {
        if (!available) return false;
        handler_ = std::move(handler);
        return true;
    }
    void end() override { handler_ = nullptr; }
    bool isHeld() const override { return handler_ != nullptr; }
    bool reassert() override { return isHeld() && available; }

    // False when nobody holds the keyboard.
    bool press(const KeyDown& key)
    {
        if (!handler_) return false;
        handler_(key);
        return true;
    }

private:
    Handler handler_;
};

} // namespace vorn
