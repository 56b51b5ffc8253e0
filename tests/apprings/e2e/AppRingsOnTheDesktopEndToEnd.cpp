// App rings as a person meets them on the test desktop: the first ring opened over a GTK editor
// (mousepad) and over a Qt editor (featherpad) is made from the app's own menus, read over the
// accessibility bus when the ring opens, and its Select All seat selects the editor's text (read back
// as the editor's own primary selection); the first ring over a terminal stand-in, whose desktop
// entry says TerminalEmulator, holds none of the keys a shell takes as signals. The rings' pictures
// are kept under test-artifacts/desktop/apprings.
#include "EndToEndRequirement.h"
#include "SavedAppRingSet.h"
#include "RunningVorn.h"
#include "TempFolder.h"
#include "TestDesktop.h"
#include "base/Json.h"
#include "model/json/DuziActionJson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <unistd.h>
#include <thread>

// Xlib last: its macros break the headers above.
#include "X11TestSupport.h"
#include <X11/Xatom.h>
#include <X11/keysym.h>

namespace vorn::test {
namespace {

using namespace std::chrono_literals;

// The text the owner of the clipboard hands out, as a paste would get it; none when nobody owns it or
// no answer comes within two seconds.
std::optional<std::string> clipboardText(Display* display)
{
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom property = XInternAtom(display, "VORN_TEST_SELECTION", False);
    XConvertSelection(display, XInternAtom(display, "CLIPBOARD", False), utf8, property, window, CurrentTime);
    XFlush(display);
    std::optional<std::string> text;
    const auto until = std::chrono::steady_clock::now() + 2s;
    while (std::chrono::steady_clock::now() < until) {
        XEvent event;
        if (!XCheckTypedWindowEvent(display, window, SelectionNotify, &event)) {
            std::this_thread::sleep_for(20ms);
            continue;
        }
        if (event.xselection.property == None) break;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, property, 0, 1 << 16, True, AnyPropertyType, &type, &format, &count,
                               &after, &data) == Success && data) {
            text = std::string(reinterpret_cast<const char*>(data), count);
            XFree(data);
        }
        break;
    }
    XDestroyWindow(display, window);
    return text;
}

struct PlannedRing {
    std::vector<DuziAction> slots;
    std::string summary;
    bool usedMenus = false;
    bool menusPending = false;
};

// The first ring of the app ring assigned to `bundleID`, as the program saved it.
std::optional<PlannedRing> savedAppRing(const std::filesystem::path& defaultsFile, const std::string& bundleID)
{
    const auto saved = savedAppRingSet(defaultsFile);
    if (!saved) return std::nullopt;
    const Json& set = *saved;
    for (const auto& assignment : set["assignments"]) {
        if (assignment["bundleID"] != bundleID) continue;
        for (const auto& profile : set["profiles"]) {
            if (profile["id"] != assignment["profileID"]) continue;
            PlannedRing ring;
            if (profile.contains("generated") && profile["generated"].contains("summary"))
                ring.summary = profile["generated"]["summary"].get<std::string>();
            if (profile.contains("generated") && profile["generated"].contains("usedMenus"))
                ring.usedMenus = profile["generated"]["usedMenus"] == true;
            if (profile.contains("generated") && profile["generated"].contains("menusPending"))
                ring.menusPending = profile["generated"]["menusPending"] == true;
            for (const auto& layer : profile["configuration"]["groups"][0]["layers"])
                for (const auto& slot : layer["slots"])
                    if (auto action = fromJson<DuziAction>(slot)) ring.slots.push_back(std::move(*action));
            return ring;
        }
    }
    return std::nullopt;
}

std::string titlesOf(const PlannedRing& ring)
{
    std::string titles;
    for (const auto& slot : ring.slots) titles += (titles.empty() ? "" : ", ") + slot.title;
    return titles + " (" + ring.summary + ")";
}

class AppRingsOnTheDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        VORN_E2E_REQUIRE(std::filesystem::exists(vornProgram()), "the program is not built: " << vornProgram());
        VORN_E2E_REQUIRE(desktop.ready(), desktop.lastFailure());
        for (const auto& entry : desktop.environment()) environment.push_back(entry);
        environment.push_back("QT_QPA_PLATFORM=xcb");
        environment.push_back(vornLeakSuppressions());
        const std::filesystem::path config = environmentValue(environment, "XDG_CONFIG_HOME");
        const std::filesystem::path data = environmentValue(environment, "XDG_DATA_HOME");
        state = environmentValue(environment, "XDG_STATE_HOME");
        ASSERT_FALSE(config.empty());
        ASSERT_FALSE(data.empty());
        defaultsFile = config / "vorn" / "defaults.json";
        menuCache = data / "vorn" / "MenuCache";
        // The terminal stand-in's desktop entry, which says terminal.
        std::filesystem::create_directories(data / "applications");
        std::ofstream(data / "applications" / "org.example.TermStandIn.desktop")
            << "[Desktop Entry]\nType=Application\nName=Term Stand-In\nExec=true\nStartupWMClass=VornTermStandIn\n"
               "Categories=GTK;System;TerminalEmulator;\n";
    }

    // The first start writes the starter rings and shows its welcome; a person has seen it by now.
    void startOnceAndQuit()
    {
        RunningVorn first(start());
        ASSERT_TRUE(first.waitUntilWarm()) << first.logText();
        ASSERT_TRUE(waitFor([&] {
            auto json = parseJson(readWhole(defaultsFile));
            return json && json->contains("configuration");
        }));
        ASSERT_TRUE(first.quitCleanly(30s)) << first.ending();
    }

    RunningVorn::Start start(std::vector<std::string> arguments = {}) const
    {
        return RunningVorn::Start{environment, std::move(arguments), state / "vorn" / "output.txt", state / "vorn" / "Vorn.log"};
    }

    // Opens a ring over the focused app with the ring shortcut and waits for its app ring.
    std::optional<PlannedRing> openRingOver(RunningVorn& program, const std::string& bundleID, const std::string& picture)
    {
        TestClient person(desktop.display());
        for (int attempt = 0; attempt < 3; ++attempt) {
            const std::size_t before = program.logSinceStart().size();
            person.type({XK_Control_L, XK_Alt_L}, XK_q);
            person.sync();
            if (!waitFor([&] { return program.logSinceStart().find("DUZI SHOWN", before) != std::string::npos; }, 8s)) continue;
            std::optional<PlannedRing> ring;
            // On a loaded machine the program may not have seen the app come to the front yet and opens
            // the main ring: that ring is closed and asked for again.
            if (!waitFor([&] { return (ring = savedAppRing(defaultsFile, bundleID)).has_value(); }, 10s)) {
                desktop.typeKeys({XK_Escape});
                std::this_thread::sleep_for(1s);
                continue;
            }
            // The ring's opening motion, drawn slower on a loaded machine, for the picture.
            std::this_thread::sleep_for(1500ms);
            desktop.keep(desktop.screenshot(), picture);
            return ring;
        }
        return std::nullopt;
    }

    // Chooses a seat of the app's ring by its number, opening the ring again when it is not open: on
    // a loaded machine the program's watchdog may have closed it (the main thread drew the new ring's
    // icons for longer than the desktop may be held). True once the seat's action ran.
    // Whether the ring was shown at the end of this log: its last "shown" comes after its last "closed".
    static bool ringShownIn(const std::string& log)
    {
        const auto shown = log.rfind("DUZI SHOWN");
        const auto closed = log.rfind("DUZI CLOSED");
        return shown != std::string::npos && (closed == std::string::npos || closed < shown);
    }

    // Chooses a seat of the ring over the focused app by its digit. The desktop watchdog may close a
    // ring whose drawing holds the program's main thread (a loaded machine): the ring is checked right
    // before each key, and a digit that still met no ring went to the app. Those digits are returned
    // in `typedIntoApp`, in the order the app got them.
    struct SeatChoice {
        bool chosen = false;
        std::string typedIntoApp;
    };
    SeatChoice chooseSeat(RunningVorn& program, int seat)
    {
        SeatChoice choice;
        TestClient person(desktop.display());
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (const std::string log = program.logSinceStart(); !ringShownIn(log)) {
                const std::size_t before = log.size();
                person.type({XK_Control_L, XK_Alt_L}, XK_q);
                person.sync();
                if (!waitFor([&] { return program.logSinceStart().find("DUZI SHOWN", before) != std::string::npos; }, 8s))
                    continue;
            }
            std::this_thread::sleep_for(800ms);
            const std::string log = program.logSinceStart();
            if (!ringShownIn(log)) continue; // let go while we waited: open it again
            const std::size_t before = log.size();
            desktop.typeKeys({static_cast<XKeySym>(XK_1 + seat)});
            if (!waitFor([&] { return program.logSinceStart().find("DUZI CLOSED", before) != std::string::npos; }, 8s))
                continue;
            const std::string after = program.logSinceStart().substr(before);
            if (after.find("reason=\"activating a slot\"") != std::string::npos) {
                choice.chosen = true;
                return choice;
            }
            // Closed for another reason between the check and the key: the digit reached the app.
            choice.typedIntoApp += static_cast<char>('1' + seat);
        }
        return choice;
    }

    TestDesktop desktop{{.name = "apprings"}};
    std::vector<std::string> environment;
    std::filesystem::path state;
    std::filesystem::path defaultsFile;
    std::filesystem::path menuCache;
};

TEST_F(AppRingsOnTheDesktop, EditorsGetTheirMenusAndTerminalsNoShellSignals)
{
    ASSERT_NO_FATAL_FAILURE(startOnceAndQuit());
    RunningVorn program(start());
    ASSERT_TRUE(program.waitUntilWarm()) << program.logText();

    for (const auto& [spec, bundleID] : {std::pair{DesktopAppSpec::featherpad(), std::string("featherpad")},
                                         std::pair{DesktopAppSpec::mousepad(), std::string("org.xfce.mousepad")}}) {
        SCOPED_TRACE(bundleID);
        DesktopApp* editor = desktop.startApp(spec);
        ASSERT_NE(editor, nullptr);
        // Its menu bar is on the bus before the ring is asked for, as for a person who has used it.
        ASSERT_FALSE(desktop.accessibleMenuBar(*editor).empty());
        desktop.clickAt(desktop.areaOf(editor->window).center());
        ASSERT_TRUE(desktop.waitForFocus(editor->window));
        std::this_thread::sleep_for(500ms); // a new editor may still be settling its text field
        const std::string text = "ring over " + spec.name;
        ASSERT_TRUE(desktop.typeText(text));
        // The editor came to the front without a ring: its menus are read behind and kept, as they are
        // while a person works in it for a moment.
        EXPECT_TRUE(waitFor([&, bundleID = bundleID] { return std::filesystem::exists(menuCache / (bundleID + ".json")); }, 30s))
            << program.logSinceStart();

        const auto ring = openRingOver(program, bundleID, "ring-over-" + spec.name);
        ASSERT_TRUE(ring) << program.logSinceStart();
        // Read from the app's menus when the ring opened, without a refresh.
        EXPECT_NE(ring->summary.find("menu"), std::string::npos) << titlesOf(*ring);
        const auto selectAll = std::find_if(ring->slots.begin(), ring->slots.end(),
                                            [](const DuziAction& slot) { return slot.title == "Select All"; });
        ASSERT_NE(selectAll, ring->slots.end()) << titlesOf(*ring);
        const auto seat = static_cast<int>(selectAll - ring->slots.begin());
        ASSERT_LT(seat, 9) << titlesOf(*ring);
        const SeatChoice choice = chooseSeat(program, seat);
        ASSERT_TRUE(choice.chosen) << program.logSinceStart();
        // What is selected now, copied with the editor's own Copy: the whole text, nothing else (with
        // any digit that reached the editor after the watchdog let a slow ring go).
        const std::string whole = text + choice.typedIntoApp;
        TestClient hands(desktop.display());
        std::optional<std::string> selected;
        EXPECT_TRUE(waitFor([&] {
            std::this_thread::sleep_for(500ms);
            hands.type({XK_Control_L}, XK_c);
            hands.sync();
            return (selected = clipboardText(hands.display())) == whole;
        }, 15s))
            << "selected: " << selected.value_or("(nothing)") << "; ring: " << titlesOf(*ring) << "\n"
            << program.logSinceStart();
    }

    // The terminal stand-in: a plain window of this process that the desktop entry above names.
    TestClient terminal(desktop.display());
    const Window window = terminal.createWindow(120, 120, 480, 320, "vorntermstandin", "VornTermStandIn");
    terminal.setCardinal(window, "_NET_WM_PID", static_cast<unsigned long>(::getpid()));
    XMapWindow(terminal.display(), window);
    terminal.sync();
    ASSERT_TRUE(desktop.waitForWindow({.wmClass = "VornTermStandIn"}));
    desktop.clickAt(desktop.areaOf(window).center());
    ASSERT_TRUE(desktop.waitForFocus(window));
    const auto ring = openRingOver(program, "org.example.TermStandIn", "ring-over-terminal");
    ASSERT_TRUE(ring) << readWhole(defaultsFile).substr(0, 4000) << "\n" << program.logSinceStart();
    EXPECT_FALSE(ring->slots.empty());
    for (const auto& slot : ring->slots) {
        if (!slot.keystroke) continue;
        const bool shellSignal = slot.keystroke->modifiers == DuziKeystroke::controlFlag
                              && (slot.keystroke->keyCode == 8 || slot.keystroke->keyCode == 6 || slot.keystroke->keyCode == 9
                                  || slot.keystroke->keyCode == 0);
        EXPECT_FALSE(shellSignal) << slot.title << " in " << titlesOf(*ring);
    }
    desktop.typeKeys({XK_Escape});
    EXPECT_TRUE(program.quitCleanly(30s)) << program.ending();
}

// An app busy when its first ring opens (here: stopped) does not answer for its menus: the ring
// opens with what the tables give, and once the app answers again a later opening plans it from its
// menus, without a refresh.
TEST_F(AppRingsOnTheDesktop, ARingThatOpensBeforeTheMenusAnswerIsFilledAtTheNextOpening)
{
    ASSERT_NO_FATAL_FAILURE(startOnceAndQuit());
    // Started at login: no settings window, whose preview would hold the app's ring for editing (a
    // ring being edited is never planned again).
    RunningVorn program(start({"--login"}));
    ASSERT_TRUE(program.waitUntilWarm()) << program.logText();
    const std::string bundleID = "org.xfce.mousepad";
    DesktopApp* editor = desktop.startApp(DesktopAppSpec::mousepad());
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(::kill(-editor->pid(), SIGSTOP), 0);
    struct LetGo {
        pid_t pid;
        ~LetGo() { ::kill(-pid, SIGCONT); }
    } letGo{editor->pid()};
    desktop.clickAt(desktop.areaOf(editor->window).center());
    ASSERT_TRUE(desktop.waitForFocus(editor->window));
    const auto first = openRingOver(program, bundleID, "ring-before-menus");
    ASSERT_TRUE(first) << program.logSinceStart();
    EXPECT_FALSE(first->usedMenus) << titlesOf(*first);
    EXPECT_TRUE(first->menusPending) << titlesOf(*first);
    desktop.typeKeys({XK_Escape});
    const auto closed = [&] {
        const std::string log = program.logSinceStart();
        const auto at = log.rfind("DUZI CLOSED");
        return at != std::string::npos && at > log.rfind("DUZI SHOWN");
    };
    ASSERT_TRUE(waitFor(closed, 8s));

    ASSERT_EQ(::kill(-editor->pid(), SIGCONT), 0);
    std::this_thread::sleep_for(1s); // the app catches up with what was asked of it meanwhile
    TestClient person(desktop.display());
    std::optional<PlannedRing> filled;
    const auto fromMenus = [&] { return filled && filled->usedMenus; };
    // A read cut short at its deadline on a loaded machine fills the ring with what came and owes the
    // rest to the next opening, a few times at most: the loop stops once the ring owes nothing.
    for (int attempt = 0; attempt < 6 && !(fromMenus() && !filled->menusPending); ++attempt) {
        const std::size_t before = program.logSinceStart().size();
        person.type({XK_Control_L, XK_Alt_L}, XK_q);
        person.sync();
        if (!waitFor([&] { return program.logSinceStart().find("DUZI SHOWN", before) != std::string::npos; }, 8s)) continue;
        std::this_thread::sleep_for(1500ms);
        desktop.keep(desktop.screenshot(), "ring-after-menus-" + std::to_string(attempt));
        desktop.typeKeys({XK_Escape});
        waitFor(closed, 8s);
        waitFor([&] {
            filled = savedAppRing(defaultsFile, bundleID);
            return fromMenus() && !filled->menusPending;
        }, 5s);
    }
    ASSERT_TRUE(filled);
    EXPECT_TRUE(fromMenus()) << titlesOf(*filled) << "\n" << program.logSinceStart();
    EXPECT_FALSE(filled->menusPending) << titlesOf(*filled);
    EXPECT_TRUE(std::any_of(filled->slots.begin(), filled->slots.end(),
                            [](const DuziAction& slot) { return slot.title == "Select All"; }))
        << titlesOf(*filled);
    EXPECT_TRUE(program.quitCleanly(30s)) << program.ending();
}

} // namespace
} // namespace vorn::test
