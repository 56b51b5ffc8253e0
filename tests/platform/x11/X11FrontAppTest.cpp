// The front app and the windows under the pointer, read from a private Xvfb where the test plays
// the window manager itself (setting _NET_ACTIVE_WINDOW) or leaves it out (input focus).

#include <gtest/gtest.h>

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11FrontApp.h"
#include "X11TestSupport.h"
#include "XvfbServer.h"

#include <X11/Xutil.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <random>

namespace vorn {
namespace {

namespace fs = std::filesystem;
using test::TestClient;

class X11FrontAppFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.running()) << server.failure();
        test::ensureCoreApplication();
        folder = fs::temp_directory_path() / ("vorn-apps-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder);
        std::ofstream(folder / "org.vorn.Probe.desktop")
            << "[Desktop Entry]\nType=Application\nName=Probe\nStartupWMClass=VornProbe\n";
        index = std::make_unique<DesktopAppIndex>(std::vector<fs::path>{folder});
        connection = X11Connection::open(server.displayName());
        ASSERT_TRUE(connection);
        connection->watchInEventLoop();
        apps = std::make_unique<X11FrontApp>(*connection, *index);
        client = std::make_unique<TestClient>(server.displayName());
    }
    void TearDown() override { fs::remove_all(folder); }

    test::XvfbServer server;
    fs::path folder;
    std::unique_ptr<DesktopAppIndex> index;
    std::unique_ptr<X11Connection> connection;
    std::unique_ptr<X11FrontApp> apps;
    std::unique_ptr<TestClient> client;
};

TEST_F(X11FrontAppFixture, TheActiveWindowIsDescribedAndNamedByItsDesktopFile)
{
    const Window probe = client->createWindow(10, 20, 300, 200, "vornprobe", "VornProbe");
    client->setCardinal(probe, "_NET_WM_PID", 4242);
    client->setUtf8(probe, "_NET_WM_NAME", "Probe\nwindow");
    client->setActiveWindow(probe);

    const auto front = apps->frontApp();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->window, probe);
    EXPECT_EQ(front->wmClassInstance, "vornprobe");
    EXPECT_EQ(front->wmClassClass, "VornProbe");
    EXPECT_EQ(front->desktopFileID, "org.vorn.Probe");
    EXPECT_EQ(front->bundleIdentifier, "org.vorn.Probe");
    EXPECT_EQ(front->pid, 4242);
    EXPECT_EQ(front->title, "Probewindow") << "control characters from another program are dropped";
    EXPECT_EQ(front->kind, AppWindowKind::normal);
    EXPECT_TRUE(front->isOrdinaryApp());
    EXPECT_EQ((std::array{front->x, front->y, front->width, front->height}), (std::array{10, 20, 300, 200}));
}

TEST_F(X11FrontAppFixture, WithoutAWindowManagerTheFocusedWindowIsInFront)
{
    const Window other = client->createWindow(0, 0, 100, 100, "other", "OtherApp");
    const Window editor = client->createWindow(200, 0, 100, 100, "editor", "TextEditor");
    client->setUtf8(editor, "_GTK_APPLICATION_ID", "org.example.TextEditor");
    client->focus(editor);
    auto front = apps->frontApp();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->window, editor);
    EXPECT_EQ(front->bundleIdentifier, "org.example.TextEditor") << "no desktop file: the application id";

    client->focus(other);
    front = apps->frontApp();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->bundleIdentifier, "OtherApp") << "no desktop file, no application id: the class";

    client->focus(client->root());
    EXPECT_FALSE(apps->frontApp());
}

TEST_F(X11FrontAppFixture, AVanishedOrEmptyActiveWindowMeansNoApp)
{
    const Window gone = client->createWindow(0, 0, 50, 50, "gone", "Gone");
    XDestroyWindow(client->display(), gone);
    client->setActiveWindow(gone);
    EXPECT_FALSE(apps->frontApp());
    client->setActiveWindow(0);
    EXPECT_FALSE(apps->frontApp());
    EXPECT_EQ(connection->untrappedErrors(), 0u) << "a vanished window is expected, not an error";
}

TEST_F(X11FrontAppFixture, ActivationChangesAreReportedOnce)
{
    const Window first = client->createWindow(0, 0, 50, 50, "first", "First");
    const Window second = client->createWindow(60, 0, 50, 50, "vornprobe", "VornProbe");
    std::vector<std::string> activated;
    apps->setActivationHandler([&](const AppWindowInfo& info) { activated.push_back(info.bundleIdentifier); });

    client->setActiveWindow(first);
    ASSERT_TRUE(test::pumpUntil([&] { return activated.size() >= 1; }));
    client->setActiveWindow(second);
    ASSERT_TRUE(test::pumpUntil([&] { return activated.size() >= 2; }));
    client->setActiveWindow(second); // rewritten, not changed
    test::pumpFor(100);
    EXPECT_EQ(activated, (std::vector<std::string>{"First", "org.vorn.Probe"}));
}

TEST_F(X11FrontAppFixture, WindowsUnderThePointerComeFrontToBack)
{
    const Window back = client->createWindow(0, 0, 400, 400, "back", "Back");
    const Window front = client->createWindow(100, 100, 200, 200, "front", "Front");
    const Window hidden = client->createWindow(120, 120, 50, 50, "hidden", "Hidden");
    XUnmapWindow(client->display(), hidden);
    const Window desktop = client->createWindow(0, 0, 1024, 768, "desktop", "Files");
    XLowerWindow(client->display(), desktop);
    client->setAtoms(desktop, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DESKTOP"});
    client->setAtoms(front, "_NET_WM_STATE", {"_NET_WM_STATE_SKIP_TASKBAR"});
    client->setCardinal(front, "_NET_WM_WINDOW_OPACITY", 0x7FFFFFFF);

    client->warpPointer(150, 150);
    auto under = apps->windowsUnderPointer();
    ASSERT_EQ(under.size(), 3u);
    EXPECT_EQ(under[0].window, front);
    EXPECT_TRUE(under[0].skipsTaskbar);
    EXPECT_FALSE(under[0].isOrdinaryApp());
    EXPECT_NEAR(under[0].opacity, 0.5, 0.01);
    EXPECT_EQ(under[1].window, back);
    EXPECT_DOUBLE_EQ(under[1].opacity, 1.0);
    EXPECT_EQ(under[2].window, desktop);
    EXPECT_EQ(under[2].kind, AppWindowKind::desktop);

    client->warpPointer(50, 50);
    under = apps->windowsUnderPointer();
    ASSERT_EQ(under.size(), 2u);
    EXPECT_EQ(under[0].window, back);

    client->warpPointer(1000, 700);
    under = apps->windowsUnderPointer();
    ASSERT_EQ(under.size(), 1u);
    EXPECT_EQ(under[0].window, desktop);
}

TEST_F(X11FrontAppFixture, AManagedWindowIsFoundThroughItsFrame)
{
    // A window manager reparents the client into a frame and marks the client with WM_STATE.
    const Window frame = client->createWindow(50, 50, 320, 240, "", "");
    XSetWindowAttributes attributes{};
    const Window inner = XCreateWindow(client->display(), frame, 0, 20, 320, 220, 0, CopyFromParent, InputOutput,
                                       CopyFromParent, 0, &attributes);
    XClassHint hint{const_cast<char*>("vornprobe"), const_cast<char*>("VornProbe")};
    XSetClassHint(client->display(), inner, &hint);
    XMapWindow(client->display(), inner);
    const long state[2] = {1, 0};
    const Atom wmState = XInternAtom(client->display(), "WM_STATE", False);
    XChangeProperty(client->display(), inner, wmState, wmState, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(state), 2);
    client->setActiveWindow(inner);

    const auto front = apps->frontApp();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->window, inner);
    EXPECT_EQ(front->bundleIdentifier, "org.vorn.Probe");
    EXPECT_EQ((std::array{front->x, front->y, front->width}), (std::array{50, 50, 320})) << "the frame's geometry";

    client->warpPointer(60, 60);
    const auto under = apps->windowsUnderPointer();
    ASSERT_EQ(under.size(), 1u);
    EXPECT_EQ(under[0].window, inner);
}

} // namespace
} // namespace vorn
