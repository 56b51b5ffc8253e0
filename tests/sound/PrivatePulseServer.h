#pragma once
// A PulseAudio server of the test's own: no cookie, no D-Bus, one float32 mono null sink at 44100 Hz
// ("vorn_test") whose monitor can be recorded, on a socket in a fresh folder. The server ends with
// the object, or with the test process (parent-death signal).

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vorn::test {

class PrivatePulseServer {
public:
    PrivatePulseServer();
    ~PrivatePulseServer();
    PrivatePulseServer(const PrivatePulseServer&) = delete;
    PrivatePulseServer& operator=(const PrivatePulseServer&) = delete;

    bool running() const { return pid_ > 0 && failure_.empty(); }
    const std::string& failure() const { return failure_; }
    // The value for PULSE_SERVER.
    std::string address() const { return "unix:" + (folder_ / "native").string(); }
    void stop();
    bool start();

private:
    std::filesystem::path folder_;
    pid_t pid_ = -1;
    std::string failure_;
};

// Records the null sink's monitor with parec from now until stop.
class MonitorRecording {
public:
    MonitorRecording(const PrivatePulseServer& server, std::filesystem::path rawFile);
    ~MonitorRecording();
    MonitorRecording(const MonitorRecording&) = delete;
    MonitorRecording& operator=(const MonitorRecording&) = delete;
    // Waits until parec delivers frames (it connects slowly on a busy machine); false after 15 s.
    bool waitUntilRecording() const;
    // Waits until `seconds` more of recording have arrived.
    void waitForMore(double seconds) const;
    // Ends the recording and returns its samples.
    std::vector<float> stop();

private:
    std::filesystem::path file_;
    pid_t pid_ = -1;
};

} // namespace vorn::test
