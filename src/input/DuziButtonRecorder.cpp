#include "input/DuziButtonRecorder.h"

namespace vorn {

DuziButtonRecorder::DuziButtonRecorder(Wiring wiring)
    : wiring_(std::move(wiring)), self_(std::make_shared<DuziButtonRecorder*>(this))
{
}

void DuziButtonRecorder::cancel()
{
    if (!active_) return;
    const auto kind = *active_;
    active_.reset();
    ++generation_;
    if (kind == DuziButtonRecordingKind::standard) {
        if (wiring_.cancelStandard) wiring_.cancelStandard();
    } else if (wiring_.cancelDevice) {
        wiring_.cancelDevice();
    }
}

bool DuziButtonRecorder::recordDevice(Completion completion)
{
    cancel();
    if (!deviceAllowed()) return false;
    const int g = ++generation_;
    active_ = DuziButtonRecordingKind::device;
    if (!wiring_.startDevice) return true;
    std::weak_ptr<DuziButtonRecorder*> weak = self_;
    wiring_.startDevice([weak, g, completion = std::move(completion)](const DuziHIDSignature& s) {
        const auto self = weak.lock();
        if (!self || !*self) return;
        DuziButtonRecorder& recorder = **self;
        if (recorder.active_ != DuziButtonRecordingKind::device || recorder.generation_ != g) return;
        recorder.active_.reset();
        DuziButtonRecordingOutcome outcome;
        outcome.signature = s;
        outcome.kind = s.usagePage == 9 ? DuziButtonRecordingOutcome::Kind::useSetInstead
                                        : DuziButtonRecordingOutcome::Kind::device;
        if (completion) completion(outcome);
    });
    return true;
}

} // namespace vorn
