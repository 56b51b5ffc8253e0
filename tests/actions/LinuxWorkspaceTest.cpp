// The desktop workspace with stand-in openers on the PATH: apps start from their desktop entries
// without a shell, files go to xdg-open, a refusal brings the opener's last error line, and the
// screen lock falls back from loginctl to xdg-screensaver.

#include "platform/linux/LinuxWorkspace.h"

#include "ActionsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace vorn;
using namespace vorn::testing;

namespace {

class WorkspaceFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(bin());
        savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", bin().c_str(), 1);
    }
    void TearDown() override { setenv("PATH", savedPath.c_str(), 1); }

    std::string bin() const { return home / "bin"; }

    void installTool(const std::string& name, const std::string& body)
    {
        writeFile(bin() + "/" + name,
                  "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + home / (name + ".args") + "'\n" + body + "\n", true);
    }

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
    writeFile(home / "tool.desktop", "[Desktop Entry]\nType=Application\nName=Tool\nPath=" + home.path()
                                         + "\nExec=app-tool --name %c \"a $(touch " + home / "pwned" + ")\" %U\n");
    EXPECT_TRUE(answer([&](auto done) { workspace.launchApp(home / "tool.desktop", done); }).opened);
    ASSERT_TRUE(pumpUntil(main, [&] { return exists(home / "cwd"); }, 5));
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
    EXPECT_FALSE(answer([&](auto done) { workspace.openFile("-relative", done); }).opened);
    EXPECT_EQ(readFile(home / "xdg-open.args"), home / "notes.txt\nhttps://example.com\n");

    installTool("xdg-open", "echo 'first' >&2; echo 'no handler for this' >&2; exit 4");
    EXPECT_EQ(answer([&](auto done) { workspace.openURL("foo:bar", done); }),
              (WorkspaceResult{false, "no handler for this"}));

    // An opener that keeps running (a handler in the foreground) counts as opened and is left alone.
    installTool("xdg-open", "exec /bin/sleep 3");
    EXPECT_TRUE(answer([&](auto done) { workspace.openFile(home / "notes.txt", done); }).opened);
}

TEST_F(WorkspaceFixture, ScreenLockFallsBackToTheScreenSaver)
{
    installTool("loginctl", "exit 1");
    installTool("xdg-screensaver", "exit 0");
    EXPECT_TRUE(answer([&](auto done) { workspace.lockScreen(done); }).opened);
    EXPECT_EQ(readFile(home / "loginctl.args"), "lock-session\n");
    EXPECT_EQ(readFile(home / "xdg-screensaver.args"), "lock\n");

    installTool("xdg-screensaver", "echo 'no screen saver' >&2; exit 3");
    EXPECT_EQ(answer([&](auto done) { workspace.lockScreen(done); }), (WorkspaceResult{false, "no screen saver"}));
}

} // namespace
