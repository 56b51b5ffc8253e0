#pragma once
// Front app and windows under the pointer set by a test; `activate` makes a window the front one
// and tells the activation handler, as a window manager's change of active window would.

#include "platform/FrontAppSource.h"

namespace vorn {

class FakeFrontAppSource final : public FrontAppSource {
public:
    std::optional<AppWindowInfo> frontApp() override { return front; }
    std::vector<AppWindowInfo> windowsUnderPointer() override { return underPointer; }
    void setActivationHandler(ActivationHandler handler) override { handler_ = std::move(handler); }

    void activate(const AppWindowInfo& window)
    {
        front = window;
        if (handler_) handler_(window);
    }

    std::optional<AppWindowInfo> front;
    std::vector<AppWindowInfo> underPointer; // front to back

private:
    ActivationHandler handler_;
};

} // namespace vorn
