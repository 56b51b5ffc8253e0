#pragma once
// A keyboard that is always free to take: a test feeds presses to whoever holds it.

#include "platform/KeyboardGrab.h"

namespace vorn {

class FakeKeyboardGrab final : public KeyboardGrab {
public:
    bool begin(Handler handler) override
    {
        handler_ = std::move(handler);
        return true;
    }
    void end() override { handler_ = nullptr; }
    bool isHeld() const override { return handler_ != nullptr; }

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
