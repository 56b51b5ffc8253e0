#pragma once
// When the preview card shows: once the desktop picture is ready, and at the latest 2 s after it
// started waiting, on the bare plate if need be, so a picture load that never ends cannot keep the
// ring page empty.

#include "base/Published.h"
#include "base/Subscription.h"
#include "base/TimerHandle.h"

#include <functional>

namespace vorn {

class Scheduler;

class DuziCardReveal {
public:
    static constexpr double kLongestWait = 2;

    DuziCardReveal(Scheduler& scheduler, Published<bool>& pictureFinished, std::function<void()> changed);
    ~DuziCardReveal() { timeout_.cancel(); }
    DuziCardReveal(const DuziCardReveal&) = delete;
    DuziCardReveal& operator=(const DuziCardReveal&) = delete;

    bool visible() const { return finished_ || waitedOut_; }

private:

    bool finished_ = false;
    bool waitedOut_ = false;
    std::function<void()> changed_;
    Subscription watch_;
    TimerHandle timeout_;
};

} // namespace vorn
