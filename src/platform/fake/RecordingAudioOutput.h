#pragma once
// An audio output for tests: nothing plays by itself; the test pulls frames when it wants them and
// reads how often the stream was started and paused. Starts can be made to fail, a given number of
// times or for good, as an output without a server does.

#include "platform/AudioOutput.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace vorn {

class RecordingAudioOutput final : public AudioOutput {
public:
    void setPull(Pull pull) override;
    bool start() override;
    void pause() override;
    bool isRunning() const override { return running_; }

    // The next `count` starts fail (negative: every start fails).
    void failStarts(int count) { failingStarts_ = count; }
    // The server went away: the stream stops without a pause.
    void drop() { running_ = false; }

    // Pulls `count` frames through the callback, as the output thread would; zeros without one.
    std::vector<float> pull(std::size_t count);

    int starts() const { return starts_; }
    int failedStarts() const { return failedStarts_; }
    int pauses() const { return pauses_; }

private:
    mutable std::mutex mutex_;
    Pull pull_;
    std::atomic<bool> running_{false};
    std::atomic<int> failingStarts_{0};
    std::atomic<int> starts_{0};
    std::atomic<int> failedStarts_{0};
    std::atomic<int> pauses_{0};
};

} // namespace vorn
