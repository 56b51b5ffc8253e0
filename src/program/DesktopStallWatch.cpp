#include "program/DesktopStallWatch.h"

namespace vorn {

void DesktopStallWatch::setHeld(bool held, double now)
{
    if (held_ && !held) lingerUntil_ = now + timing_.linger;
    held_ = held;
}

bool DesktopStallWatch::armed(double now) const
{
    return held_ || now < lingerUntil_;
}

DesktopStallWatch::Step DesktopStallWatch::step(double now)
{
    if (pingSentAt_) {
        if (!released_ && now - *pingSentAt_ >= timing_.stalledAfter) {
            released_ = true;
            return Step::release;
        }
        // Still waiting for an answer (the stall may outlast the hold, and its answer is what puts
        // things right).
        return Step::wait;
    }
    if (!armed(now)) return Step::sleep;
    pingSentAt_ = now;
    return Step::ping;
}

bool DesktopStallWatch::answered(double sentAt)
{
    if (!pingSentAt_ || *pingSentAt_ != sentAt) return false;
    pingSentAt_.reset();
    const bool back = released_;
    released_ = false;
    return back;
}

} // namespace vorn
