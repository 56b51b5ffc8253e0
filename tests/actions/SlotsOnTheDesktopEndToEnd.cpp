// The starter ring's seats and a Command slot in the real program on the test desktop, as a person
// on a stock Linux desktop meets them: no zsh on the PATH, the Screenshot seat's Print reaching the
// focused window, and the Lock Screen seat asking the session to lock (a stand-in loginctl records
// the request). One desktop and one running program serve every seat.
#include "EndToEndRequirement.h"
#include "RunningVorn.h"
#include "TempFolder.h"
#include "TestDesktop.h"
#include "actions/DuziApprovals.h"
#include "base/Json.h"
#include "model/json/DuziActionJson.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <thread>

// Xlib last: its macros break the headers above.
#include "X11TestSupport.h"
#include <X11/keysym.h>

#include "SlotsOnTheDesktopSupport.h"

namespace vorn::test {
namespace {

using namespace std::chrono_literals;

void writeScript(const std::filesystem::path& path, const std::string& body)
{
    writeExecutable(path, "#!/bin/sh\n" + body + "\n");
}

// Every program of /usr/bin but the shells this case must not rely on.
void linkProgramsWithoutZsh(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    for (const auto& entry : std::filesystem::directory_iterator("/usr/bin")) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("zsh")) continue;
        std::error_code ignored;
        std::filesystem::create_symlink(entry.path(), folder / name, ignored);
    }
}

TEST(SlotsOnTheDesktop, CommandScreenshotAndLockScreenSeatsWorkWithoutZsh)
{
    VORN_E2E_REQUIRE(std::filesystem::exists(vornProgram()), "the program is not built: " << vornProgram());
    TestDesktop desktop({.name = "slots"});
    ASSERT_TRUE(desktop.ready()) << desktop.lastFailure();
    TempFolder work;
    const std::filesystem::path standIns = work.path() / "stand-ins";
    const std::filesystem::path programs = work.path() / "programs";
    std::filesystem::create_directories(standIns);
    linkProgramsWithoutZsh(programs);
    // The session's lock request, recorded: the test desktop has no login manager session.
    writeScript(standIns / "loginctl", "printf '%s\\n' \"$*\" >> '" + (work.path() / "loginctl.txt").string() + "'");

    std::vector<std::string> environment;
    for (const auto& entry : desktop.environment())
        if (!entry.starts_with("PATH=")) environment.push_back(entry);
    environment.push_back("PATH=" + standIns.string() + ":" + programs.string());
    environment.push_back("QT_QPA_PLATFORM=xcb");
    environment.push_back(vornLeakSuppressions());
    const std::filesystem::path config = environmentValue(environment, "XDG_CONFIG_HOME");
    const std::filesystem::path state = environmentValue(environment, "XDG_STATE_HOME");
    ASSERT_FALSE(config.empty());
    ASSERT_FALSE(state.empty());
    const std::filesystem::path defaultsFile = config / "vorn" / "defaults.json";
    const RunningVorn::Start start{environment, {}, work.path() / "output.txt", state / "vorn" / "Vorn.log"};

    auto starter = starterDefaults(start, defaultsFile);
    ASSERT_TRUE(starter) << readWhole(state / "vorn" / "Vorn.log");
    Json defaults = *starter;
    Json& slots = defaults["configuration"]["groups"][0]["layers"][0]["slots"];
    ASSERT_EQ(slots[5]["title"], "Screenshot");
    ASSERT_EQ(slots[7]["title"], "Lock Screen");

    // Seat 1 becomes a new Command slot, approved as the run editor approves what a person types.
    const std::filesystem::path ran = work.path() / "ran.txt";
    DuziAction command = fromJson<DuziAction>(slots[1]).value();
    command.kind = DuziActionKind::run;
    command.target.clear();
    command.run = DuziRunSpec{DuziRunSpec::Engine::command, "echo \"$0\" > '" + ran.string() + "'",
                              DuziRunSpec::Context::none, DuziRunSpec::Show::background, true};
    slots[1] = toJson(command);
    defaults[std::string(DuziDefaultsApprovalStore::standardKey)] = Json::array(
        {DuziActionEngine::runApprovalKey(command.run->engine, command.run->text, command.run->context, command.run->show)});
    defaults["appProfiles"] = Json{{"version", 2}, {"isEnabled", false}, {"targeting", "frontmost"},
                                   {"profiles", Json::array()}, {"assignments", Json::array()}, {"disabledApps", Json::array()}};
    writeWhole(defaultsFile, defaults.dump());

    RunningVorn program(start);
    ASSERT_TRUE(program.waitUntilWarm()) << program.logText();
    DesktopApp* reader = desktop.startApp(DesktopAppSpec::keyReader("Keys"));
    ASSERT_NE(reader, nullptr);
    desktop.clickAt(desktop.areaOf(reader->window).center());
    ASSERT_TRUE(desktop.waitForFocus(reader->window));

    // Opens the first ring over the reader with its shortcut and chooses a seat by its number.
    TestClient person(desktop.display());
    const auto choose = [&](KeySym digit) {
        return chooseSeat(program, desktop, person, digit, "ring-before-" + std::string(XKeysymToString(digit)));
    };

    ASSERT_TRUE(choose(XK_6)) << program.logSinceStart();
    EXPECT_TRUE(desktop.waitForKeys(*reader, {"Print"})) << "the Screenshot seat's key reaches the focused window";

    ASSERT_TRUE(choose(XK_2)) << program.logSinceStart();
    EXPECT_TRUE(waitFor([&] { return std::filesystem::exists(ran); }, 20s)) << program.logSinceStart();
    const std::string shell = readWhole(ran);
    EXPECT_FALSE(shell.empty());
    EXPECT_EQ(shell.find("zsh"), std::string::npos) << shell;

    ASSERT_TRUE(choose(XK_8)) << program.logSinceStart();
    EXPECT_TRUE(waitFor([&] { return readWhole(work.path() / "loginctl.txt") == "lock-session\n"; }, 20s))
        << program.logSinceStart();
    EXPECT_EQ(program.logSinceStart().find("could not lock"), std::string::npos);
    EXPECT_TRUE(program.quitCleanly(30s)) << program.ending();
}

} // namespace
} // namespace vorn::test
