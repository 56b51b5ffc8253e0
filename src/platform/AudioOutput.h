#pragma once
// The sound device as the ring sounds see it: one mono stream of 32-bit float frames at 44100 Hz that
// pulls its frames from a callback on the output's own thread. Starting may fail (no server, no
// device); pausing keeps the stream so that the next start is quick. An output whose server went away
// reports that it is not running; the next start builds it again.
//
// start, pause and isRunning are called from one thread at a time (the sound queue); setPull may be
// called from any thread and takes effect before it returns, so the owner of the callback can go away
// after clearing it.

#include <cstddef>
#include <functional>

namespace vorn {

class AudioOutput {
public:
    static constexpr int sampleRate = 44100;

    // Fills `frames` with `count` mono samples; called on the output's thread.
    using Pull = std::function<void(float* frames, std::size_t count)>;

    virtual ~AudioOutput() = default;

    virtual void setPull(Pull pull) = 0;
    // Starts or resumes the stream; false when it cannot play.
    virtual bool start() = 0;
    virtual void pause() = 0;
    virtual bool isRunning() const = 0;
};

} // namespace vorn
