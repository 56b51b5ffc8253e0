#pragma once
// The application's local key monitors: while one is installed, every key press that reaches the
// application is handed to it and goes no further, so a combination the window would otherwise act
// on (Ctrl+Q, Ctrl+W) is recorded instead. On X11 it is an application-wide Qt event filter; tests
// use a scripted one.

#include "settings/recording/DuziKeyRecording.h"

#include <functional>
#include <memory>

namespace vorn {

// One installed monitor; destroying it removes it (also from inside its own handler).
class DuziKeyMonitor {
public:
    virtual ~DuziKeyMonitor() = default;
};

class DuziKeyEventMonitors {
public:
    using Handler = std::function<void(const DuziKeyEvent&)>;
    virtual ~DuziKeyEventMonitors() = default;
    virtual std::unique_ptr<DuziKeyMonitor> addMonitor(Handler handler) = 0;
};

} // namespace vorn
