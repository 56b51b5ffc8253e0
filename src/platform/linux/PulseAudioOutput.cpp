/*
 * Plays mono float samples on a PulseAudio server through a threaded main loop, whose own thread
 * runs the callbacks. start() builds loop, context and stream in that order through connect(), or
 * uncorks a stream that already exists; disconnect() tears them down in reverse. The callbacks
 * take `this` as user data: the state callbacks record failures and wake the waits in connect()
 * and cork(), while writable() fills the buffer from the pull function. Callbacks run with the
 * loop's lock held, so other threads must take that lock before they touch the stream or the pull
 * function.
 */
#include "platform/linux/PulseAudioOutput.h"

#include <pulse/pulseaudio.h>

#include <algorithm>

namespace vorn {

namespace {

// The lock of a threaded main loop, held for a scope.
class LoopLock {
public:
    // The loop's own thread must not lock here, so nothing that takes a LoopLock may be called
    // from a callback.
    explicit LoopLock(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
    ~LoopLock() { pa_threaded_mainloop_unlock(loop_); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

} // namespace

PulseAudioOutput::PulseAudioOutput(std::string applicationName) : applicationName_(std::move(applicationName)) {}

PulseAudioOutput::~PulseAudioOutput()
{
    // Stops the loop's thread while the members its callbacks use still exist.
    disconnect();
}

void PulseAudioOutput::setPull(Pull pull)
{
    // Without a loop there is no thread that could be reading pull_, and no lock to take.
    if (!loop_) {
        pull_ = std::move(pull);
        return;
    }
    // Waits for a running write callback to end, so the old function is not in use once it has
    // been replaced.
    LoopLock lock(loop_);
    pull_ = std::move(pull);
}

bool PulseAudioOutput::isRunning() const
{
    // Both flags are atomic because failed_ is set on the loop's thread while this reads without
    // the lock.
    return stream_ && !failed_ && !corked_;
}

bool PulseAudioOutput::start()
{
    if (stream_ && failed_) disconnect(); // the server went away: build everything again
    if (!stream_) return connect();
    // A stream that will not uncork is given up and replaced by a new connection.
    if (corked_ && !cork(false)) {
        disconnect();
        return connect();
    }
    return isRunning();
}

void PulseAudioOutput::pause()
{
    if (stream_ && !failed_ && !corked_) cork(true);
}

bool PulseAudioOutput::connect()
{
    failed_ = false;
    corked_ = false;
    loop_ = pa_threaded_mainloop_new();
    if (!loop_) return false;
    if (pa_threaded_mainloop_start(loop_) < 0) {
        disconnect();
        return false;
    }
    // The lock must be released before the disconnect() below, since stopping the loop joins its
    // thread, which needs the lock to finish. The inner block sees to that.
    bool ready = false;
    {
        LoopLock lock(loop_);
        pa_proplist* properties = pa_proplist_new();
        pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, applicationName_.c_str());
        pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "event");
        context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), applicationName_.c_str(), properties);
        pa_proplist_free(properties);
        if (context_) {
            pa_context_set_state_callback(context_, &PulseAudioOutput::contextChanged, this);
            if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOFLAGS, nullptr) >= 0) {
                for (;;) {
                    const pa_context_state_t state = pa_context_get_state(context_);
                    if (state == PA_CONTEXT_READY) break;
                    if (!PA_CONTEXT_IS_GOOD(state)) break;
                    // Waiting releases the lock so the loop's thread can work, then takes it
                    // again. The state is read under the lock before each wait, so a change cannot
                    // slip in between; contextChanged() signals the wake-up.
                    pa_threaded_mainloop_wait(loop_);
                }
            }
        }
        if (context_ && pa_context_get_state(context_) == PA_CONTEXT_READY) {
            const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(sampleRate), 1};
            stream_ = pa_stream_new(context_, "ring sounds", &spec, nullptr);
            if (stream_) {
                pa_stream_set_state_callback(stream_, &PulseAudioOutput::streamChanged, this);
                pa_stream_set_write_callback(stream_, &PulseAudioOutput::writable, this);
                pa_buffer_attr attributes{};
                // The value -1 leaves a field to the server; only the target length is chosen
                // here.
                attributes.maxlength = static_cast<std::uint32_t>(-1);
                // At 44100 Hz, 20 ms is 882 frames of 4 bytes, so 3528 bytes.
                attributes.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(20 * PA_USEC_PER_MSEC, &spec));
                attributes.prebuf = static_cast<std::uint32_t>(-1);
                attributes.minreq = static_cast<std::uint32_t>(-1);
                attributes.fragsize = static_cast<std::uint32_t>(-1);
                // With the latency flag the server counts the device's buffer towards the target
                // length, instead of adding it on top.
                const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE
                                                                  | PA_STREAM_INTERPOLATE_TIMING);
                if (pa_stream_connect_playback(stream_, nullptr, &attributes, flags, nullptr, nullptr) >= 0) {
                    for (;;) {
                        const pa_stream_state_t state = pa_stream_get_state(stream_);
                        if (state == PA_STREAM_READY) {
                            ready = true;
                            break;
                        }
                        if (!PA_STREAM_IS_GOOD(state)) break;
                        pa_threaded_mainloop_wait(loop_);
                    }
                }
            }
        }
    }
    if (!ready) {
        disconnect();
        return false;
    }
    return true;
}

void PulseAudioOutput::disconnect()
{
    if (!loop_) return;
    // Must be called without the lock. Once it returns no callback can run, so the rest needs no
    // locking.
    pa_threaded_mainloop_stop(loop_);
    if (stream_) {
        // Cleared first, as disconnecting changes the state and the callback would record that as
        // a failure.
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
    pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
    corked_ = false;
}

bool PulseAudioOutput::cork(bool corked)
{
    LoopLock lock(loop_);
    // The request only completes on the loop's thread; operationDone() or a state callback ends
    // the wait below. The failure test keeps a lost server from leaving the caller waiting.
    pa_operation* operation = pa_stream_cork(stream_, corked ? 1 : 0, &PulseAudioOutput::operationDone, this);
    if (!operation) return false;
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING && !failed_) pa_threaded_mainloop_wait(loop_);
    pa_operation_unref(operation);
    if (failed_) return false;
    // Set only after the wait, so a failed request leaves the old value.
    corked_ = corked;
    return true;
}

void PulseAudioOutput::contextChanged(pa_context* context, void* self)
{
    auto& output = *static_cast<PulseAudioOutput*>(self);
    const pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED) output.failed_ = true;
    pa_threaded_mainloop_signal(output.loop_, 0);
}

void PulseAudioOutput::streamChanged(pa_stream* stream, void* self)
{
    auto& output = *static_cast<PulseAudioOutput*>(self);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) output.failed_ = true;
    pa_threaded_mainloop_signal(output.loop_, 0);
}

void PulseAudioOutput::operationDone(pa_stream*, int, void* self)
{
    pa_threaded_mainloop_signal(static_cast<PulseAudioOutput*>(self)->loop_, 0);
}

void PulseAudioOutput::writable(pa_stream* stream, std::size_t bytes, void* self)
{
    auto& output = *static_cast<PulseAudioOutput*>(self);
    void* data = nullptr;
    // Goes in as the size asked for and comes back as the room given, so the frame count follows
    // it and not `bytes`.
    std::size_t size = bytes;
    if (pa_stream_begin_write(stream, &data, &size) < 0 || !data) return;
    const std::size_t frames = size / sizeof(float);
    auto* samples = static_cast<float*>(data);
    if (output.pull_) {
        output.pull_(samples, frames);
    } else {
        // Silence keeps the stream supplied while no pull function is set.
        std::fill(samples, samples + frames, 0.0f);
    }
    pa_stream_write(stream, data, frames * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE);
}

} // namespace vorn
