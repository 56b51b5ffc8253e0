// The real program on the test desktop (a window manager, a compositor, a desktop picture), started
// with a settings file it cannot use: one cut off mid-way, and one whose ring has 1,000 slots in one
// layer. Each start says so once in the settings window, keeps what the user had, runs the first-run
// rings, and a SIGTERM with the window and that notice open still ends it cleanly within 2 s.

#include "EndToEndRequirement.h"
#include "RunningVorn.h"
#include "TestDesktop.h"

#include <QImage>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace vorn::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A quit signal ends the program within 2 s; the log line is written by the log's own thread and
// the exit is seen by polling, so each bound allows a little for the look itself.
constexpr auto kQuitBound = 2s + 300ms;

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int countOf(const std::string& text, const std::string& part)
{
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

nlohmann::json ringOfSlots(int slots)
{
    nlohmann::json layer{{"slots", nlohmann::json::array()}};
    for (int i = 0; i < slots; ++i) layer["slots"].push_back(nlohmann::json::object());
    return {{"groups", nlohmann::json::array({{{"id", "00000000-0000-0000-0000-00000000102B"},
                                               {"name", "Main"},
                                               {"layers", nlohmann::json::array({layer})}}})}};
}

class BadInputOnADesktop : public ::testing::Test {
protected:
    static void SetUpTestSuite() { desktop_ = new TestDesktop({.name = "bad-input", .compositor = true}); }
    static void TearDownTestSuite()
    {
        delete desktop_;
        desktop_ = nullptr;
    }

    void SetUp() override
    {
        VORN_E2E_REQUIRE(desktop_ && desktop_->ready(), "the test desktop did not start");
        for (const std::string& entry : desktop_->environment()) {
            if (entry.starts_with("XDG_CONFIG_HOME=")) settings_ = std::filesystem::path(entry.substr(16)) / "vorn";
            if (entry.starts_with("XDG_STATE_HOME=")) log_ = std::filesystem::path(entry.substr(15)) / "vorn" / "Vorn.log";
        }
        VORN_E2E_REQUIRE(!settings_.empty() && !log_.empty(), "the desktop names no settings or state folder");
    }

    // A fresh settings folder holding `contents` as the settings file, and the program started on
    // it as a user starts it from the menu (the settings window opens).
    std::unique_ptr<RunningVorn> startWith(const std::string& contents)
    {
        std::filesystem::remove_all(settings_);
        std::filesystem::remove_all(log_.parent_path());
        std::filesystem::create_directories(settings_);
        std::ofstream(settings_ / "defaults.json", std::ios::binary) << contents;
        std::vector<std::string> environment = desktop_->environment();
        environment.push_back("QT_QPA_PLATFORM=xcb");
        environment.push_back(vornLeakSuppressions());
        return std::make_unique<RunningVorn>(
            RunningVorn::Start{environment, {}, desktop_->folder() / "vorn-output.txt", log_});
    }

    static TestDesktop* desktop_;
    std::filesystem::path settings_;
    std::filesystem::path log_;
};

TestDesktop* BadInputOnADesktop::desktop_ = nullptr;

TEST_F(BadInputOnADesktop, AnUnusableSettingsFileIsToldOnceKeptAndTheFirstRunRingsStartAndSigtermStillEndsIt)
{
    const std::string configuration = ringOfSlots(1000).dump();
    const std::string large = nlohmann::json{{"configuration", nlohmann::json::parse(configuration)}}.dump();
    struct Case {
        const char* name;
        std::string contents;
        const char* refusal; // in the log
        const char* told;    // the notice's title
    };
    const Case cases[] = {
        {"cut-off", large.substr(0, large.size() / 2), "could not be read", "Your settings could not be read"},
        {"thousand-slots", large, "has 1000 slots", "Your saved rings could not be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto program = startWith(c.contents);
        ASSERT_TRUE(program->waitUntilStarted()) << program->logSinceStart();
        const std::string started = program->logSinceStart();
        EXPECT_NE(started.find(c.refusal), std::string::npos) << started;
        EXPECT_NE(started.find("started with 2 ring(s)"), std::string::npos) << started;

        // Idle with the window and its notice up: the warm-up is over, nothing else is due.
        ASSERT_TRUE(program->waitForLogSinceStart("notice: \"" + std::string(c.told) + "\" told in the settings window"))
            << program->logSinceStart();
        ASSERT_TRUE(program->waitUntilWarm()) << program->logSinceStart();
        std::this_thread::sleep_for(1s);
        desktop_->keep(desktop_->screenshot(), std::string(c.name) + "-notice");
        EXPECT_EQ(countOf(program->logSinceStart(), "notice: "), 1) << program->logSinceStart();

        // What the user had is kept as it was.
        if (std::string(c.name) == "cut-off") {
            EXPECT_EQ(readFile(settings_ / "defaults.json.unreadable"), c.contents);
        } else {
            const auto stored = nlohmann::json::parse(readFile(settings_ / "defaults.json"), nullptr, false);
            ASSERT_TRUE(stored.is_object());
            EXPECT_EQ(stored.value("configuration.unreadable", nlohmann::json()), nlohmann::json::parse(configuration));
        }

        const auto asked = Clock::now();
        program->signal(SIGTERM);
        std::optional<double> clean;
        std::optional<int> status;
        while (!status && Clock::now() - asked < kQuitBound + 10s) {
            if (!clean && program->logSinceStart().find("QUIT clean") != std::string::npos) clean = secondsSince(asked);
            status = program->waitForExit(10ms, 5ms);
        }
        const double gone = secondsSince(asked);
        if (!clean && program->logSinceStart().find("QUIT clean") != std::string::npos) clean = gone;
        RecordProperty(std::string(c.name) + "_quit_clean_seconds", clean ? std::to_string(*clean) : "none");
        RecordProperty(std::string(c.name) + "_gone_seconds", std::to_string(gone));
        ASSERT_TRUE(clean) << "no clean quit\n" << program->logSinceStart();
        EXPECT_LE(*clean, std::chrono::duration<double>(kQuitBound).count()) << program->logSinceStart();
        ASSERT_TRUE(status) << "still running " << gone << " s after SIGTERM";
        EXPECT_LE(gone, std::chrono::duration<double>(kQuitBound).count()) << program->logSinceStart();
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
        EXPECT_EQ(program->logSinceStart().find("was not answered in time"), std::string::npos) << program->logSinceStart();
        // Once saved, the quit watch may cut a slow letting-go short; that is allowed, and recorded.
        RecordProperty(std::string(c.name) + "_letting_go_cut",
                       program->logSinceStart().find("letting go took too long") != std::string::npos ? "yes" : "no");
    }
}

} // namespace
} // namespace vorn::test
