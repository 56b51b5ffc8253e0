#pragma once
// The tray icon's turn: every so often the program's symbol rotates by 45 degrees with a slight swell
// (36 frames over 1.1 seconds), rests 7 seconds and turns again; the first turn comes 3 seconds after
// a start or the end of a pause. It holds still while the system or the screens sleep, while the
// session is not the active one, under reduced motion, while no tray shows the icon and after five
// minutes without input, rechecking every 4 seconds during that last pause. Main thread only; the
// timers run on the Scheduler.

#include "base/TimerHandle.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorn {

class Scheduler;

// What is sampled at each decision; the sleep and session flags arrive as events instead.
struct DuziStatusIconSample {
    // The displays are off or the screen saver runs, as read from the display server (which tells no
    // event when they come back, so such a pause is rechecked like one for lack of input).
    bool screensOff = false;
    bool reduceMotion = false;
    bool itemVisible = true;
    double idleSeconds = 0; // since the last input event
};

struct DuziStatusIconConditions {
    bool systemAsleep = false;
    bool screensAsleep = false;
    bool sessionInactive = false;
    DuziStatusIconSample sample;
};

// The first reason that holds, in this order: "system asleep", "screens asleep", "session not active",
// "reduced motion", "tray icon not visible", "no input" (idle strictly longer than the limit).
std::optional<std::string> statusIconPauseReason(const DuziStatusIconConditions& conditions, double idleLimit);

// One frame of a turn: frame i of 1…36 as rotation (radians, negative turns clockwise on screen) and scale.
struct DuziStatusIconPose {
    double rotation = 0;
    double scale = 1;
};
DuziStatusIconPose statusIconPose(int frame);

class DuziStatusIconAnimator {
public:
    static constexpr int frameCount = 36;
    static constexpr double turnSeconds = 1.1;
    static constexpr double firstTurnDelay = 3;
    static constexpr double restSeconds = 7;
    static constexpr double idleLimit = 300;
    static constexpr double recheckSeconds = 4;
    static constexpr double wakeInterval = 1; // at most one wake from "no input" a second
    static constexpr const char* noInput = "no input";
    static constexpr const char* screensAsleep = "screens asleep";

    // `show` receives 0 for the still picture and 1…36 for the frames of a turn.
    DuziStatusIconAnimator(Scheduler& scheduler, std::function<DuziStatusIconSample()> sample,
                           std::function<void(int frame)> show);
    ~DuziStatusIconAnimator();
    DuziStatusIconAnimator(const DuziStatusIconAnimator&) = delete;
    DuziStatusIconAnimator& operator=(const DuziStatusIconAnimator&) = delete;

    // Ends every timer, forgets the pause and shows the still picture.
    void stop();
    // Decides between pausing and (re)starting.
    void reevaluate();

    // Events from the desktop.
    void systemWillSleep() { systemAsleep_ = true; reevaluate(); }
    void systemDidWake() { systemAsleep_ = false; reevaluate(); }
    void screensDidSleep() { screensAsleep_ = true; reevaluate(); }
    void screensDidWake() { screensAsleep_ = false; reevaluate(); }
    void sessionResignedActive() { sessionInactive_ = true; reevaluate(); }
    void sessionBecameActive() { sessionInactive_ = false; reevaluate(); }
    // Another app came to the front or the desktop changed: ends a "no input" pause at once when
    // input has come meanwhile.
    void wakeIfIdle();

    const std::optional<std::string>& suspendedFor() const { return suspendedFor_; }
    bool isTurning() const { return frameTimer_.isActive(); }
    bool isWaiting() const { return idleTimer_.isActive(); }
    bool isRechecking() const { return recheckTimer_.isActive(); }

private:
    DuziStatusIconConditions conditions() const;
    void suspend(const std::string& reason);
    void scheduleIdle(double seconds);
    void startCycle();
    void advanceFrame();
    template <class F>
    std::function<void()> weakly(F work);

    Scheduler& scheduler_;
    std::function<DuziStatusIconSample()> sample_;
    std::function<void(int)> show_;
    std::shared_ptr<DuziStatusIconAnimator*> self_;
    TimerHandle idleTimer_, frameTimer_, recheckTimer_;
    int frameIndex_ = 0;
    double lastInputCheck_;
    bool systemAsleep_ = false, screensAsleep_ = false, sessionInactive_ = false;
    std::optional<std::string> suspendedFor_;
};

} // namespace vorn
