#pragma once
// A mouse-button tap for tests: `send` plays an event through the handler as the system would and
// records the answer; switches make creation fail or the tap look broken.

#include "platform/MouseButtonTap.h"

#include <vector>

namespace vorn {

class FakeMouseButtonTap final : public MouseButtonTap {
public:
    bool create(Handler handler) override
    {
        ++creations;
        if (refuseCreate) return false;
        handler_ = std::move(handler);
        exists_ = true;
        portValid_ = true;
        enabled_ = true;
        inRunLoop_ = true;
        return true;
    }
    void destroy() override
    {
        if (exists_) ++destructions;
        handler_ = nullptr;
        exists_ = portValid_ = enabled_ = inRunLoop_ = false;
        taken.clear();
        remap.reset();
    }
    bool exists() const override { return exists_; }
    bool portValid() const override { return portValid_; }
    bool enabled() const override { return enabled_; }
    bool inRunLoop() const override { return inRunLoop_; }
    void enable() override
    {
        ++enableCalls;
        if (exists_ && !staysDisabled) enabled_ = true;
    }
    void setTakenButtons(std::set<std::int64_t> buttons) override { taken = std::move(buttons); }
    void setRemap(std::optional<MouseButtonRemap> value) override { remap = value; }

    // Plays one event; none when there is no tap (the event reaches the app untouched).
    std::optional<MouseTapVerdict> send(MouseButtonEvent event)
    {
        if (!handler_) return std::nullopt;
        auto handler = handler_; // the handler may destroy the tap
        return handler(event);
    }

    void breakPort() { portValid_ = false; }
    void disable() { enabled_ = false; }
    void leaveRunLoop() { inRunLoop_ = false; }

    bool refuseCreate = false;
    bool staysDisabled = false;
    int creations = 0;
    int destructions = 0;
    int enableCalls = 0;
    std::set<std::int64_t> taken;
    std::optional<MouseButtonRemap> remap;

private:
    Handler handler_;
    bool exists_ = false;
    bool portValid_ = false;
    bool enabled_ = false;
    bool inRunLoop_ = false;
};

} // namespace vorn
