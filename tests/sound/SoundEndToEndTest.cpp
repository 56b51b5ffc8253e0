// The ring sounds through a real PulseAudio server: the program's bank and its PulseAudio output
// play into a private server's null sink, whose monitor is recorded and compared with the
// synthesised sound. Also: the server going away and coming back between two sounds.

#include <gtest/gtest.h>

#include "PrivatePulseServer.h"
#include "RunningVorn.h"
#include "XvfbServer.h"
#include "base/FakeScheduler.h"
#include "platform/linux/PulseAudioOutput.h"
#include "sound/DuziSoundBank.h"
#include "sound/DuziSoundSynthesis.h"

#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <csignal>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vorn::test {
namespace {

using namespace std::chrono_literals;

struct Match {
    double correlation = 0;
    double peakRatio = 0;
};

std::size_t onset(const std::vector<float>& x, float threshold)
{
    for (std::size_t i = 0; i < x.size(); ++i)
        if (std::fabs(x[i]) > threshold) return i;
    return x.size();
}

// The best normalised correlation of `reference` against the recording near their onsets, and the
// ratio of their peaks.
Match compare(const std::vector<float>& recording, const DuziSoundSamples& reference)
{
    Match best;
    long bestLag = 0;
    const std::size_t recordedOnset = onset(recording, 0.01f);
    const std::size_t referenceOnset = onset(reference, 0.01f);
    if (recordedOnset == recording.size() || referenceOnset == reference.size()) return best;
    const long guess = static_cast<long>(recordedOnset) - static_cast<long>(referenceOnset);
    for (long lag = guess - 400; lag <= guess + 400; ++lag) {
        double product = 0, recordedEnergy = 0, referenceEnergy = 0;
        for (std::size_t j = 0; j < reference.size(); ++j) {
            const long at = lag + static_cast<long>(j);
            const double r = at >= 0 && at < static_cast<long>(recording.size()) ? recording[static_cast<std::size_t>(at)] : 0.0;
            product += r * reference[j];
            recordedEnergy += r * r;
            referenceEnergy += double(reference[j]) * reference[j];
        }
        const double correlation = product / std::sqrt(recordedEnergy * referenceEnergy + 1e-30);
        if (correlation > best.correlation) {
            best.correlation = correlation;
            bestLag = lag;
        }
    }
    // Peaks over the aligned span only: later sounds in the recording are not compared.
    float recordedPeak = 0, referencePeak = 0;
    for (std::size_t j = 0; j < reference.size(); ++j) {
        const long at = bestLag + static_cast<long>(j);
        if (at >= 0 && at < static_cast<long>(recording.size()))
            recordedPeak = std::max(recordedPeak, std::fabs(recording[static_cast<std::size_t>(at)]));
    }
    for (const float s : reference) referencePeak = std::max(referencePeak, std::fabs(s));
    best.peakRatio = recordedPeak / referencePeak;
    return best;
}

void keepAsArtifact(const std::vector<float>& samples, const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts" / "sound";
    std::filesystem::create_directories(folder);
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    if (SNDFILE* file = sf_open((folder / name).c_str(), SFM_WRITE, &info)) {
        sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
        sf_close(file);
    }
}

// The stream's latency in these tests, which the PulseAudio client library takes over the 20 ms the
// output asks for. Test machines are often virtual and busy, and their scheduler can hold a thread up
// for 50 ms or more; with 20 ms queued the server then runs dry and its gaps and catch-up rewinds
// alter the recording, which says nothing about what we delivered.
constexpr const char* streamLatency = "250";

class SoundEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No skip: a machine without a working server fails this test.
        ASSERT_TRUE(server.running()) << server.failure();
        ::setenv("PULSE_SERVER", server.address().c_str(), 1);
        ::setenv("PULSE_LATENCY_MSEC", streamLatency, 1);
    }
    void TearDown() override
    {
        ::unsetenv("PULSE_SERVER");
        ::unsetenv("PULSE_LATENCY_MSEC");
    }

    // Plays the event at volume 0.5 and returns the recording of the sink from before it started
    // to a while after it ended.
    std::vector<float> playAndRecord(DuziSoundBank& bank, DuziSoundEvent event, const std::string& rawName)
    {
        MonitorRecording recording(server, artifacts / rawName);
        EXPECT_TRUE(recording.waitUntilRecording());
        bank.play(event, DuziThemeKind::original, 0.5, 1.0f, 0.07);
        bank.waitForSoundQueue();
        recording.waitForMore(static_cast<double>(duziSynthesisedLength(event, DuziThemeKind::original)) / 44100 + 0.5);
        return recording.stop();
    }

    static Match bestOfTheVariants(const std::vector<float>& recorded, DuziSoundEvent event)
    {
        const float scale = static_cast<float>(std::pow(0.5, 1.3));
        Match best;
        for (int variant = 0; variant < 3; ++variant) {
            DuziSoundSamples reference = duziSynthesise(event, DuziThemeKind::original, variant);
            for (float& s : reference) s *= scale;
            const Match match = compare(recorded, reference);
            if (match.correlation > best.correlation) best = match;
        }
        return best;
    }

    static bool deliveredUnaltered(const Match& match)
    {
        return match.correlation > 0.99 && std::fabs(match.peakRatio - 1.0) <= 0.03;
    }

    // Plays and records until one recording holds the sound unaltered, at most three times: on a
    // machine busy with other work the server can run dry for a moment and insert silence, which is
    // the machine's doing, not ours. A sound altered three times over is a fault.
    void expectDeliveredUnaltered(DuziSoundBank& bank, DuziSoundEvent event, const std::string& name)
    {
        Match match;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const std::vector<float> recorded = playAndRecord(bank, event, name + ".raw");
            keepAsArtifact(recorded, name + "-recorded.wav");
            ASSERT_GT(recorded.size(), 44100u);
            match = bestOfTheVariants(recorded, event);
            if (deliveredUnaltered(match)) break;
        }
        EXPECT_GT(match.correlation, 0.99);
        EXPECT_NEAR(match.peakRatio, 1.0, 0.03);
    }

    PrivatePulseServer server;
    std::filesystem::path artifacts = [] {
        const auto folder = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts" / "sound";
        std::filesystem::create_directories(folder);
        return folder;
    }();
};

TEST_F(SoundEndToEnd, TheOpenSoundReachesTheServerAsSynthesised)
{
    FakeScheduler clock;
    PulseAudioOutput output("Vorn test");
    DuziSoundBank bank({clock, output, DuziUserSounds({}), {}});
    expectDeliveredUnaltered(bank, DuziSoundEvent::open, "open");

    clock.advance(10); // the idle pause corks the stream
    bank.waitForSoundQueue();
    EXPECT_FALSE(output.isRunning());
}

TEST_F(SoundEndToEnd, AServerThatWentAwayIsReachedAgainByTheNextSound)
{
    FakeScheduler clock;
    PulseAudioOutput output("Vorn test");
    DuziSoundBank bank({clock, output, DuziUserSounds({}), {}});
    bank.play(DuziSoundEvent::hover, DuziThemeKind::original, 0.5, 1.0f, 0.07);
    bank.waitForSoundQueue();
    EXPECT_TRUE(output.isRunning());

    server.stop();
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(output.isRunning()); // the stream saw its server go
    bank.play(DuziSoundEvent::select, DuziThemeKind::original, 0.5, 1.0f, 0.07); // no server: dropped
    bank.waitForSoundQueue();
    EXPECT_FALSE(output.isRunning());

    ASSERT_TRUE(server.start()) << server.failure();
    clock.advance(1);
    expectDeliveredUnaltered(bank, DuziSoundEvent::select, "select-after-restart");
}

// The real program, started as a user would start it under its own X server with PULSE_SERVER
// pointing at the private server; the starter ring opened with its shortcut, the pointer on its hub.
class RealProgram {
public:
    RealProgram(const std::filesystem::path& home, const std::string& display, const std::string& pulse)
        : program_(startIn(home, display, pulse))
    {
    }
    ~RealProgram() { program_.stop(5s, 50ms); }
    std::string logText() const { return program_.logText(); }
    bool waitUntilWarm() const { return program_.waitUntilWarm(); }
    bool waitForLog(const std::string& text, std::chrono::milliseconds timeout = 20s) const
    {
        return program_.waitForLog(text, timeout, 50ms);
    }

private:
    static RunningVorn::Start startIn(const std::filesystem::path& home, const std::string& display, const std::string& pulse)
    {
        for (const char* folder : {"config", "state", "data", "runtime"}) std::filesystem::create_directories(home / folder);
        ::chmod((home / "runtime").c_str(), 0700);
        return {{
                    "DISPLAY=" + display,
                    "PULSE_SERVER=" + pulse,
                    std::string("PULSE_LATENCY_MSEC=") + streamLatency,
                    "XDG_CONFIG_HOME=" + (home / "config").string(),
                    "XDG_STATE_HOME=" + (home / "state").string(),
                    "XDG_DATA_HOME=" + (home / "data").string(),
                    "XDG_RUNTIME_DIR=" + (home / "runtime").string(),
                    "HOME=" + home.string(),
                    "QT_QPA_PLATFORM=xcb",
                    "PATH=/usr/bin:/bin",
                    vornLeakSuppressions(),
                },
                {},
                home / "output.txt",
                home / "state" / "vorn" / "Vorn.log"};
    }

    RunningVorn program_;
};

int xdotool(const std::string& display, const std::string& arguments)
{
    return std::system(("DISPLAY=" + display + " xdotool " + arguments + " >/dev/null 2>&1").c_str());
}

TEST_F(SoundEndToEnd, TheProgramPlaysTheStarterRingsOpenSound)
{
    const std::filesystem::path program = std::filesystem::path(VORN_BINARY_DIR) / "vorn";
    ASSERT_TRUE(std::filesystem::exists(program)) << "the program is not built: " << program;
    XvfbServer xvfb;
    ASSERT_TRUE(xvfb.running()) << xvfb.failure();
    const std::filesystem::path home = artifacts / ("program-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    RealProgram vorn(home, xvfb.displayName(), server.address());
    ASSERT_TRUE(vorn.waitForLog("started with", kProgramStart)) << vorn.logText();
    // The shortcut is claimed and the sounds are warmed; the warm-up no longer holds the main thread,
    // which would hold back the ring (and its sound) past the recording.
    ASSERT_TRUE(vorn.waitUntilWarm()) << vorn.logText();

    // Opened, recorded and let go (a keyboard hold let go over the hub puts the ring away) until one
    // recording holds the sound unaltered, at most three times, as above.
    const auto shownCount = [&] {
        const std::string log = vorn.logText();
        std::size_t count = 0;
        for (auto at = log.find("DUZI SHOWN"); at != std::string::npos; at = log.find("DUZI SHOWN", at + 1)) ++count;
        return count;
    };
    Match match;
    for (std::size_t attempt = 0; attempt < 3; ++attempt) {
        MonitorRecording recording(server, artifacts / "program-open.raw");
        ASSERT_TRUE(recording.waitUntilRecording());
        ASSERT_EQ(xdotool(xvfb.displayName(), "mousemove 512 384"), 0);
        ASSERT_EQ(xdotool(xvfb.displayName(), "keydown ctrl+alt+q"), 0); // held: the ring stays open
        const bool shown = waitFor([&] { return shownCount() > attempt; }, 5s);
        recording.waitForMore(1.6);
        xdotool(xvfb.displayName(), "keyup ctrl+alt+q");
        std::this_thread::sleep_for(300ms);
        const std::vector<float> recorded = recording.stop();
        keepAsArtifact(recorded, "program-open-recorded.wav");
        ASSERT_TRUE(shown) << vorn.logText();
        match = bestOfTheVariants(recorded, DuziSoundEvent::open);
        if (deliveredUnaltered(match)) break;
        ASSERT_TRUE(waitFor([&] {
            const std::string log = vorn.logText();
            std::size_t closed = 0;
            for (auto at = log.find("DUZI CLOSED"); at != std::string::npos; at = log.find("DUZI CLOSED", at + 1)) ++closed;
            return closed > attempt;
        }, 5s)) << vorn.logText();
        std::this_thread::sleep_for(500ms); // the close has faded
    }
    EXPECT_GT(match.correlation, 0.99);
    EXPECT_NEAR(match.peakRatio, 1.0, 0.03);
}

} // namespace
} // namespace vorn::test
