#include "platform/fake/RecordingAudioOutput.h"

namespace vorn {

void RecordingAudioOutput::setPull(Pull pull)
{
    std::lock_guard lock(mutex_);
    pull_ = std::move(pull);
}

bool RecordingAudioOutput::start()
{
    if (running_) return true;
    const int failing = failingStarts_;
    if (failing != 0) {
        if (failing > 0) failingStarts_ = failing - 1;
        ++failedStarts_;
        return false;
    }
    ++starts_;
    running_ = true;
    return true;
}

void RecordingAudioOutput::pause()
{
    if (!running_) return;
    ++pauses_;
    running_ = false;
}

std::vector<float> RecordingAudioOutput::pull(std::size_t count)
{
    std::vector<float> frames(count, 0.0f);
    std::lock_guard lock(mutex_);
    if (pull_) pull_(frames.data(), frames.size());
    return frames;
}

} // namespace vorn
