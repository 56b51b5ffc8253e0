// The real program, started as a user would start it, under a private X server with its own
// configuration, state and runtime folders: the first launch, a second start handing over, a clean
// quit on SIGTERM, a crash noticed by the next launch, a settings file with a broken configuration,
// and the app rings kept across starts.
#include "EndToEndRequirement.h"
#include "RunningVorn.h"
#include "TempFolder.h"
#include "XvfbServer.h"
#include "base/Json.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Xlib last: its macros (None, Bool, Status ...) break the headers above.
#include "X11TestSupport.h"
#include <X11/keysym.h>

namespace vorn::test {
// A namespace of its own: the end-to-end files of several folders compile together.
namespace program_start {
namespace {

using namespace std::chrono_literals;

// Runs the built program as a child process and judges it only from outside: by its log, its
// settings file, its marker file, its exit status and the windows on the X server. Each test makes
// a UserFolders, starts one or more Program objects over it, polls until the expected text or file
// appears, then ends the program with a signal. The folders are the state that successive starts
// share, so a second Program over the same ones hands over to a living first or finds what a dead
// one left. Waits come before checks, because the program writes at its own pace.
const std::filesystem::path kProgram = vornProgram();

// One user's folders for the program.
struct UserFolders {
    // Declared as the one real folder; every other path is worked out from it on each call, so
    // nothing has to be kept in step.
    TempFolder root;
    std::filesystem::path config() const { return root.path() / "config"; }
    std::filesystem::path state() const { return root.path() / "state"; }
    std::filesystem::path runtime() const { return root.path() / "runtime"; }
    std::filesystem::path defaults() const { return config() / "vorn" / "defaults.json"; }
    std::filesystem::path log() const { return state() / "vorn" / "Vorn.log"; }
    std::filesystem::path marker() const { return state() / "vorn" / ".running"; }
    // Makes the three base folders but not the "vorn" folders inside them. A test that plants a
    // settings file therefore creates its parent first, and one that expects nothing to be saved
    // can check that the file is absent. The runtime folder gets mode 0700 explicitly, because the
    // XDG rules want it open to its owner alone and the umask would otherwise decide.
    UserFolders()
    {
        std::filesystem::create_directories(config());
        std::filesystem::create_directories(state());
        std::filesystem::create_directories(runtime());
        ::chmod(runtime().c_str(), 0700);
    }
    // Reads the file afresh on each call, so a polling caller sees the log grow.
    std::string logText() const { return readWhole(log()); }
};

// The program over one user's folders; DISPLAY is left unset when `display` is empty.
class Program : public RunningVorn {
public:
    Program(const UserFolders& folders, const std::string& display, const std::vector<std::string>& extraEnvironment = {})
        : RunningVorn(startOver(folders, display, extraEnvironment))
    {
    }

private:
    // Static because it runs while the base class is still waiting for its argument, before there
    // is a Program to call it on.
    static Start startOver(const UserFolders& folders, const std::string& display,
                           const std::vector<std::string>& extraEnvironment)
    {
        // HOME is the temporary root and XDG_CONFIG_HOME lies directly under it, which is why the
        // log can name the settings file as ~/config/vorn/defaults.json.
        std::vector<std::string> environment{
            "XDG_CONFIG_HOME=" + folders.config().string(),
            "XDG_STATE_HOME=" + folders.state().string(),
            "XDG_RUNTIME_DIR=" + folders.runtime().string(),
            "HOME=" + folders.root.path().string(),
            "QT_QPA_PLATFORM=xcb",
            "PATH=/usr/bin:/bin",
            vornLeakSuppressions(),
        };
        // An empty DISPLAY would be a different case from a missing one, so the entry is left out
        // altogether.
        if (!display.empty()) environment.push_back("DISPLAY=" + display);
        // DesktopApps supplies the only extras here, and its variables do not repeat a name from
        // the list above.
        environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
        // What the program prints goes to output.txt, which the test without a display compares as
        // a whole.
        return {environment, {}, folders.root.path() / "output.txt", folders.log()};
    }
};

// Gives nothing when the text does not parse, which covers a file caught before it is complete.
// The polling callers test the result first and simply try again.
std::optional<Json> readDefaults(const UserFolders& folders)
{
    auto parsed = parseJson(readWhole(folders.defaults()));
    if (!parsed) return std::nullopt;
    return *parsed;
}

// A display nobody serves: no server has left its lock or its socket, and nothing answers on it (a
// server may listen on an abstract socket only). Counted up from the test's own number so that two
// runs side by side look at different ones first.
std::string unservedDisplay()
{
    // The process number spreads the starting point over 77 to 476: process 1234 gives 1234 % 400
    // = 34 and starts at 111. From there it counts up without an upper bound until a number is
    // free.
    for (int number = 77 + static_cast<int>(::getpid() % 400);; ++number) {
        const std::string n = std::to_string(number);
        // A lock or socket file is reason enough to pass on, without the cost of a connection.
        if (std::filesystem::exists("/tmp/.X" + n + "-lock") || std::filesystem::exists("/tmp/.X11-unix/X" + n)) continue;
        Display* answering = XOpenDisplay((":" + n).c_str());
        if (answering) {
            XCloseDisplay(answering);
            continue;
        }
        return ":" + n;
    }
}

// Takes the raw wait status. An empty one (no exit within the time) and death by a signal both
// count as unclean, so after SIGTERM this holds only if the program caught the signal and returned
// 0 by itself.
bool cleanExit(const std::optional<int>& status)
{
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

// A case that expects the orderly quit signals once the first ring is warm: the warm-up holds the main
// thread for seconds in the sanitizer build (longer on a busy machine), and a quit signal the main loop
// cannot take up within its grace ends the program the hard way.
class VornProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        VORN_E2E_REQUIRE(std::filesystem::exists(kProgram), "the program is not built: " << kProgram);
        // A fatal failure in SetUp keeps the test body from running, so no test starts the program
        // without a server.
        ASSERT_TRUE(xvfb.running()) << xvfb.failure();
    }
    // Searches the whole log, so a line from an earlier start over the same folders satisfies it
    // at once. It suits the first start only; tests that start again count the lines or wait for
    // other text.
    bool started(const UserFolders& folders)
    {
        return waitFor([&] { return folders.logText().find("started with") != std::string::npos; }, kProgramStart);
    }
    // googletest builds a new fixture for each test, so each has its own server and no windows or
    // key presses carry over.
    XvfbServer xvfb;
};

TEST_F(VornProgram, FirstLaunchHandOverAndCleanQuit)
{
    UserFolders folders;
    Program first(folders, xvfb.displayName());
    ASSERT_TRUE(started(folders)) << folders.logText();
    // The log line does not say that the settings are on disk, so the file gets a wait of its own.
    ASSERT_TRUE(waitFor([&] {
        auto json = readDefaults(folders);
        return json && json->contains("configuration");
    }, kProgramStart)) << "the first-run configuration was not written";
    const Json defaults = *readDefaults(folders);
    EXPECT_EQ(defaults["configuration"]["groups"][0]["name"], "Vorn");
    const std::string log = folders.logText();
    EXPECT_NE(log.find("[info] LAUNCH "), std::string::npos);
    // Depends on the screen size of the private server; a change there must be matched here.
    EXPECT_NE(log.find("[info] DISPLAYS #0 1024x768"), std::string::npos);
    // The marker is there while the program runs and must be gone after the clean quit at the end.
    EXPECT_TRUE(std::filesystem::exists(folders.marker()));

    // Same folders and same display, so this start meets the running one and must end with status
    // 0 instead of staying.
    Program second(folders, xvfb.displayName());
    EXPECT_TRUE(cleanExit(second.waitForExit(kProgramStart))) << "the second start did not hand over and end";
    // Polled, as the second process may be gone before this line is in the log.
    EXPECT_TRUE(waitFor([&] { return folders.logText().find("reopen: another start") != std::string::npos; }, kProgramStart));
    // The first program's marker exists while the second starts; a living session must not be
    // reported as a crashed one.
    EXPECT_EQ(folders.logText().find("PREVIOUS SESSION"), std::string::npos);
    EXPECT_TRUE(first.running());

    ASSERT_TRUE(first.waitUntilWarm()) << folders.logText();
    first.signal(SIGTERM);
    EXPECT_TRUE(cleanExit(first.waitForExit(kProgramStart)));
    // No wait is needed: the process has ended, so its log is complete.
    EXPECT_NE(folders.logText().find("[info] QUIT clean, memory "), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folders.marker()));
}

// The program's viewable top-level windows titled `title`, with their sizes.
std::vector<std::pair<int, int>> windowsTitled(const std::string& display, const std::string& title)
{
    // Opens its own connection for each call and asks the server, so the answer does not rest on
    // what the program says about itself.
    TestClient client(display);
    std::vector<std::pair<int, int>> found;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // Looks at the direct children of the root only, so it relies on no window manager having put
    // the windows inside frames. A failed query gives an empty list, which a polling caller takes
    // as "not yet".
    if (!XQueryTree(client.display(), client.root(), &root, &parent, &children, &count)) return found;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        // Unmapped windows are passed over; a toolkit may keep hidden helper windows beside the
        // one a user sees.
        if (!XGetWindowAttributes(client.display(), children[i], &attributes) || attributes.map_state != IsViewable) continue;
        char* name = nullptr;
        // The name is null for a window without a title; otherwise Xlib allocated it and it must
        // go back through XFree, matching title or not.
        if (XFetchName(client.display(), children[i], &name) && name) {
            if (title == name) found.emplace_back(attributes.width, attributes.height);
            XFree(name);
        }
    }
    // The list is null when the root has no children.
    if (children) XFree(children);
    return found;
}

TEST_F(VornProgram, ANormalStartOpensTheSettingsWindowAndASecondBringsItForward)
{
    UserFolders folders;
    Program first(folders, xvfb.displayName());
    ASSERT_TRUE(started(folders)) << folders.logText();
    ASSERT_TRUE(waitFor([&] { return windowsTitled(xvfb.displayName(), "Vorn").size() == 1; }, kProgramStart))
        << "no settings window titled Vorn";
    EXPECT_EQ(windowsTitled(xvfb.displayName(), "Vorn").front(), (std::pair<int, int>{986, 730}));

    Program second(folders, xvfb.displayName());
    EXPECT_TRUE(cleanExit(second.waitForExit(kProgramStart)));
    EXPECT_TRUE(waitFor([&] { return folders.logText().find("reopen: another start") != std::string::npos; }, kProgramStart));
    // That no second window comes cannot be waited for, so a wrong one gets a moment to appear
    // before the count.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(windowsTitled(xvfb.displayName(), "Vorn").size(), 1u) << "a second start made a second window";
    ASSERT_TRUE(first.waitUntilWarm()) << folders.logText();
    first.signal(SIGTERM);
    EXPECT_TRUE(cleanExit(first.waitForExit(kProgramStart)));
}

TEST_F(VornProgram, AKilledSessionIsReportedByTheNextLaunch)
{
    UserFolders folders;
    {
        Program first(folders, xvfb.displayName());
        ASSERT_TRUE(started(folders));
        // SIGKILL cannot be caught, so the program has no chance to write its quit line or tidy
        // up.
        first.signal(SIGKILL);
        // The status is not checked, since a killed process cannot exit cleanly. The wait itself
        // matters: if the first were still alive, the next start could hand over to it instead of
        // finding a dead session.
        first.waitForExit(kProgramStart);
    }
    EXPECT_EQ(folders.logText().find("QUIT clean"), std::string::npos);
    Program next(folders, xvfb.displayName());
    EXPECT_TRUE(waitFor([&] {
        return folders.logText().find("PREVIOUS SESSION ENDED WITHOUT QUITTING") != std::string::npos;
    }, kProgramStart)) << folders.logText();
    ASSERT_TRUE(next.waitUntilWarm()) << folders.logText();
    // SIGINT here, where the other tests send SIGTERM: both must lead to the same orderly quit.
    next.signal(SIGINT);
    EXPECT_TRUE(cleanExit(next.waitForExit(kProgramStart)));
}

TEST_F(VornProgram, ABrokenConfigurationIsKeptAndTheProgramStartsFromDefaults)
{
    UserFolders folders;
    std::filesystem::create_directories(folders.defaults().parent_path());
    // The file is valid JSON but its groups are a string, so only the configuration is unusable.
    // The second key shows whether unrelated settings survive the recovery.
    writeWhole(folders.defaults(), R"({"configuration": {"groups": "not rings"}, "vorn.keep": true})");
    Program program(folders, xvfb.displayName());
    ASSERT_TRUE(started(folders));
    // The planted file already holds an object under "configuration", so waiting for that key
    // alone would succeed before the program had written anything. It has no "scale", which
    // therefore marks the program's own version.
    ASSERT_TRUE(waitFor([&] {
        auto json = readDefaults(folders);
        return json && json->contains("configuration") && (*json)["configuration"].is_object()
            && (*json)["configuration"].contains("scale");
    }, kProgramStart));
    const Json defaults = *readDefaults(folders);
    // The rejected value is kept unchanged under a key of its own, beside the new configuration.
    EXPECT_EQ(defaults["configuration.unreadable"], (Json{{"groups", "not rings"}}));
    EXPECT_EQ(defaults["vorn.keep"], true);
    EXPECT_EQ(defaults["configuration"]["groups"][0]["name"], "Vorn");
    EXPECT_NE(folders.logText().find("could not be read"), std::string::npos);
    ASSERT_TRUE(program.waitUntilWarm()) << folders.logText();
    program.signal(SIGTERM);
    EXPECT_TRUE(cleanExit(program.waitForExit(kProgramStart)));
}

TEST_F(VornProgram, WithoutADisplayItEndsWithStatusTwoAndOneSentenceSavingNothing)
{
    const std::string unserved = unservedDisplay();
    const std::pair<std::string, std::string> cases[] = {
        {"", "Vorn needs an X11 display: DISPLAY is not set\n"},
        {unserved, "Vorn needs an X11 display: cannot connect to the X display " + unserved + "\n"},
    };
    // New folders for each case, so a file saved in the first could not be mistaken for one from
    // the second.
    for (const auto& [display, sentence] : cases) {
        UserFolders folders;
        Program program(folders, display);
        const auto status = program.waitForExit(kProgramStart);
        // Must be fatal: the next line reads the status, which is empty if the program did not end
        // in time.
        ASSERT_TRUE(status) << display;
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 2) << display;
        EXPECT_EQ(readWhole(folders.root.path() / "output.txt"), sentence);
        EXPECT_FALSE(std::filesystem::exists(folders.defaults())) << display;
        EXPECT_FALSE(std::filesystem::exists(folders.log())) << display;
    }
}

TEST_F(VornProgram, TwoUnreadableSettingsFilesInARowAreBothKept)
{
    UserFolders folders;
    std::filesystem::create_directories(folders.defaults().parent_path());
    // Both texts are cut short, so here the file as a whole does not parse. They differ so that
    // each kept copy can be traced to its start.
    const std::string broken[] = {"{\"configuration\": ", "[\"second\""};
    std::size_t starts = 0;
    for (const auto& text : broken) {
        writeWhole(folders.defaults(), text);
        Program program(folders, xvfb.displayName());
        ++starts;
        // The log stays in place between the starts, so the lines are counted: in the second round
        // one is already there, and only a count of 2 shows that the new process has started.
        ASSERT_TRUE(waitFor([&] {
            const std::string log = folders.logText();
            std::size_t count = 0;
            for (auto at = log.find("started with"); at != std::string::npos; at = log.find("started with", at + 1)) ++count;
            return count == starts;
        }, kProgramStart)) << folders.logText();
        ASSERT_TRUE(program.waitUntilWarm()) << folders.logText();
        program.signal(SIGTERM);
        EXPECT_TRUE(cleanExit(program.waitForExit(kProgramStart)));
    }
    // The second copy takes a numbered name because the first is taken; reusing the name would
    // lose the user's first file.
    const auto first = folders.config() / "vorn" / "defaults.json.unreadable";
    const auto second = folders.config() / "vorn" / "defaults.json.unreadable.1";
    EXPECT_EQ(readWhole(first), broken[0]);
    EXPECT_EQ(readWhole(second), broken[1]);
    // The log shows the home folder as "~".
    const std::string log = folders.logText();
    // The trailing " and" closes the file name, so this text cannot be matched by the line about
    // the copy ending in ".1".
    EXPECT_NE(log.find("it was kept as ~/config/vorn/defaults.json.unreadable and"), std::string::npos) << log;
    EXPECT_NE(log.find("it was kept as ~/config/vorn/defaults.json.unreadable.1 and"), std::string::npos) << log;
}

// A desktop with a browser, a file manager and a settings app, each a small script that leaves a
// marker file when it runs. The entries are the user's own (~/.local/share/applications), a folder
// whose apps open without asking; the system's data folders are left empty.
struct DesktopApps {
    std::filesystem::path data;
    // The same place as ~/.local/share, because Program sets HOME to the root folder.
    explicit DesktopApps(const UserFolders& folders) : data(folders.root.path() / ".local" / "share")
    {
        const auto applications = data / "applications";
        std::filesystem::create_directories(applications);
        // One name ties four things together: browser.sh is run by browser.desktop, leaves
        // browser.ran and is listed by the tests as "browser".
        for (const char* name : {"browser", "files", "settings"}) {
            const auto script = folders.root.path() / (std::string(name) + ".sh");
            // The script writes its arguments into the marker, but the tests look only at whether
            // the file exists.
            writeWhole(script, "#!/bin/sh\necho \"$@\" > \"" + marker(folders, name).string() + "\"\n");
            ::chmod(script.c_str(), 0755);
        }
        // %u is the desktop entry code for one address; the launcher fills it in or drops it
        // before the script runs.
        const auto entry = [&](const std::string& id, const std::string& name, const std::string& extra) {
            writeWhole(applications / (id + ".desktop"),
                       "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + (folders.root.path() / (id + ".sh")).string()
                           + " %u\n" + extra);
        };
        entry("browser", "Test Browser", "MimeType=text/html;\n");
        entry("files", "Test Files", "");
        entry("settings", "Test Settings", "Categories=GTK;Settings;DesktopSettings;\n");
        // Names the default apps for web addresses and for folders. The settings app has no such
        // default, and its entry carries Categories instead.
        writeWhole(folders.config() / "mimeapps.list",
                   "[Default Applications]\nx-scheme-handler/https=browser.desktop\ninode/directory=files.desktop\n");
    }
    // Static, so the constructor and the tests get the path from the folders alone.
    static std::filesystem::path marker(const UserFolders& folders, const std::string& name)
    {
        return folders.root.path() / (name + ".ran");
    }
    std::vector<std::string> environment(const UserFolders& folders) const
    {
        // The two system lists point to folders that nothing here creates, which keeps the apps
        // installed on the test machine out of the rings.
        return {"XDG_DATA_DIRS=" + (folders.root.path() / "usr-share").string(), "XDG_DATA_HOME=" + data.string(),
                "XDG_CONFIG_DIRS=" + (folders.root.path() / "etc-xdg").string(), "XDG_CURRENT_DESKTOP=GNOME"};
    }
};

TEST_F(VornProgram, TheFirstRingsHoldTheDesktopsAppsAndTheLaunchLineNamesNoMac)
{
    UserFolders folders;
    // Has to exist before the program starts, since the first start fills the rings from the apps
    // it finds.
    DesktopApps apps(folders);
    Program program(folders, xvfb.displayName(), apps.environment(folders));
    ASSERT_TRUE(started(folders)) << folders.logText();
    ASSERT_TRUE(waitFor([&] {
        auto json = readDefaults(folders);
        return json && json->contains("configuration");
    }, kProgramStart));
    const Json groups = (*readDefaults(folders))["configuration"]["groups"];
    // Fatal, like the seat count below, because the indexing that follows needs these entries to
    // exist.
    ASSERT_EQ(groups.size(), 2u);
    const Json& seats = groups[0]["layers"][0]["slots"];
    ASSERT_EQ(seats.size(), 8u);
    const std::pair<std::size_t, std::string> expected[] = {{1, "browser"}, {2, "files"}, {3, "settings"}};
    for (const auto& [seat, id] : expected) {
        EXPECT_EQ(seats[seat]["kind"], "app") << seats[seat].dump();
        EXPECT_EQ(seats[seat]["target"], (apps.data / "applications" / (id + ".desktop")).string());
    }
    EXPECT_EQ(seats[1]["title"], "Test Browser");
    EXPECT_EQ(seats[6]["title"], "Overview");
    EXPECT_EQ(groups[1]["layers"][0]["slots"].size(), 5u);
    const std::string log = folders.logText();
    EXPECT_EQ(log.find("unknown Mac"), std::string::npos);
    EXPECT_NE(log.find("[info] LAUNCH "), std::string::npos);

    // The main ring's shortcut, then the browser's seat by its number: the browser's entry runs.
    // Pressed once the warm-up no longer holds the main thread: a press answered late, after the
    // retry below, would have its ring closed again by the retry.
    ASSERT_TRUE(program.waitUntilWarm()) << folders.logText();
    TestClient person(xvfb.displayName());
    bool shown = false;
    // Up to three presses of Ctrl+Alt+Q, each given 8 s. It stops at the first success, since
    // another press would close the ring.
    for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
        person.type({XK_Control_L, XK_Alt_L}, XK_q);
        person.sync();
        shown = waitFor([&] { return folders.logText().find("DUZI SHOWN") != std::string::npos; }, 8s);
    }
    ASSERT_TRUE(shown) << folders.logText();
    // The keys count from 1 and the stored seats from 0, so key 2 picks seats[1], the browser.
    person.type({}, XK_2);
    person.sync();
    EXPECT_TRUE(waitFor([&] { return std::filesystem::exists(DesktopApps::marker(folders, "browser")); }, kProgramStart))
        << folders.logText();
    // Checked once the browser has run, to show that the press did not open its neighbour as well.
    EXPECT_FALSE(std::filesystem::exists(DesktopApps::marker(folders, "files")));
    program.signal(SIGTERM);
    EXPECT_TRUE(cleanExit(program.waitForExit(kProgramStart)));
}

TEST_F(VornProgram, AppRingsAreDecidedOnceAndAStoredSetIsKeptAcrossRestarts)
{
    // A first start records the decision and writes no app rings.
    UserFolders fresh;
    {
        Program program(fresh, xvfb.displayName());
        ASSERT_TRUE(started(fresh)) << fresh.logText();
        ASSERT_TRUE(waitFor([&] {
            auto json = readDefaults(fresh);
            return json && json->contains("configuration");
        }, kProgramStart));
        ASSERT_TRUE(program.waitUntilWarm()) << fresh.logText();
        program.signal(SIGTERM);
        EXPECT_TRUE(cleanExit(program.waitForExit(kProgramStart)));
    }
    // Read after the program has ended, so it is the final state. The copy can be changed, as it
    // becomes the base of the stored set below.
    Json defaults = *readDefaults(fresh);
    EXPECT_EQ(defaults["vorn.appRingsDecided"], true);
    EXPECT_FALSE(defaults.contains("appProfiles"));

    // A stored set (written while the program is stopped) survives two restarts unchanged.
    const Json set = parseJson(R"({"version": 2, "isEnabled": true, "targeting": "underPointer",
        "profiles": [{"id": "6F1D2B1E-8C4A-4E55-9E0B-2B7C1D3A9F10", "name": "Editor",
                      "configuration": )" + defaults["configuration"].dump() + R"(}],
        "assignments": [{"bundleID": "org.example.Editor", "name": "Editor",
                         "profileID": "6F1D2B1E-8C4A-4E55-9E0B-2B7C1D3A9F10"}],
        "disabledApps": ["org.example.Quiet"]})").value();
    // The set reuses the configuration the program itself wrote, so its ring is in a form the
    // program can read. The decision flag from the first start stays in the file next to it.
    defaults["appProfiles"] = set;
    writeWhole(fresh.defaults(), defaults.dump(2));
    // The second round starts from whatever the first one left on disk, so a loss on saving would
    // show there.
    for (int start = 0; start < 2; ++start) {
        Program program(fresh, xvfb.displayName());
        ASSERT_TRUE(waitFor([&] { return fresh.logText().find("app rings: 1 app ring(s), on") != std::string::npos; }, kProgramStart))
            << fresh.logText();
        ASSERT_TRUE(program.waitUntilWarm()) << fresh.logText();
        program.signal(SIGTERM);
        EXPECT_TRUE(cleanExit(program.waitForExit(kProgramStart)));
        // Without this the wait in the second round would find the first round's line and pass
        // before the new process had read anything.
        std::filesystem::remove(fresh.log());
    }
    // Copied into a value, because the optional it comes from is gone at the end of the statement.
    const Json kept = readDefaults(fresh)->at("appProfiles");
    EXPECT_EQ(kept["targeting"], "underPointer");
    EXPECT_EQ(kept["profiles"][0]["name"], "Editor");
    EXPECT_EQ(kept["assignments"][0]["bundleID"], "org.example.Editor");
    EXPECT_EQ(kept["disabledApps"][0], "org.example.Quiet");

    // An upgrading user (a configuration, no decision, no app rings) gets them switched off, once.
    UserFolders upgrading;
    std::filesystem::create_directories(upgrading.defaults().parent_path());
    // Holds a configuration and nothing else. The missing decision flag is what sets this user
    // apart from the one above, whose file already had it.
    Json old = Json::object();
    old["configuration"] = defaults["configuration"];
    writeWhole(upgrading.defaults(), old.dump(2));
    {
        Program program(upgrading, xvfb.displayName());
        ASSERT_TRUE(started(upgrading)) << upgrading.logText();
        ASSERT_TRUE(program.waitUntilWarm()) << upgrading.logText();
        program.signal(SIGTERM);
        EXPECT_TRUE(cleanExit(program.waitForExit(kProgramStart)));
    }
    const Json upgraded = *readDefaults(upgrading);
    EXPECT_EQ(upgraded["vorn.appRingsDecided"], true);
    // Here a set is written, switched off, while the new user at the top of the test got the flag
    // but no set at all.
    EXPECT_EQ(upgraded["appProfiles"]["isEnabled"], false);
}

} // namespace
} // namespace program_start
} // namespace vorn::test
