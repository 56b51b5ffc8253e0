#pragma once
// The system's end-of-lock events, sent by the test; DPMS state and pointing devices set by it.

#include "platform/LockWatchEvents.h"

namespace vorn {

class FakeLockWatchEvents final : public LockWatchEvents {
public:
    void start(Handler handler) override
    {
        handler_ = std::move(handler);
        ++starts;
    }
    void stop() override { handler_ = nullptr; }
    bool displaysAsleep() override { return asleep; }
    std::optional<int> pointingDevices() override { return pointers; }

    bool listening() const { return handler_ != nullptr; }
    // False when nobody listens.
    bool send(LockWatchEvent event)
    {
        if (!handler_) return false;
        Handler handler = handler_;
        handler(event);
        return true;
    }

    bool asleep = false;
    std::optional<int> pointers = 1;
    int starts = 0;

private:
    Handler handler_;
};

} // namespace vorn
