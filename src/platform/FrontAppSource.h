#pragma once
// Which program is in front and which windows lie under the pointer. This is the display side
// only: which of these answers counts as "the app" (this program itself, system interface
// programs, programs that are not ordinary apps) is decided by the front-app tracker.

#include "platform/AppWindowInfo.h"

#include <functional>
#include <optional>
#include <vector>

namespace vorn {

class FrontAppSource {
public:
    using ActivationHandler = std::function<void(const AppWindowInfo&)>;

    virtual ~FrontAppSource() = default;

    // The window that has the keyboard (the window manager's active window), or none.
    virtual std::optional<AppWindowInfo> frontApp() = 0;

    // The visible top-level windows that contain the pointer, front to back.
    virtual std::vector<AppWindowInfo> windowsUnderPointer() = 0;

    // Called on the main thread each time another window becomes the active one.
    virtual void setActivationHandler(ActivationHandler handler) = 0;
};

} // namespace vorn
