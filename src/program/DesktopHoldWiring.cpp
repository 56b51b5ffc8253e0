#include "program/DesktopHoldWiring.h"

#include "platform/x11/X11DesktopRelease.h"
#include "platform/x11/X11KeyboardGrab.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace vorn {

namespace {


const char* quitSignalName(int signal)
{
    switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "a quit signal";
    }
}

} // namespace

DesktopHoldWiring::DesktopHoldWiring(ProgramPlatform& platform, DuziLogFile& logFile, std::function<void()> closeRing,
                                     std::function<void(bool)> alsoOnHeld)
    : logFile_(logFile), keyboard_(dynamic_cast<X11KeyboardGrab*>(platform.keyboard()))
{
    if (!platform.hasDisplay()) return;
    connection_ = X11Connection::open();
    if (!connection_) {
        logFile_.logLine("error", "watchdog: no X connection of its own; a main thread that stops answering could hold the desktop");
        return;
    }
    watchdog_ = std::make_unique<DesktopWatchdog>(DesktopWatchdogSetup{
        .main = platform.scheduler(),
        .release =
            [this](const std::string& why) {
                const int released = releaseNow();
                logFile_.logLine("error", "watchdog: " + why + "; let go of " + std::to_string(released)
                                              + " window(s) holding the keyboard or the screen");
            },
        .recovered =
            [this, closeRing = std::move(closeRing)] {
                logFile_.logLine("notice", "watchdog: the main thread answers again");
                if (closeRing) closeRing();
            },
    });
    if (!keyboard_) return;
    keyboard_->setHeldObserver([this, alsoOnHeld = std::move(alsoOnHeld)](bool held) {
        watchdog_->setHeld(held);
        if (alsoOnHeld) alsoOnHeld(held);
    });
}

DesktopHoldWiring::~DesktopHoldWiring()
{
    if (keyboard_) keyboard_->setHeldObserver(nullptr);
    watchdog_.reset();
}

int DesktopHoldWiring::releaseNow()
{
    std::lock_guard lock(releasing_);
    return connection_ ? releaseHoldingWindows(*connection_, ::getpid()) : 0;
}

void DesktopHoldWiring::endUnanswered(int signal, bool saved)
{
    const int released = releaseNow();
    if (saved) {
        logFile_.logLine("notice", std::string("quit: after ") + quitSignalName(signal)
                                       + " everything was saved, but letting go took too long; let go of "
                                       + std::to_string(released) + " window(s) and ended");
    } else {
        logFile_.logLine("error", std::string("quit: ") + quitSignalName(signal) + " was not answered in time; let go of "
                                      + std::to_string(released) + " window(s) and ended before the orderly quit finished");
    }
    logFile_.flush();
    ::_exit(saved ? 0 : 128 + signal);
}

} // namespace vorn
