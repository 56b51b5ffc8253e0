// The desktop workspace with stand-in openers on the PATH: apps start from their desktop entries
// without a shell, files go to xdg-open, a refusal brings the opener's last error line, and the
// screen lock tries the desktops' ways in order.

#include "platform/linux/LinuxWorkspace.h"

#include "ActionsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

using namespace vorn;
using namespace vorn::testing;

namespace {

// Swaps the process PATH for a temporary bin folder, so a bare program name resolves only to a
// script the test wrote there, and turns the workspace's callbacks into plain return values. The
// workspace is built before SetUp changes PATH, so these tests rely on tools being looked up at
// each request.
class WorkspaceFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(bin());
        // Copied into a string because setenv may invalidate the pointer getenv returned; an unset
        // PATH is kept as an empty one.
        savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        // No system folder stays on PATH, which is why the scripts name /bin/sh and /bin/sleep in
        // full and otherwise use shell builtins.
        setenv("PATH", bin().c_str(), 1);
    }
    // PATH belongs to the whole process: left as it was set, later tests would search a folder
    // that is gone.
    void TearDown() override { setenv("PATH", savedPath.c_str(), 1); }

    std::string bin() const { return home / "bin"; }

    // The script appends its arguments, one per line, to home/<name>.args before it runs body.
    // Installing a tool again replaces the script but keeps the lines already recorded.
    void installTool(const std::string& name, const std::string& body)
    {
        writeFile(bin() + "/" + name,
                  "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + home / (name + ".args") + "'\n" + body + "\n", true);
    }

    // Hands request a completion and pumps main until it has been called. The completion writes to
    // a local by reference, so it must not be called after this returns. Without an answer the
    // expectation fails and a refusal comes back, so the test can go on.
    WorkspaceResult answer(const std::function<void(Workspace::Completion)>& request)
    {
        std::optional<WorkspaceResult> result;
        request([&](const WorkspaceResult& r) { result = r; });
        EXPECT_TRUE(pumpUntil(main, [&] { return result.has_value(); }, 10));
        return result.value_or(WorkspaceResult{false, "no answer"});
    }

    TempFolder home;
    FakeScheduler main;
    LinuxWorkspace workspace{main, 0.5};
    std::string savedPath;
};

TEST_F(WorkspaceFixture, AppsStartFromTheirDesktopEntryWithoutAShell)
{
    installTool("app-tool", "pwd > '" + home / "cwd" + "'");
    // %c becomes the entry's Name, the quoted part stays one argument, and %U disappears because
    // no files are passed. Path sets the folder the tool starts in.
    writeFile(home / "tool.desktop", "[Desktop Entry]\nType=Application\nName=Tool\nPath=" + home.path()
                                         + "\nExec=app-tool --name %c \"a $(touch " + home / "pwned" + ")\" %U\n");
    EXPECT_TRUE(answer([&](auto done) { workspace.launchApp(home / "tool.desktop", done); }).opened);
    // The launch can be answered before the script has finished. The arguments are written before
    // cwd is created, so once cwd exists they can be read.
    ASSERT_TRUE(pumpUntil(main, [&] { return exists(home / "cwd"); }, 5));
    // The $(touch ...) text arrives literally; a shell in between would have expanded it.
    EXPECT_EQ(readFile(home / "app-tool.args"), "--name\nTool\na $(touch " + home / "pwned" + ")\n");
    EXPECT_EQ(readFile(home / "cwd"), home.path() + "\n");
    EXPECT_FALSE(exists(home / "pwned"));

    writeFile(home / "missing.desktop", "[Desktop Entry]\nType=Application\nTryExec=not-installed\nExec=not-installed\n");
    EXPECT_EQ(answer([&](auto done) { workspace.launchApp(home / "missing.desktop", done); }),
              (WorkspaceResult{false, "Not installed"}));
    writeFile(home / "link.desktop", "[Desktop Entry]\nType=Link\nURL=https://example.com\n");
    EXPECT_FALSE(answer([&](auto done) { workspace.launchApp(home / "link.desktop", done); }).opened);
}

TEST_F(WorkspaceFixture, FilesAndLinksGoToTheOpener)
{
    EXPECT_EQ(answer([&](auto done) { workspace.openFile(home / "notes.txt", done); }),
              (WorkspaceResult{false, "Could not start xdg-open"}));

    installTool("xdg-open", "exit 0");
    EXPECT_TRUE(answer([&](auto done) { workspace.openFile(home / "notes.txt", done); }).opened);
    EXPECT_TRUE(answer([&](auto done) { workspace.openURL("https://example.com", done); }).opened);
    // A leading dash could be read as an option by the opener. The record below has no line for
    // it, so the refusal comes before xdg-open is started.
    EXPECT_FALSE(answer([&](auto done) { workspace.openFile("-relative", done); }).opened);
    EXPECT_EQ(readFile(home / "xdg-open.args"), home / "notes.txt\nhttps://example.com\n");

    installTool("xdg-open", "echo 'first' >&2; echo 'no handler for this' >&2; exit 4");
    EXPECT_EQ(answer([&](auto done) { workspace.openURL("foo:bar", done); }),
              (WorkspaceResult{false, "no handler for this"}));

    // An opener that keeps running (a handler in the foreground) counts as opened and is left alone.
    installTool("xdg-open", "exec /bin/sleep 3");
    EXPECT_TRUE(answer([&](auto done) { workspace.openFile(home / "notes.txt", done); }).opened);
}

TEST_F(WorkspaceFixture, ScreenLockTriesTheDesktopsWaysInOrderUntilOneTakesIt)
{
    // Commands are stand-ins on the PATH; the screen savers on the session bus are answered here,
    // as no test machine runs four desktops' screen savers at once.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> commands; // installed, with their exit status
        std::set<std::string> busAnswers;                   // bus names that lock
        std::vector<std::string> tried;                     // in order
        bool locked;
    };
    // In the second case loginctl exits with 1 and the freedesktop name refuses, then GNOME's
    // accepts, so xdg-screensaver is not run although it would succeed. A command that is not
    // installed leaves no line in tried, as loginctl in the third case.
    const Case cases[] = {
        {"the login manager", {{"loginctl", 0}, {"xdg-screensaver", 0}}, {"org.freedesktop.ScreenSaver"},
         {"loginctl lock-session"}, true},
        {"GNOME's screen saver", {{"loginctl", 1}, {"xdg-screensaver", 0}}, {"org.gnome.ScreenSaver"},
         {"loginctl lock-session", "org.freedesktop.ScreenSaver Lock", "org.gnome.ScreenSaver Lock"}, true},
        {"xdg-screensaver", {{"xdg-screensaver", 0}}, {},
         {"org.freedesktop.ScreenSaver Lock", "org.gnome.ScreenSaver Lock", "org.cinnamon.ScreenSaver Lock",
          "org.mate.ScreenSaver Lock", "xdg-screensaver lock"}, true},
        {"a desktop's own lock command", {{"xdg-screensaver", 1}, {"xflock4", 1}, {"light-locker-command", 0}}, {},
         {"org.freedesktop.ScreenSaver Lock", "org.gnome.ScreenSaver Lock", "org.cinnamon.ScreenSaver Lock",
          "org.mate.ScreenSaver Lock", "xdg-screensaver lock", "xflock4", "light-locker-command -l"}, true},
        {"nothing answers", {{"loginctl", 1}, {"dm-tool", 1}}, {},
         {"loginctl lock-session", "org.freedesktop.ScreenSaver Lock", "org.gnome.ScreenSaver Lock",
          "org.cinnamon.ScreenSaver Lock", "org.mate.ScreenSaver Lock", "dm-tool lock"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The workspace is shared by the cases, so the tools and the record of the previous one
        // have to go first.
        std::filesystem::remove_all(bin());
        std::filesystem::create_directories(bin());
        const std::string order = home / "order";
        std::filesystem::remove(order);
        // ${1:+ $1} adds a space and the first argument only if there is one, giving "loginctl
        // lock-session" but plain "xflock4".
        for (const auto& [name, status] : c.commands)
            writeFile(bin() + "/" + name,
                      "#!/bin/sh\necho \"" + name + "${1:+ $1}\" >> '" + order + "'\nexit " + std::to_string(status) + "\n",
                      true);
        // Bus attempts go to the same file as the commands, so one sequence shows how both
        // interleave. The caller holds this round's case and file name by reference, so it is set
        // anew each round.
        workspace.setBusLockCaller([&](const ScreenLockAttempt& attempt, const LinuxScreenLock::Reply& reply) {
            std::ofstream(order, std::ios::app) << attempt.described() << "\n";
            reply({c.busAnswers.contains(attempt.service), "not running"});
        });
        const WorkspaceResult result = answer([&](auto done) { workspace.lockScreen(done); });
        EXPECT_EQ(result.opened, c.locked);
        std::string expected;
        for (const auto& line : c.tried) expected += line + "\n";
        // Comparing the whole file also catches an extra attempt made after one has locked.
        EXPECT_EQ(readFile(order), expected);
        // When nothing locks, the detail has to name the last command tried, here dm-tool with
        // exit status 1.
        if (!c.locked) {
            EXPECT_NE(result.detail.find("dm-tool lock: "), std::string::npos) << result.detail;
        }
    }
}

} // namespace
