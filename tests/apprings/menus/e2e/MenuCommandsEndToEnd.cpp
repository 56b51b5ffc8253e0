// Menu commands of a real Qt app over the accessibility bus, under a private X server and session bus:
// the capture (snapshot and cache file), a press that the app runs, a disabled item and a wrong path;
// then the running program, whose ring holds a shortcut slot carrying the app's File › Save, pressing
// it in the app in front. Run under dbus-run-session by CTest; without a session bus it skips and says why.

#include "../../../support/EndToEndRequirement.h"
#include "XvfbServer.h"
#include "apprings/menus/DuziMenuCommandService.h"
#include "base/FakeScheduler.h"
#include "platform/fake/FakeRunningApps.h"
#include "platform/linux/AtspiMenuAccessibility.h"

#include "../../../support/RunningVorn.h"
#include "../../../support/TempFolder.h"
#include "base/Json.h"

#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Xlib last: its macros (None, Bool, Status ...) break the headers above.
#include "X11TestSupport.h"
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace vorn {
namespace {

using namespace std::chrono_literals;

const std::string kApp = std::string(VORN_BINARY_DIR) + "/tests/apprings/menus/vorn_menu_test_app";
const std::string kProgram = test::vornProgram().string();

std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

using test::waitFor;

// The test app as the desktop starts it, its output in a file.
class TestApp {
public:
    TestApp(const std::string& display, const std::filesystem::path& output)
    {
        start(display, output);
    }
    void start(const std::string& display, const std::filesystem::path& output)
    {
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ != 0) return;
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(1);
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) ::dup2(fd, STDOUT_FILENO);
        ::setenv("DISPLAY", display.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
        ::execl(kApp.c_str(), kApp.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ~TestApp()
    {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

TEST(MenuCommandsEndToEnd, CapturesPressesAndRefusesOnARealQtApp)
{
    VORN_E2E_REQUIRE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), "no session bus: run it under dbus-run-session");
    test::XvfbServer xvfb;
    ASSERT_TRUE(xvfb.running()) << xvfb.failure();
    test::TempFolder home;
    const auto output = home.path() / "app-output.txt";
    const auto entry = home.path() / "applications" / "vorn-menu-test.desktop";
    std::filesystem::create_directories(entry.parent_path());
    std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName=Menu Test\nExec=" << kApp << "\n";

    TestApp app(xvfb.displayName(), output);
    ASSERT_TRUE(waitFor([&] { return readAll(output).find("ready") != std::string::npos; })) << "the test app did not start";

    FakeScheduler main;
    AtspiMenuAccessibility bus;
    FakeRunningApps apps;
    apps.apps = {RunningApp{.bundleID = "vorn-menu-test", .name = "Menu Test", .pid = app.pid(), .active = true,
                            .desktopFile = entry.string()}};
    DuziMenuCommandService service({main, bus, apps, home.path() / "MenuCache", std::string("en-US"), {}});
    // The session bus starts the accessibility bus on first contact, which may take a while.
    service.warmUp();
    ASSERT_TRUE(waitFor([&] { return service.accessibilityAvailable(); }, 20s)) << "the accessibility bus does not answer";

    // The app registers on the bus shortly after its window shows.
    std::optional<DuziMenuSnapshot> snapshot;
    ASSERT_TRUE(waitFor([&] {
        std::optional<DuziMenuSnapshot> taken;
        service.captureMenus(apps.apps[0], 4.0, [&](DuziMenuSnapshot s) { taken = std::move(s); });
        waitFor([&] { main.runPending(); return taken.has_value(); }, 6s);
        if (taken && taken->complete && !taken->items.empty()) snapshot = std::move(taken);
        return snapshot.has_value();
    }, 20s)) << "no menus were captured";

    std::vector<std::string> paths;
    for (const auto& item : snapshot->items) {
        std::string text;
        for (const auto& title : item.descriptor.path) text += (text.empty() ? "" : ">") + title;
        paths.push_back(text);
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"File>Save", "File>Export>PDF\u2026", "Edit>Disabled Item"}));
    ASSERT_FALSE(snapshot->items.empty());
    EXPECT_EQ(snapshot->items[0].descriptor.keyChar, "s");
    EXPECT_EQ(snapshot->items[0].descriptor.keyCode, 1);
    EXPECT_EQ(snapshot->items[0].descriptor.keyModifiers, 0x40000u); // control, as the app expects it
    EXPECT_TRUE(snapshot->items[0].canPress);
    EXPECT_TRUE(snapshot->appVersion.has_value());
    service.saveMenuCache(*snapshot);
    EXPECT_TRUE(std::filesystem::exists(home.path() / "MenuCache" / "vorn-menu-test.json"));

    const DuziMenuCommandDescriptor save{.bundleID = "vorn-menu-test", .path = {"File", "Save"}};
    EXPECT_EQ(service.pressMenuItem(save, 1.0), DuziMenuPressOutcome::pressed);
    EXPECT_TRUE(waitFor([&] { return readAll(output).find("Save\n") != std::string::npos; }, 5s)) << readAll(output);
    EXPECT_EQ(service.pressMenuItem({.bundleID = "vorn-menu-test", .path = {"Edit", "Disabled Item"}}, 1.0),
              DuziMenuPressOutcome::disabled);
    const auto wrong = service.press({.bundleID = "vorn-menu-test", .path = {"File", "Nope"}}, 1.0);
    EXPECT_EQ(wrong.outcome, DuziMenuPressOutcome::missing);
    EXPECT_EQ(wrong.reason, "\u201cNope\u201d is not in the File menu.");
    EXPECT_EQ(readAll(output).find("Disabled Item"), std::string::npos);
}

// The program as a user starts it, with folders of its own and the test's session bus.
class Program : public test::RunningVorn {
public:
    Program(const std::filesystem::path& home, const std::string& display)
        : RunningVorn(Start{
            {
                "XDG_CONFIG_HOME=" + (home / "config").string(),
                "XDG_STATE_HOME=" + (home / "state").string(),
                "XDG_RUNTIME_DIR=" + (home / "runtime").string(),
                "XDG_DATA_HOME=" + home.string(),
                "XDG_DATA_DIRS=" + (home / "usr-share").string(),
                "HOME=" + home.string(),
                "DISPLAY=" + display,
                "QT_QPA_PLATFORM=xcb",
                "PATH=/usr/bin:/bin",
                std::string("DBUS_SESSION_BUS_ADDRESS=") + std::getenv("DBUS_SESSION_BUS_ADDRESS"),
                test::vornLeakSuppressions(),
            },
            {},
            home / "vorn-output.txt",
            home / "state" / "vorn" / "Vorn.log"})
    {
    }
    ~Program() { stop(); }
    // SIGTERM, then the exit; true when it ended by itself within the time.
    bool stop() { return !running() || RunningVorn::stop(10s, 50ms).has_value(); }
};

// The viewable top-level window of a process, found by its _NET_WM_PID; 0 when there is none yet.
Window windowOf(test::TestClient& client, pid_t pid)
{
    Display* display = client.display();
    const Atom wmPid = XInternAtom(display, "_NET_WM_PID", False);
    Window root = 0, parent = 0, found = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, client.root(), &root, &parent, &children, &count)) return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], wmPid, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data) == Success && data && items == 1
            && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid)
            found = children[i];
        if (data) XFree(data);
    }
    if (children) XFree(children);
    return found;
}

// The whole screen as a PNG under the build's test artifacts, for a person to look at.
void keepScreenshot(test::TestClient& client, const std::string& name)
{
    Display* display = client.display();
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    XImage* shot = XGetImage(display, client.root(), 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!shot) return;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, static_cast<QRgb>(XGetPixel(shot, x, y)) | 0xff000000u);
    XDestroyImage(shot);
    const auto folder = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts" / "menus";
    std::filesystem::create_directories(folder);
    image.save(QString::fromStdString((folder / name).string()));
}

TEST(MenuCommandsEndToEnd, TheProgramPressesAMenuCommandOfTheAppInFront)
{
    VORN_E2E_REQUIRE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), "no session bus: run it under dbus-run-session");
    VORN_E2E_REQUIRE(std::filesystem::exists(kProgram), "the program is not built: " << kProgram);
    test::XvfbServer xvfb;
    ASSERT_TRUE(xvfb.running()) << xvfb.failure();
    test::TempFolder home;
    for (const char* folder : {"config", "state", "runtime", "usr-share", "applications"})
        std::filesystem::create_directories(home.path() / folder);
    ::chmod((home.path() / "runtime").c_str(), 0700);
    // The desktop entry names the app: its id is the window's class instance.
    std::ofstream(home.path() / "applications" / "vorn_menu_test_app.desktop")
        << "[Desktop Entry]\nType=Application\nName=Menu Test\nExec=" << kApp << "\n";
    const auto defaults = home.path() / "config" / "vorn" / "defaults.json";
    const auto log = home.path() / "state" / "vorn" / "Vorn.log";

    // A first start writes the configuration; its main ring's first seat then gets File › Save.
    {
        Program first(home.path(), xvfb.displayName());
        ASSERT_TRUE(waitFor([&] {
            auto json = parseJson(readAll(defaults));
            return json && json->contains("configuration");
        })) << readAll(log);
        ASSERT_TRUE(first.stop());
    }
    auto stored = parseJson(readAll(defaults));
    ASSERT_TRUE(stored);
    Json settings = *stored;
    Json& seat = settings["configuration"]["groups"][0]["layers"][0]["slots"][0];
    seat["title"] = "Save";
    seat["kind"] = "keystroke";
    seat["target"] = "";
    seat["keystroke"] = Json{{"keyCode", 1}, {"modifiers", 0x40000}};
    seat["smart"] = Json{{"descriptor", Json{{"bundleID", "vorn_menu_test_app"}, {"path", Json::array({"File", "Save"})}}},
                         {"origin", "manual"}};
    // The main ring's slot is what this case presses: the app in front gets no ring of its own.
    settings["appProfiles"] = Json{{"version", 2}, {"isEnabled", false}, {"targeting", "frontmost"},
                                   {"profiles", Json::array()}, {"assignments", Json::array()}, {"disabledApps", Json::array()}};
    std::ofstream(defaults, std::ios::trunc) << settings.dump();

    const auto output = home.path() / "app-output.txt";
    TestApp app(xvfb.displayName(), output);
    ASSERT_TRUE(waitFor([&] { return readAll(output).find("ready") != std::string::npos; })) << "the test app did not start";
    test::TestClient person(xvfb.displayName());
    Window window = 0;
    ASSERT_TRUE(waitFor([&] { return (window = windowOf(person, app.pid())) != 0; })) << "the test app shows no window";
    // No window manager runs here: the test says which window is active, as one would.
    person.setActiveWindow(window);

    Program program(home.path(), xvfb.displayName());
    ASSERT_TRUE(program.waitUntilStarted()) << readAll(log);
    ASSERT_TRUE(program.waitUntilWarm()) << readAll(log);
    const auto shownCount = [&] {
        const std::string text = readAll(log);
        std::size_t count = 0;
        for (auto at = text.find("DUZI SHOWN"); at != std::string::npos; at = text.find("DUZI SHOWN", at + 1)) ++count;
        return count;
    };
    bool pressed = false;
    for (int attempt = 0; attempt < 5 && !pressed; ++attempt) {
        // The app may register on the accessibility bus a little after its window shows.
        const std::size_t before = shownCount();
        person.type({XK_Control_L, XK_Alt_L}, XK_q);
        person.sync();
        if (!waitFor([&] { return shownCount() > before; }, 8s)) continue;
        std::this_thread::sleep_for(600ms); // the ring settles
        keepScreenshot(person, "ring-with-a-menu-command.png");
        person.type({}, XK_1);
        person.sync();
        pressed = waitFor([&] { return readAll(output).find("Save\n") != std::string::npos; }, 10s);
    }
    EXPECT_TRUE(pressed) << readAll(log) << readAll(output);
    // The app prints the command while it answers the press; the program logs it once the answer is back.
    EXPECT_TRUE(waitFor([&] { return readAll(log).find("MENU command pressed (request accepted)") != std::string::npos; }, 15s))
        << readAll(log);
    EXPECT_TRUE(program.stop());
}

} // namespace
} // namespace vorn
