// The tray card in the real program: a running `vorn` on a private X server whose system tray is
// Debian's `trayer`. A person clicks the tray icon and the card drops under it; the arrow keys and
// Return open the ring; a second click closes the card; the rings' Dark segment stores the palette;
// a waiting update shows its row and the icon's dot; Control+Q in the card quits for real.
#include "EndToEndRequirement.h"
#include "RunningVorn.h"
#include "TempFolder.h"
#include "XvfbServer.h"
#include "QtOnXvfb.h"
#include "base/FakeScheduler.h"
#include "base/Json.h"
#include "menubar/qt/DuziStatusMenuView.h"
#include "platform/fake/MemoryDefaults.h"
#include "kit/VornInterface.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Xlib last: its macros break the headers above.
#include "X11TestSupport.h"
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

extern char** environ;

namespace vorn::test {
// A namespace of its own: the end-to-end files of several folders compile together.
namespace tray_card_end_to_end {
namespace {

using namespace std::chrono_literals;

const std::filesystem::path kProgram = vornProgram();
constexpr const char* kTrayer = "/usr/bin/trayer";

struct Folders {
    TempFolder root;
    std::filesystem::path config() const { return root.path() / "config"; }
    std::filesystem::path state() const { return root.path() / "state"; }
    std::filesystem::path runtime() const { return root.path() / "runtime"; }
    std::filesystem::path defaults() const { return config() / "vorn" / "defaults.json"; }
    std::string log() const { return readWhole(state() / "vorn" / "Vorn.log"); }
    Folders()
    {
        for (const auto& folder : {config() / "vorn", state(), runtime()}) std::filesystem::create_directories(folder);
        ::chmod(runtime().c_str(), 0700);
    }
};

class RunningProgram : public RunningVorn {
public:
    RunningProgram(const Folders& folders, const std::string& display)
        : RunningVorn(Start{{"XDG_CONFIG_HOME=" + folders.config().string(), "XDG_STATE_HOME=" + folders.state().string(),
                             "XDG_RUNTIME_DIR=" + folders.runtime().string(), "HOME=" + folders.root.path().string(),
                             "QT_QPA_PLATFORM=xcb", "PATH=/usr/bin:/bin", "DISPLAY=" + display, vornLeakSuppressions()},
                            {"--login"},
                            folders.root.path() / "output.txt",
                            folders.state() / "vorn" / "Vorn.log"})
    {
    }
};

// A system tray on the bare server: a panel at the top right edge.
class Tray {
public:
    explicit Tray(const std::string& display)
    {
        const std::string variable = "DISPLAY=" + display;
        std::vector<std::string> arguments{kTrayer, "--edge", "top", "--align", "right", "--widthtype", "pixel",
                                           "--width", "120", "--heighttype", "pixel", "--height", "28"};
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        std::string path = "PATH=/usr/bin:/bin";
        char* envp[] = {const_cast<char*>(variable.c_str()), path.data(), nullptr};
        if (::posix_spawn(&pid_, kTrayer, nullptr, nullptr, argv.data(), envp) != 0) pid_ = -1;
    }
    ~Tray()
    {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    bool started() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

struct Found {
    Window window = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

// Every viewable window named `name` (by title or class) at any depth, with its place on the root.
std::vector<Found> windowsNamed(Display* display, Window under, const std::string& name)
{
    XSetErrorHandler(ignoreErrors);
    std::vector<Found> found;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count)) return found;
    for (unsigned i = 0; i < count; ++i) {
        char* title = nullptr;
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable) {
            XClassHint hint{};
            bool named = false;
            if (XGetClassHint(display, children[i], &hint)) {
                named = hint.res_class && name == hint.res_class;
                if (hint.res_name) XFree(hint.res_name);
                if (hint.res_class) XFree(hint.res_class);
            }
            if (XFetchName(display, children[i], &title) && title) {
                named = named || name == title;
                XFree(title);
            }
            {
                if (named) {
                    Window child = 0;
                    int x = 0, y = 0;
                    XTranslateCoordinates(display, children[i], root, 0, 0, &x, &y, &child);
                    found.push_back({children[i], x, y, attributes.width, attributes.height});
                }
            }
            for (const Found& inner : windowsNamed(display, children[i], name)) found.push_back(inner);
        }
    }
    if (children) XFree(children);
    return found;
}

// The card as the program lays it out, measured offscreen in this process.
struct CardLayout {
    QRectF darkSegment; // the rings' Dark
    int height = 0;
};

CardLayout cardLayout(bool withUpdate, bool withNotifications)
{
    if (!QCoreApplication::instance()) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "tray-card-e2e";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    struct NoHost : DuziStatusMenuHost {
        void openPanel() override {}
        void closePanel() override {}
    } host;
    FakeScheduler clock;
    DuziStatusMenu menu(clock, host);
    if (withUpdate) menu.model.card.updateVersion.set("9.9");
    menu.model.showsNotifications.set(withNotifications);
    MemoryDefaults defaults;
    VornInterface look(defaults);
    DuziStatusMenuView view({menu, look, {}, {}});
    return {*view.segmentRect(1, 0, 1), view.sizeHint().height()};
}

class TrayCardEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        VORN_E2E_REQUIRE(std::filesystem::exists(kProgram), "the program is not built: " << kProgram);
        VORN_E2E_REQUIRE(std::filesystem::exists(kTrayer), "no system tray to test with: " << kTrayer);
        ASSERT_TRUE(xvfb.running()) << xvfb.failure();
    }
    void writeDefaults(const Folders& folders, const Json& extra)
    {
        Json defaults = Json::object();
        defaults["vorn.hasSeenIntroduction"] = true;
        for (auto it = extra.begin(); it != extra.end(); ++it) defaults[it.key()] = it.value();
        writeWhole(folders.defaults(), defaults.dump());
    }
    static void click(Display* display, int x, int y)
    {
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XSync(display, False);
    }
    // The tray's panel is there (the program looks for a tray once, at its start).
    static bool trayReady(Display* display)
    {
        return waitFor([&] { return !windowsNamed(display, DefaultRootWindow(display), "panel").empty(); }, 10s);
    }
    // The tray icon: the program's window inside the tray's panel.
    static std::optional<Found> trayIcon(Display* display)
    {
        std::optional<Found> icon;
        waitFor([&] {
            for (const Found& window : windowsNamed(display, DefaultRootWindow(display), "Vorn"))
                if (window.width < 40 && window.height < 40 && window.width > 4) icon = window;
            return icon.has_value();
        });
        return icon;
    }
    // The card: the program's window as wide as the card and its margins, while it is shown.
    static std::optional<Found> card(Display* display)
    {
        const int width = static_cast<int>(DuziStatusMenuView::cardWidth) + 2 * 64;
        for (const Found& window : windowsNamed(display, DefaultRootWindow(display), "Vorn"))
            if (window.width == width && window.height > 300) return window;
        return std::nullopt;
    }
    XvfbServer xvfb;
};

TEST_F(TrayCardEndToEnd, TheCardOpensTheRingSwitchesTheLookAndQuits)
{
    Folders folders;
    writeDefaults(folders, Json::object());
    Tray tray(xvfb.displayName());
    ASSERT_TRUE(tray.started());
    TestClient person(xvfb.displayName());
    Display* display = person.display();
    ASSERT_TRUE(trayReady(display)) << "the tray did not start";
    RunningProgram program(folders, xvfb.displayName());
    ASSERT_TRUE(program.waitUntilStarted()) << folders.log();
    const std::optional<Found> icon = trayIcon(display);
    ASSERT_TRUE(icon) << "no tray icon\n" << folders.log() << readWhole(folders.root.path() / "output.txt");

    // A click on the icon drops the card under it, kept inside the screen.
    click(display, icon->x + icon->width / 2, icon->y + icon->height / 2);
    ASSERT_TRUE(waitFor([&] { return card(display).has_value(); }, 15s));
    Found shown = *card(display);
    EXPECT_EQ(shown.y, icon->y + icon->height + 6 - 28);
    EXPECT_LE(shown.x + shown.width - 64, 1024 - 6 + 1);
    ::usleep(400'000); // painted and faded in
    keepPicture(screenshot(person), "menubar/tray-card-e2e.png");

    // Down highlights "Show the ring"; Return opens the ring once the card has gone.
    person.type({}, XK_Down);
    person.type({}, XK_Return);
    EXPECT_TRUE(program.waitForLog("DUZI SHOWN", 15s)) << folders.log();
    EXPECT_TRUE(waitFor([&] { return !card(display); }, 10s));
    // A click beside the ring closes it. On a slow (sanitizer) build the ring can still be taking the
    // pointer when the first click comes, and that click goes to the desktop: click again until it closes.
    bool closed = false;
    for (int attempt = 0; attempt < 4 && !closed; ++attempt) {
        ::usleep(300'000);
        click(display, 10, 750);
        closed = program.waitForLog("DUZI CLOSED", 5s);
    }
    EXPECT_TRUE(closed) << folders.log();
    // Its window goes once its closing has played.
    EXPECT_TRUE(waitFor([&] {
        for (const Found& window : windowsNamed(display, DefaultRootWindow(display), "Vorn"))
            if (window.width > 300) return false;
        return true;
    }, 15s));
    ::usleep(200'000);

    // A second click on the icon closes the card again.
    click(display, icon->x + icon->width / 2, icon->y + icon->height / 2);
    ASSERT_TRUE(waitFor([&] { return card(display).has_value(); }, 15s));
    click(display, icon->x + icon->width / 2, icon->y + icon->height / 2);
    EXPECT_TRUE(waitFor([&] { return !card(display); }, 10s));
    ::usleep(350'000); // past the guard against the click that closed it

    // The rings' Dark segment is stored at once.
    click(display, icon->x + icon->width / 2, icon->y + icon->height / 2);
    ASSERT_TRUE(waitFor([&] { return card(display).has_value(); }, 15s));
    shown = *card(display);
    const QRectF dark = cardLayout(false, false).darkSegment;
    click(display, shown.x + static_cast<int>(dark.center().x()), shown.y + static_cast<int>(dark.center().y()));
    EXPECT_TRUE(waitFor([&] {
        const auto json = parseJson(readWhole(folders.defaults()));
        return json && json->contains("configuration")
            && (*json)["configuration"]["appearance"].value("palette", std::string()) == "dark";
    }, 15s)) << readWhole(folders.defaults());

    // Control+Q in the card quits for real.
    person.type({XK_Control_L}, XK_q);
    const std::optional<int> status = program.waitForExit(10s);
    ASSERT_TRUE(status) << folders.log();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

TEST_F(TrayCardEndToEnd, AWaitingUpdateShowsItsRowAndTheDot)
{
    Folders folders;
    writeDefaults(folders, Json{{"vornUpdatePendingVersion", "9.9"}, {"vornUpdatePendingBuild", "99999"}});
    Tray tray(xvfb.displayName());
    ASSERT_TRUE(tray.started());
    TestClient person(xvfb.displayName());
    Display* display = person.display();
    ASSERT_TRUE(trayReady(display)) << "the tray did not start";
    RunningProgram program(folders, xvfb.displayName());
    ASSERT_TRUE(program.waitUntilStarted()) << folders.log();
    const std::optional<Found> icon = trayIcon(display);
    ASSERT_TRUE(icon);
    // The dot sits at the icon's top right, in blue. The icon's window shows before it is painted
    // (a while later on a slow build), so the screen is looked at until the dot is there.
    const auto dotShown = [&] {
        const QImage screen = screenshot(person);
        for (int y = icon->y; y < icon->y + icon->height / 2; ++y)
            for (int x = icon->x + icon->width / 2; x < icon->x + icon->width; ++x) {
                const QRgb pixel = screen.pixel(x, y);
                if (qBlue(pixel) > 200 && qRed(pixel) < 80) return true;
            }
        return false;
    };
    EXPECT_TRUE(waitFor(dotShown, 15s, 100ms)) << "no update dot on the icon";

    click(display, icon->x + icon->width / 2, icon->y + icon->height / 2);
    ASSERT_TRUE(waitFor([&] { return card(display).has_value(); }, 15s));
    const Found shown = *card(display);
    ::usleep(400'000);
    keepPicture(screenshot(person), "menubar/tray-card-update-e2e.png");
    // The card holds the update row (with or without the notifications offer, which the desktop decides).
    EXPECT_TRUE(shown.height == cardLayout(true, false).height || shown.height == cardLayout(true, true).height)
        << shown.height;
    // The first ring's warm-up holds the main thread for seconds on a loaded sanitizer build: a quit
    // asked meanwhile is not answered in time.
    ASSERT_TRUE(program.waitUntilWarm()) << folders.log();
    EXPECT_TRUE(program.quitCleanly()) << program.ending();
}

} // namespace
} // namespace tray_card_end_to_end
} // namespace vorn::test
