/*
 * Feeds visible() from two inputs, the published picture state and a one-shot timeout, and runs
 * changed_ only when the combined answer flips, so a picture that finishes after the timeout
 * reports nothing.
 */
#include "settings/preview/DuziCardReveal.h"

#include "base/Scheduler.h"

namespace vorn {

DuziCardReveal::DuziCardReveal(Scheduler& scheduler, Published<bool>& pictureFinished, std::function<void()> changed)
    : finished_(pictureFinished.value()), changed_(std::move(changed))
{
    watch_ = pictureFinished.subscribe([this](bool finished) {
        const bool was = visible();
        finished_ = finished;
        if (visible() != was && changed_) changed_();
    });
    if (!finished_)
        timeout_ = scheduler.postAfter(kLongestWait, [this] {
            const bool was = visible();
            waitedOut_ = true;
            if (visible() != was && changed_) changed_();
        });
}

} // namespace vorn
