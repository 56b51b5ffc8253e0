#pragma once
// The X server's own word on the screen saver and display power: the screen-saver extension's
// "on" notification, and the DPMS state read on demand. Used by the keyboard lock's watches.

#include "platform/x11/X11Connection.h"

#include <functional>

namespace vorn {

class X11ScreenSaverWatch {
public:
    explicit X11ScreenSaverWatch(X11Connection& connection);
    ~X11ScreenSaverWatch();
    X11ScreenSaverWatch(const X11ScreenSaverWatch&) = delete;
    X11ScreenSaverWatch& operator=(const X11ScreenSaverWatch&) = delete;

    bool hasScreenSaverExtension() const { return eventBase_ >= 0; }
    // `onSaverStarted` runs on the main thread each time the screen saver turns on, until stop().
    void start(std::function<void()> onSaverStarted);
    void stop();
    // True when the server does power management, has it enabled, and the displays are not on.
    bool displaysAsleep() const;

private:
    void onEvent(const _XEvent& event);

    X11Connection& connection_;
    std::function<void()> onSaverStarted_;
    int eventBase_ = -1;
    int listener_ = 0;
};

} // namespace vorn
