#pragma once
// The real program's guard of the user's desktop: a DesktopWatchdog armed while the keyboard grab is
// held (the ring and the keyboard lock take it; the ring's windows fade within the watch's linger),
// which lets go of the program's holding windows through an X connection of its own when the main
// thread stops answering, and logs why. When the main thread answers again it closes the ring that
// was taken from under it, so that the windows' state and the server's agree. A quit signal left
// unanswered ends the process through `endUnanswered`.

#include "diagnostics/DuziLogFile.h"
#include "platform/x11/X11Connection.h"
#include "program/DesktopWatchdog.h"
#include "program/ProgramPlatform.h"

#include <functional>
#include <memory>
#include <mutex>

namespace vorn {

class X11KeyboardGrab;

class DesktopHoldWiring {
public:
    // `closeRing` runs on the main thread after a release, once it answers again; `alsoOnHeld` is
    // told when the keyboard is grabbed and let go (the test build's triggers).
    DesktopHoldWiring(ProgramPlatform& platform, DuziLogFile& logFile, std::function<void()> closeRing,
                      std::function<void(bool)> alsoOnHeld = nullptr);
    ~DesktopHoldWiring();
    DesktopHoldWiring(const DesktopHoldWiring&) = delete;
    DesktopHoldWiring& operator=(const DesktopHoldWiring&) = delete;

    // From any thread: lets go of the desktop now; the number of windows let go.
    int releaseNow();
    // On the quit countdown's thread: says so in the log, lets the desktop go and ends the process;
    // with status 0 when the quit had saved everything (only letting go was cut short).
    [[noreturn]] void endUnanswered(int signal, bool saved);

private:
    DuziLogFile& logFile_;
    std::unique_ptr<X11Connection> connection_; // the watchdog's own; touched only under releasing_
    std::mutex releasing_;
    X11KeyboardGrab* keyboard_ = nullptr;
    std::unique_ptr<DesktopWatchdog> watchdog_;
};

} // namespace vorn
