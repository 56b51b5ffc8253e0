#include "program/DesktopHoldWiring.h"

#include "platform/x11/X11DesktopRelease.h"
#include "platform/x11/X11KeyboardGrab.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

namespace vorn {

namespace {

#ifdef VORN_TEST_HOOKS
// The test build only: the main thread sleeps this long, once, shortly after a ring first takes the
// keyboard, so that the end-to-end cases can see the desktop let go while it does not answer.
double testHangSeconds()
{
    const char* text = std::getenv("VORN_TEST_HANG_MAIN_SECONDS");
    if (!text || !*text) return 0;
    const double seconds = std::strtod(text, nullptr);
    return seconds > 0 && seconds <= 120 ? seconds : 0;
}
#endif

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

DesktopHoldWiring::DesktopHoldWiring(ProgramPlatform& platform, DuziLogFile& logFile, std::function<void()> closeRing)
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
                logFile_.logLine("error", "watchdog: " + why + "; let go of the keyboard and " + std::to_string(released)
                                              + " window(s) so that the desktop answers");
            },
        .recovered =
            [this, closeRing = std::move(closeRing)] {
                logFile_.logLine("notice", "watchdog: the main thread answers again");
                if (closeRing) closeRing();
            },
    });
    if (!keyboard_) return;
#ifdef VORN_TEST_HOOKS
    const double hang = testHangSeconds();
#else
    const double hang = 0;
#endif
    keyboard_->setHeldObserver([this, &scheduler = platform.scheduler(), hang, hung = false](bool held) mutable {
        watchdog_->setHeld(held);
        if (held && hang > 0 && !hung) {
            hung = true;
            scheduler.postAfter(0.3, [this, hang] {
                logFile_.logLine("notice", "test: the main thread stops answering for " + std::to_string(hang) + " s");
                const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(hang);
                while (std::chrono::steady_clock::now() < until) std::this_thread::sleep_until(until);
            });
        }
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

void DesktopHoldWiring::endUnanswered(int signal)
{
    const int released = releaseNow();
    logFile_.logLine("error", std::string("quit: ") + quitSignalName(signal) + " was not answered within 1.5 s; let go of "
                                  + std::to_string(released) + " window(s) and ended before the orderly quit finished");
    logFile_.flush();
    ::_exit(128 + signal);
}

} // namespace vorn
