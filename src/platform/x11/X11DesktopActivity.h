#pragma once
// How the desktop is being used, read from the X server when asked: the time since the last input
// event (the screen-saver extension's idle time) and whether the displays are off or the screen
// saver runs (DPMS and the screen-saver extension's state).

#include "platform/x11/X11Connection.h"

#include <memory>
#include <optional>

namespace vorn {

class X11DesktopActivity {
public:
    // None without a display.
    static std::unique_ptr<X11DesktopActivity> open();
    explicit X11DesktopActivity(std::unique_ptr<X11Connection> connection);
    ~X11DesktopActivity();

    // Seconds since the last key press or pointer movement; none without the extension.
    std::optional<double> secondsSinceInput() const;
    bool screensOff() const;

private:
    std::unique_ptr<X11Connection> connection_;
    bool hasExtension_ = false;
};

} // namespace vorn
