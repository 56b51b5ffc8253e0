#pragma once
// The ring sounds' output on the desktop's PulseAudio server (PipeWire serves the same protocol):
// one playback stream of mono 32-bit float frames at 44100 Hz with about 20 ms of latency, fed from
// the server's thread through the pull callback. Pausing corks the stream. When the server goes
// away or the stream fails, the output reports that it is not running and the next start connects
// again from scratch.

#include "platform/AudioOutput.h"

#include <atomic>
#include <string>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

namespace vorn {

class PulseAudioOutput final : public AudioOutput {
public:
    // `applicationName` is what the server's volume controls show.
    explicit PulseAudioOutput(std::string applicationName);
    ~PulseAudioOutput() override;
    PulseAudioOutput(const PulseAudioOutput&) = delete;
    PulseAudioOutput& operator=(const PulseAudioOutput&) = delete;

    void setPull(Pull pull) override;
    bool start() override;
    void pause() override;
    bool isRunning() const override;

private:
    bool connect();
    void disconnect();
    bool cork(bool corked);
    static void contextChanged(pa_context* context, void* self);
    static void streamChanged(pa_stream* stream, void* self);
    static void writable(pa_stream* stream, std::size_t bytes, void* self);
    static void operationDone(pa_stream* stream, int success, void* self);

    std::string applicationName_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    Pull pull_; // guarded by the main loop's lock
    std::atomic<bool> failed_{false};
    std::atomic<bool> corked_{false};
};

} // namespace vorn
