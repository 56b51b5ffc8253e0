/*
 * Compares each newly published dialog with the flow's own and calls back once it no longer
 * matches, either at once or after a turn of the scheduler.
 */
#include "settings/apprings/DuziCaptureFlow.h"

#include "base/Scheduler.h"
#include "kit/DuziPromptCenter.h"

namespace vorn {

DuziDialogWatch::DuziDialogWatch(DuziPromptCenter& prompts, std::function<bool(const Uuid&)> ours,
                                 std::function<void()> gone, Scheduler* deferTo)
    : prompts_(prompts), ours_(std::move(ours)), gone_(std::make_shared<std::function<void()>>(std::move(gone)))
{
    // Held weakly so that a task still queued after the watch is destroyed finds nothing to lock.
    std::weak_ptr<std::function<void()>> weakGone = gone_;
    subscription_ = prompts_.dialog().subscribe([this, weakGone, deferTo](const std::shared_ptr<const DuziGlassDialog>&) {
        if (stillOurs()) return;
        if (!deferTo) {
            if (auto gone = weakGone.lock()) (*gone)();
            return;
        }
        deferTo->post([this, weakGone] {
            auto gone = weakGone.lock();
            // The lock is tested first because stillOurs() reads members, which exist only while
            // the watch does.
            if (!gone || stillOurs()) return;
            (*gone)();
        });
    });
}

bool DuziDialogWatch::stillOurs() const
{
    const auto& dialog = prompts_.dialog().value();
    return dialog && ours_(dialog->id);
}

} // namespace vorn
