#include "settings/recording/DuziKeyRecorder.h"

#include <utility>

namespace vorn {

DuziKeyRecorder::DuziKeyRecorder(DuziKeyEventMonitors& monitors, std::uint64_t mask, OnKeys onKeys,
                                 DuziPlainKeys plainKeys)
    : monitors_(monitors), mask_(mask), onKeys_(std::move(onKeys)), plainKeys_(plainKeys)
{
}

DuziKeyRecorder::~DuziKeyRecorder()
{
    *alive_ = false;
    monitor_.reset();
}

void DuziKeyRecorder::toggle()
{
    const bool wasRecording = isRecording();
    stop();
    if (wasRecording) return;
    monitor_ = monitors_.addMonitor([this, alive = std::weak_ptr<bool>(alive_)](const DuziKeyEvent& event) {
        const auto flag = alive.lock();
        if (!flag || !*flag) return;
        handle(event);
    });
    changed();
}

void DuziKeyRecorder::stop()
{
    if (!monitor_) return;
    monitor_.reset();
    changed();
}

void DuziKeyRecorder::handle(const DuziKeyEvent& event)
{
    using Step = DuziKeyRecordingOutcome::Step;
    const auto outcome = DuziKeyRecording::judge(event, mask_, plainKeys_);
    const std::shared_ptr<bool> alive = alive_;
    switch (outcome.step) {
    case Step::keepListening:
        return;
    case Step::cancel:
        stop();
        if (*alive && onCancel) onCancel();
        return;
    case Step::record: {
        // A copy: the callback may destroy this recorder, and with it the member.
        const OnKeys onKeys = onKeys_;
        const bool taken = onKeys ? onKeys(outcome.keystroke) : true;
        if (*alive && taken) stop();
        return;
    }
    }
}

void DuziKeyRecorder::changed()
{
    if (onStateChange) onStateChange();
}

} // namespace vorn
