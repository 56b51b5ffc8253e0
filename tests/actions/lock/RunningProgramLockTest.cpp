// The keyboard lock in the real program: a running `vorn` whose first ring has a Zarar Iruz slot,
// opened with its shortcut by a person typing through XTest; keys typed into another client's
// focused window arrive nowhere until the person clicks Unlock where the card's layout puts it.
#include "EndToEndRequirement.h"
#include "RunningVorn.h"
#include "TempFolder.h"
#include "XvfbServer.h"
#include "actions/qt/DuziKeyboardLockCard.h"
#include "base/Json.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Xlib last: its macros break the headers above.
#include "X11TestSupport.h"
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace vorn::test {
namespace {

using namespace std::chrono_literals;

const std::filesystem::path kProgram = vornProgram();

struct Folders {
    TempFolder root;
    std::filesystem::path config() const { return root.path() / "config"; }
    std::filesystem::path state() const { return root.path() / "state"; }
    std::filesystem::path runtime() const { return root.path() / "runtime"; }
    std::filesystem::path defaults() const { return config() / "vorn" / "defaults.json"; }
    std::string log() const { return readWhole(state() / "vorn" / "Vorn.log"); }
    Folders()
    {
        for (const auto& folder : {config(), state(), runtime()}) std::filesystem::create_directories(folder);
        ::chmod(runtime().c_str(), 0700);
    }
};

class RunningProgram : public RunningVorn {
public:
    RunningProgram(const Folders& folders, const std::string& display)
        : RunningVorn(Start{{"XDG_CONFIG_HOME=" + folders.config().string(), "XDG_STATE_HOME=" + folders.state().string(),
                             "XDG_RUNTIME_DIR=" + folders.runtime().string(), "HOME=" + folders.root.path().string(),
                             "QT_QPA_PLATFORM=xcb", "PATH=/usr/bin:/bin", "DISPLAY=" + display, vornLeakSuppressions()},
                            {},
                            folders.root.path() / "output.txt",
                            folders.state() / "vorn" / "Vorn.log"})
    {
    }
    bool quit() { return quitCleanly(30s); }
};

// Windows come and go while the test looks at them: a request about one that just went is not an error.
int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

// The first top-level window named `name`; 0 when there is none.
Window windowNamed(Display* display, const char* name)
{
    XSetErrorHandler(ignoreErrors);
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* title = nullptr;
        XWindowAttributes attributes{};
        if (XFetchName(display, children[i], &title) && title) {
            if (std::string(title) == name && XGetWindowAttributes(display, children[i], &attributes)
                && attributes.map_state == IsViewable)
                found = children[i];
            XFree(title);
        }
    }
    if (children) XFree(children);
    return found;
}

// The layout is measured with the card's fonts, which needs a Qt application (no display).
void ensureQtApplication()
{
    if (QCoreApplication::instance()) return;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "lock-program-e2e";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

class KeyboardLockInTheProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        VORN_E2E_REQUIRE(std::filesystem::exists(kProgram), "the program is not built: " << kProgram);
        ASSERT_TRUE(xvfb.running()) << xvfb.failure();
    }
    bool started(const Folders& folders)
    {
        return waitFor([&] { return folders.log().find("started with") != std::string::npos; }, kProgramStart);
    }
    XvfbServer xvfb;
};

TEST_F(KeyboardLockInTheProgram, TheSlotLocksUntilUnlockIsClickedAndItsShortcutOpensNothingWhileLocked)
{
    Folders folders;
    {
        // The first start writes the starter rings; its first seat becomes the Zarar Iruz slot.
        RunningProgram first(folders, xvfb.displayName());
        ASSERT_TRUE(started(folders)) << folders.log();
        ASSERT_TRUE(waitFor([&] {
            auto json = parseJson(readWhole(folders.defaults()));
            return json && json->contains("configuration");
        }));
        ASSERT_TRUE(first.quit());
    }
    Json defaults = *parseJson(readWhole(folders.defaults()));
    Json& seat = defaults["configuration"]["groups"][0]["layers"][0]["slots"][0];
    seat["kind"] = "cleanKeyboard";
    seat["title"] = "Zarar Iruz";
    // The main ring's slot is what this case uses: the window in front gets no ring of its own.
    defaults["appProfiles"] = Json{{"version", 2}, {"isEnabled", false}, {"targeting", "frontmost"},
                                   {"profiles", Json::array()}, {"assignments", Json::array()}, {"disabledApps", Json::array()}};
    writeWhole(folders.defaults(), defaults.dump());

    RunningProgram program(folders, xvfb.displayName());
    // This run's warm-up, not the first run's start: a shortcut pressed while the warm-up holds the
    // main thread is answered late, after the retry below has pressed it again.
    ASSERT_TRUE(program.waitUntilWarm()) << folders.log();
    TestClient person(xvfb.displayName());
    Display* display = person.display();
    const Window typing = person.createWindow(20, 20, 160, 100, "typing", "Typing");
    XSelectInput(display, typing, KeyPressMask);
    XSetInputFocus(display, typing, RevertToParent, CurrentTime);
    person.warpPointer(512, 384);
    person.sync();

    auto keyArrives = [&](KeySym symbol) {
        XEvent event;
        while (XCheckWindowEvent(display, typing, KeyPressMask, &event)) {}
        person.type({}, symbol);
        person.sync();
        std::this_thread::sleep_for(300ms);
        person.sync();
        return static_cast<bool>(XCheckWindowEvent(display, typing, KeyPressMask, &event));
    };
    auto chooseTheSlot = [&] {
        const auto shownBefore = folders.log().size();
        bool shown = false;
        for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
            person.type({XK_Control_L, XK_Alt_L}, XK_q);
            person.sync();
            shown = waitFor([&] { return folders.log().find("DUZI SHOWN", shownBefore) != std::string::npos; }, 8s);
        }
        if (!shown) return false;
        person.type({}, XK_1);
        person.sync();
        return true;
    };
    ASSERT_TRUE(keyArrives(XK_a)) << "before the lock keys reach the focused window";

    ASSERT_TRUE(chooseTheSlot()) << folders.log();
    Window card = 0;
    ASSERT_TRUE(waitFor([&] { return (card = windowNamed(display, "Keyboard locked")) != 0; }, 5s)) << folders.log();
    std::this_thread::sleep_for(500ms); // the ring has closed; its grab is gone, the lock's stays
    for (const KeySym symbol : {XK_a, XK_Return, XK_Escape, XK_space}) EXPECT_FALSE(keyArrives(symbol));

    // Unlock, where the card's layout puts it in the card window.
    ensureQtApplication();
    const DuziLockCardLayout layout = DuziKeyboardLockCard::measuredLayout(nullptr);
    int x = 0, y = 0;
    Window child = 0;
    ASSERT_TRUE(XTranslateCoordinates(display, card, person.root(), 0, 0, &x, &y, &child));
    const int pillX = x + static_cast<int>(layout.primaryButton.x + layout.primaryButton.width / 2);
    const int pillY = y + static_cast<int>(layout.primaryButton.y + layout.primaryButton.height / 2);
    person.warpPointer(pillX, pillY);
    person.sync();
    std::this_thread::sleep_for(150ms);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    person.sync();
    ASSERT_TRUE(waitFor([&] { return windowNamed(display, "Keyboard locked") == 0; }, 5s));
    XSetInputFocus(display, typing, RevertToParent, CurrentTime);
    person.sync();
    EXPECT_TRUE(keyArrives(XK_a)) << "after Unlock keys reach the focused window again";

    // Locked again: the ring's own shortcut is a key like any other and opens nothing; quitting unlocks.
    ASSERT_TRUE(chooseTheSlot());
    ASSERT_TRUE(waitFor([&] { return windowNamed(display, "Keyboard locked") != 0; }, 5s));
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(keyArrives(XK_b));
    const auto before = folders.log().size();
    person.type({XK_Control_L, XK_Alt_L}, XK_q);
    person.sync();
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(folders.log().find("DUZI SHOWN", before), std::string::npos) << folders.log();
    ASSERT_TRUE(program.quit()) << folders.log();
    EXPECT_EQ(folders.log().find("Zarar Iruz ended"), std::string::npos);
}

} // namespace
} // namespace vorn::test
