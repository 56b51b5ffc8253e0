/*
 * Feeds hand-built facts to the troubleshooting code and compares the rows, the plain report and
 * the cleaned log text with exact expectations; no window or running program takes part. Most
 * tests fill a Scene, change its configuration or facts, then look up one row by id or ask for the
 * report. The facts point into the Scene's own configuration, so a change made between two lookups
 * shows in the second. The log test needs no Scene, as it passes its text in directly.
 */
#include "menubar/DuziTroubleshooting.h"

#include "model/DuziBrand.h"

#include <gtest/gtest.h>

#include <functional>

namespace vorn {
namespace {

using Status = DuziTroubleshootingCheck::Status;

DuziAction slot(DuziActionKind kind)
{
    DuziAction action;
    action.kind = kind;
    return action;
}

// One layer, with its slots in the order of `kinds`. An empty list still gives a ring with a
// layer, but one without slots.
DuziGroup ring(std::vector<DuziActionKind> kinds)
{
    DuziGroup group;
    // The report test compares the complete text, so this name leaking into the report would fail
    // it.
    group.name = "Secret ring name";
    DuziLayer layer;
    for (const DuziActionKind kind : kinds) layer.slots.push_back(slot(kind));
    group.layers.push_back(layer);
    return group;
}

// `facts` holds pointers to the members beside it and a lambda that captured `this`. A Scene must
// therefore stay where it was built: a copy's facts would still refer to the first Scene.
struct Scene {
    DuziConfiguration global;
    DuziAppProfileSet appRings;
    DuziTroubleshootingFacts facts;
    int fileManagerAsked = 0;
    Scene()
    {
        // Slot 1 starts empty so that a test can put its own action there by index.
        global.groups.push_back(ring({DuziActionKind::app, DuziActionKind::empty}));
        facts.global = &global;
        // Both pointers name the same object, so one edit of `global` changes the live
        // configuration too.
        facts.live = &global;
        facts.appRings = &appRings;
        // Counting the calls lets tests prove that the question is put only when it is needed.
        facts.fileManagerAccess = [this] {
            ++fileManagerAsked;
            return DuziFileManagerAccess::other;
        };
        facts.version = "1.4";
        facts.build = "57";
        facts.systemName = "Debian GNU/Linux 12 (bookworm)";
    }
    // Rebuilds the whole list from the present facts, then searches it. An id that is not there
    // gives a check whose id is "missing", which is how tests assert that a row is absent.
    const DuziTroubleshootingCheck& check(const std::string& id)
    {
        // Static so that the returned reference outlives the call. The next lookup, on this Scene
        // or another, replaces the contents, so finish reading one result before asking for the
        // next.
        static std::vector<DuziTroubleshootingCheck> list;
        list = DuziTroubleshooting::checks(facts);
        for (const auto& c : list)
            if (c.id == id) return c;
        static const DuziTroubleshootingCheck missing{"missing"};
        return missing;
    }
};

TEST(DuziTroubleshooting, TheAccessibilityBusMattersForMenuButtonsAndCanBeTurnedOn)
{
    using Bus = DesktopAccessState::Accessibility;
    // The `smart` value is what sets a menu button apart from a plain key-sending slot: the table
    // expects attention for the first and mere info for the second when the bus is off.
    const auto menuButton = [](Scene& s) {
        DuziAction press = slot(DuziActionKind::keystroke);
        press.smart = DuziSmartCommand{};
        s.global.groups[0].layers[0].slots[1] = press;
    };
    struct Case {
        const char* name;
        Bus bus;
        std::function<void(Scene&)> arrange;
        Status status;
        std::optional<std::string> fix;
    };
    // Two rules meet here. A bus that is off offers "Turn On" whether or not a slot needs it, and
    // the need only raises info to attention. A bus that is not running offers no fix at all.
    const std::vector<Case> cases{
        {"on", Bus::on, menuButton, Status::good, std::nullopt},
        {"off, nothing needs it", Bus::off, [](Scene&) {}, Status::info, "Turn On"},
        {"off, a mouse button needs no bus", Bus::off, [](Scene& s) { s.global.groups[0].mouseButton = 3; }, Status::info,
         "Turn On"},
        {"off, a key-sending slot needs no bus", Bus::off,
         [](Scene& s) { s.global.groups[0].layers[0].slots[1] = slot(DuziActionKind::keystroke); }, Status::info, "Turn On"},
        {"off, a menu button needs it", Bus::off, menuButton, Status::attention, "Turn On"},
        {"not running: nothing to turn on", Bus::notRunning, menuButton, Status::attention, std::nullopt},
    };
    for (const Case& c : cases) {
        // A fresh Scene for each case, since `arrange` edits the ring and the edits would
        // otherwise pile up.
        Scene setup;
        setup.facts.access.accessibility = c.bus;
        c.arrange(setup);
        const DuziTroubleshootingCheck& access = setup.check("accessibility");
        EXPECT_EQ(access.title, "Accessibility bus") << c.name;
        EXPECT_EQ(access.status, c.status) << c.name;
        EXPECT_EQ(access.fixTitle, c.fix) << c.name;
    }
}

TEST(DuziTroubleshooting, DeviceAccessCountsTheMiceAndTheSessionShowsOnlyUnderWayland)
{
    struct Case {
        int mice, readable;
        bool deviceButton;
        Status status;
        bool copiesCommands;
    };
    // The fix appears when some mouse is unreadable, and the ring's device button decides how
    // serious that is: {2, 1, true} asks for attention, while {1, 0, false} stays at info with the
    // same offer.
    const Case cases[] = {
        {0, 0, true, Status::info, false},      // nothing to read: no alarm, nothing to do
        {2, 2, true, Status::good, false},
        {2, 1, true, Status::attention, true},  // a ring waits for a button that cannot be read
        {1, 0, false, Status::info, true},
    };
    for (const Case& c : cases) {
        Scene setup;
        setup.facts.access.mice = c.mice;
        setup.facts.access.readableMice = c.readable;
        if (c.deviceButton) setup.global.groups[0].hidButton = DuziHIDSignature{9, 4, "Mouse"};
        const DuziTroubleshootingCheck& input = setup.check("input");
        EXPECT_EQ(input.title, "Device access");
        EXPECT_EQ(input.status, c.status) << c.mice << " " << c.readable;
        EXPECT_EQ(input.fixTitle.has_value(), c.copiesCommands) << c.mice << " " << c.readable;
        // This lookup replaces the shared list, so `input` must not be read from here on.
        EXPECT_EQ(setup.check("session").id, "missing");
        setup.facts.access.wayland = true;
        EXPECT_EQ(setup.check("session").status, Status::attention);
    }
}

// The census is set by hand and not counted from the slots: the Scene's ring holds just an app and
// an empty slot, yet the detail follows the census numbers.
TEST(DuziTroubleshooting, ActionsDetailCountsAndTheFileManagerRowShowsOnlyForItsSlots)
{
    struct Case {
        DuziRunCensus census;
        const char* detail;
        bool fileManagerRow;
    };
    // The first three numbers are commands, shortcuts and file manager actions, the fourth those
    // waiting for confirmation. The last one brings the file manager row: {0, 0, 3, 0, 0} has
    // three such actions and still no row. Kinds with a count of zero are left out of the
    // sentence, and its wording changes between one and several.
    const std::vector<Case> cases{
        {{}, "None yet. Choose Type, Action on a slot to run a command or a file manager action.", false},
        {{1, 0, 0, 1, 0}, "1 set up: 1 command. 1 asks you to confirm on the first press, because it came from a setup file.",
         false},
        {{1, 2, 0, 2, 1},
         "3 set up: 1 command, 2 shortcuts. 2 ask you to confirm on the first press, because they came from a setup file.",
         true},
        {{0, 0, 3, 0, 0}, "3 set up: 3 file manager actions.", false},
    };
    for (const Case& c : cases) {
        Scene setup;
        setup.facts.census = c.census;
        EXPECT_EQ(setup.check("actions").detail, c.detail);
        EXPECT_EQ(setup.check("finder").id == "finder", c.fileManagerRow) << c.detail;
    }
    Scene none;
    none.check("finder");
    EXPECT_EQ(none.fileManagerAsked, 0); // not asked when no slot uses the selection
}

TEST(DuziTroubleshooting, RingsThatOpenAndTheLoginItem)
{
    Scene setup;
    setup.global.groups[0].hasShortcut = true; // a flag without a keystroke does not open anything
    // Neither ring can be opened now, so the row asks for attention. Giving the second ring a
    // device button below makes it "1 of 2".
    setup.global.groups.push_back(ring({}));
    EXPECT_EQ(setup.check("triggers").status, Status::attention);
    setup.global.groups[1].hidButton = DuziHIDSignature{9, 4, "Mouse"};
    EXPECT_EQ(setup.check("triggers").detail, "1 of 2 rings can be opened with a shortcut or a button.");
    setup.facts.access.mice = 1;
    EXPECT_EQ(setup.check("input").status, Status::attention); // the device button cannot be read

    EXPECT_EQ(setup.check("login").fixTitle, "Turn on");
    setup.facts.opensAtLogin = true;
    EXPECT_EQ(setup.check("login").status, Status::good);
    EXPECT_FALSE(setup.check("login").fixTitle);
}

TEST(DuziTroubleshooting, ReportIsFixedAndNamesNoRing)
{
    // The first ring has an app and an empty slot and is reported with 1 seat, so empty slots do
    // not count; the second has three filled slots and gives 3.
    Scene setup;
    setup.global.groups[0].keystroke = DuziKeystroke{49, DuziKeystroke::controlFlag};
    setup.global.groups[0].mouseButton = 3;
    setup.global.groups.push_back(ring({DuziActionKind::run, DuziActionKind::run, DuziActionKind::link}));
    setup.global.appearance.theme = DuziThemeKind::halo;
    setup.global.appearance.palette = DuziPalette::metalV2;
    setup.global.appearance.liquidGlass = true;
    setup.global.playsFeedback = false;
    setup.appRings.isEnabled = false;
    // The first assignment ends with a button number and the second has none, hence "2 apps, 1
    // with their own button". Neither app's name nor its id may show up in the text.
    setup.appRings.assignments.push_back({"org.example.App", "App", std::nullopt, Uuid(), 4});
    setup.appRings.assignments.push_back({"org.example.Other", "Other", std::nullopt, Uuid()});
    setup.facts.access = {DesktopAccessState::Accessibility::on, 2, 1, false};
    setup.facts.remapIsDevice = false;
    // One shortcut and nothing else. The two run slots above do not add to it, and the report
    // keeps the plural "1 shortcuts", unlike the row's detail.
    setup.facts.census = {0, 1, 0, 0, 0};
    EXPECT_EQ(DuziTroubleshooting::reportText(setup.facts),
              DuziBrand::name + " 1.4 (build 57)\n"
              "Debian GNU/Linux 12 (bookworm)\n"
              "Accessibility bus: on\n"
              "Actions: 1 (0 commands, 1 shortcuts, 0 file manager actions), 0 waiting for confirmation, file manager control unknown\n"
              "Device access: 1 of 2 mouse nodes readable\n"
              "Session: X11\n"
              "Open at login: off\n"
              "Look: Halo, metalV2, material frost\n"
              "Sound effects: on, haptics: off\n"
              "App rings: off, 2 apps, 1 with their own button\n"
              "Middle button stand-in: set\n"
              "Rings (2):\n"
              "  - 1 seats, opens with: shortcut, mouse button\n"
              "  - 3 seats, opens with: nothing set");
    EXPECT_EQ(setup.fileManagerAsked, 1); // asked whenever an Action exists

    Scene empty;
    EXPECT_NE(DuziTroubleshooting::reportText(empty.facts).find("\nActions: none\n"), std::string::npos);
    EXPECT_EQ(empty.fileManagerAsked, 0);
}

TEST(DuziTroubleshooting, CopiedLogsAreLaidOutAndScrubbed)
{
    // Paths, desktop and app ids and quoted text must go, while times, the trigger, the exit code
    // and the pointer position stay. The last line guards against cutting too much: "1.4.2" is no
    // app id, and the apostrophe in "it's" opens no quotation.
    const std::string log =
        "2026-12-12 10:00:01 [info] LAUNCH Vorn 1.4 (57) from /home/ana/Apps/Vorn.AppImage\n"
        "2026-12-12 10:00:02 [info] assign: start org.gnome.Nautilus.desktop\n"
        "2026-12-12 10:00:03 [info] DUZI-OPEN requested trigger=keyboard(0xC0000) app=com.example.Editor\n"
        "2026-12-12 10:00:04 [error] run: \"Backup photos\" failed in ~/Pictures/2026 (exit 1)\n"
        "2026-12-12 10:00:05 [info] window title 'Quarterly report.odt' is in front.\n"
        "2026-12-12 10:00:06 [info] DUZI SHOWN pointer=10,20 version 1.4.2, it's fine\n";
    // Memory comes in as bytes: 52.4 * 1048576 is shown in whole units as "52 MB".
    const std::string text = DuziTroubleshooting::logsText("REPORT", "1 screen", 52.4 * 1048576, "QEMU", log);
    EXPECT_EQ(text,
              "REPORT\nDisplays: 1 screen\nMemory: 52 MB\nMachine: QEMU\n\n----- LOG (oldest first) -----\n"
              "2026-12-12 10:00:01 [info] LAUNCH Vorn 1.4 (57) from \u2026\n"
              "2026-12-12 10:00:02 [info] assign: start \u2026\n"
              "2026-12-12 10:00:03 [info] DUZI-OPEN requested trigger=keyboard(0xC0000) app=\u2026\n"
              "2026-12-12 10:00:04 [error] run: \"\u2026\" failed in \u2026 (exit 1)\n"
              "2026-12-12 10:00:05 [info] window title '\u2026' is in front.\n"
              "2026-12-12 10:00:06 [info] DUZI SHOWN pointer=10,20 version 1.4.2, it's fine\n");
    // An unknown memory size keeps its line and shows a question mark.
    EXPECT_NE(DuziTroubleshooting::logsText("R", "d", std::nullopt, "m", "The log is empty.").find("Memory: ?\n"),
              std::string::npos);
    // The number of entries is pinned, so adding or dropping a common problem means changing it
    // here as well.
    EXPECT_EQ(DuziTroubleshooting::commonProblems().size(), 12u);
}

} // namespace
} // namespace vorn
