// Capturing a running app's menus on the memory tree: what is read, what is skipped at any depth,
// where the limits stop a capture and what a shortcut is recorded as.

#include "MenuTestSupport.h"
#include "apprings/menus/DuziMenuCapture.h"
#include "apprings/menus/DuziMenuCommandReader.h"
#include "apprings/menus/DuziMenuKeyCodes.h"
#include "apprings/menus/DuziMenuTitles.h"
#include "model/DuziKeystroke.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;
using T = MemoryMenuTree;

namespace {

DuziMenuSnapshot capture(MenuTestBus& bus, const RunningApp& app, double budget = 4.0, std::string* why = nullptr)
{
    DuziMenuCapture capture(bus.tree, bus.now);
    auto snapshot = capture.capture({app, budget, std::string("7-9"), std::string("en-US")});
    if (why) *why = capture.stoppedBecause();
    return snapshot;
}

TEST(MenuCapture, ReadsEveryCommandInPlaceAndSkipsChangingMenusAtAnyDepth)
{
    MenuTestBus bus;
    auto bar = T::bar({
        T::menu("File", {T::item("New"), T::menu("Open Recent", {T::item("a.txt")}), T::menu("Export", {T::item("PDF")}),
                         T::separator(), T::item("Close")}),
        T::menu("Window", {T::item("Minimise")}),
        T::menu("Help\u2026", {T::item("Manual")}),
        T::menu(" History ", {T::item("Back")}),
        T::menu("", {T::item("Untitled menu item")}),
        T::menu("View", {T::menu("Help", {T::item("Deep")}), T::item("RECENT files"), T::item("Zoom")}),
    });
    const auto snapshot = capture(bus, bus.app(bar));
    EXPECT_TRUE(snapshot.complete);
    EXPECT_EQ(joinedPaths(snapshot.items), (std::vector<std::string>{"File>New", "File>Export>PDF", "File>Close", "View>Zoom"}));
    EXPECT_EQ(snapshot.bundleID, "org.example.Writer");
    EXPECT_EQ(snapshot.appName, "Writer");
    EXPECT_EQ(snapshot.items[0].descriptor.appVersion, "7-9");
    EXPECT_EQ(snapshot.items[0].descriptor.locale, "en-US");
    EXPECT_DOUBLE_EQ(bus.tree.messagingTimeout, 0.3);
}

TEST(MenuCapture, TheFirstMenuIsSkippedOnlyWhereTheTreeCallsItTheSystemMenu)
{
    MenuTestBus bus;
    auto bar = writerMenuBar();
    EXPECT_EQ(joinedPaths(capture(bus, bus.app(bar)).items).front(), "File>Save"); // "File" leads a Linux bar

    bar->children.insert(bar->children.begin(), T::menu("System", {T::item("About This Computer")}));
    bar->children[0]->place = MenuBarPlace::systemMenu;
    bar->children.insert(bar->children.begin() + 1, T::menu("Writer", {T::item("Settings")}));
    bar->children[1]->place = MenuBarPlace::appMenu;
    const auto paths = joinedPaths(capture(bus, bus.app(bar)).items);
    EXPECT_EQ(paths.front(), "Writer>Settings"); // the app's own menu is read
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "System>About This Computer"), 0);
}

TEST(MenuCapture, ItemStatesAndShortcuts)
{
    MenuTestBus bus;
    auto bar = T::bar({T::menu("Edit", {
                                            T::item("New Tab", "N", 1),     // shift and command
                                            T::item("Plain", "x", 8),       // no command key
                                            T::item("Control", "S", 12),    // control, as Linux apps bind
                                            T::item("Arrow", "\u2192", 0),  // outside the table
                                            T::item("Long", "F5", 8),       // a key name, not a character
                                            T::item("Default", "k"),        // no mask: command alone
                                            T::item("None"),
                                        })});
    auto& items = T::itemsOf(bar->children[0]);
    items[6]->enabled = false;
    items[6]->actions = {"AXShowMenu"};
    const auto snapshot = capture(bus, bus.app(bar));
    ASSERT_EQ(snapshot.items.size(), 7u);
    struct Expected {
        std::optional<std::string> keyChar;
        std::optional<std::uint16_t> keyCode;
        std::optional<std::uint64_t> modifiers;
    };
    const Expected expected[] = {
        {"n", 45, 0x120000}, {"x", 7, 0}, {"s", 1, DuziKeystroke::controlFlag}, {}, {}, {"k", 40, 0x100000}, {},
    };
    for (std::size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(snapshot.items[i].descriptor.keyChar, expected[i].keyChar);
        EXPECT_EQ(snapshot.items[i].descriptor.keyCode, expected[i].keyCode);
        EXPECT_EQ(snapshot.items[i].descriptor.keyModifiers, expected[i].modifiers);
    }
    EXPECT_TRUE(snapshot.items[0].isEnabled && snapshot.items[0].canPress);
    EXPECT_FALSE(snapshot.items[6].isEnabled || snapshot.items[6].canPress);
}

TEST(MenuCapture, LimitsMakeASnapshotIncompleteButDepthDoesNot)
{
    struct Case {
        const char* name;
        std::size_t items;
        double perRequest;
        double budget;
        std::size_t recorded;
        bool complete;
        std::string why;
    };
    const Case cases[] = {
        {"4000 items fit", 4000, 0, 4.0, 4000, true, ""},
        {"the 4001st item stops it", 4001, 0, 4.0, 4000, false, "the app has more menu items than are read"},
        {"a spent budget before the first item", 10, 1.0, 0.5, 0, false, "the app did not answer in time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuTestBus bus;
        MemoryMenuNodes items;
        for (std::size_t i = 0; i < c.items; ++i) items.push_back(T::item("Item " + std::to_string(i)));
        auto bar = T::bar({T::menu("Big", std::move(items))});
        bus.perRequest = c.perRequest;
        std::string why;
        const auto snapshot = capture(bus, bus.app(bar), c.budget, &why);
        EXPECT_EQ(snapshot.items.size(), c.recorded);
        EXPECT_EQ(snapshot.complete, c.complete);
        EXPECT_EQ(why, c.why);
    }

    // Twelve titles deep is read; the thirteenth level is not, and the snapshot stays complete.
    MenuTestBus bus;
    auto deepest = T::menu("L11", {T::item("Item"), T::menu("L12", {T::item("Too deep")})});
    for (int level = 10; level >= 2; --level) deepest = T::menu("L" + std::to_string(level), {deepest});
    const auto snapshot = capture(bus, bus.app(T::bar({T::menu("L1", {deepest})})));
    EXPECT_TRUE(snapshot.complete);
    ASSERT_EQ(snapshot.items.size(), 1u);
    EXPECT_EQ(snapshot.items[0].descriptor.path.size(), 12u);
    EXPECT_EQ(snapshot.items[0].descriptor.path.back(), "Item");
}

TEST(MenuCapture, UnreadableTreesGiveIncompleteSnapshots)
{
    struct Case {
        const char* name;
        std::function<void(MenuTestBus&, std::shared_ptr<MemoryMenuNode>&)> spoil;
        std::size_t recorded;
        std::string why; // as the log tells it
    };
    const Case cases[] = {
        {"no bus", [](MenuTestBus& bus, auto&) { bus.tree.answers = false; }, 0, "the accessibility bus did not answer"},
        {"an app without a menu bar", [](MenuTestBus&, auto& bar) { bar = nullptr; }, 0, "the app shows no menu bar"},
        {"a menu bar that cannot be read", [](MenuTestBus&, auto& bar) { bar->failsToRead = true; }, 0,
         "the app's menu bar did not answer"},
        {"a menu that cannot be read", [](MenuTestBus&, auto& bar) { bar->children[0]->children[0]->failsToRead = true; }, 2,
         "one of the app's menus did not answer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuTestBus bus;
        auto bar = writerMenuBar();
        c.spoil(bus, bar);
        std::string why;
        const auto snapshot = capture(bus, bus.app(bar), 4.0, &why);
        EXPECT_FALSE(snapshot.complete);
        EXPECT_EQ(snapshot.items.size(), c.recorded);
        EXPECT_EQ(why, c.why);
    }
}

TEST(MenuCapture, TitlesNormaliseAndKeyCodesCoverTheTable)
{
    const std::pair<const char*, const char*> titles[] = {
        {"  Save As\u2026 ", "save as"}, {"Export...", "export"}, {"\u00c9DITION", "\u00e9dition"},
        {"\n\tHelp\u2026", "help"}, {"Open Recent", "open recent"}, {"A\u2026...B", "ab"},
    };
    for (const auto& [title, normalised] : titles) EXPECT_EQ(normalisedMenuTitle(title), normalised) << title;
    EXPECT_TRUE(isSkippedMenuTitle("Help\u2026"));
    EXPECT_TRUE(isSkippedMenuTitle("Recently Closed"));
    EXPECT_FALSE(isSkippedMenuTitle("Windows Tools"));

    int known = 0;
    for (int c = 0; c < 128; ++c) known += menuKeyCode(std::string(1, static_cast<char>(c))).has_value();
    EXPECT_EQ(known, 47);
    EXPECT_EQ(menuKeyCode("`"), 50);
    EXPECT_EQ(menuKeyCode("ab"), std::nullopt);
    EXPECT_EQ(menuModifierFlags(std::nullopt), 0x100000u);
    EXPECT_EQ(menuModifierFlags(8), 0u);
    EXPECT_EQ(menuModifierFlags(1 | 2 | 4), 0x1E0000u);
}

TEST(MenuCommandReader, ReadsShortcutCommandsWithinItsLimits)
{
    MenuTestBus bus;
    auto bar = writerMenuBar();
    bar->children.insert(bar->children.begin(), T::menu("System", {T::item("Lock", "q", 0)}));
    bar->children[0]->place = MenuBarPlace::systemMenu;
    bar->children.insert(bar->children.begin() + 1, T::menu("Writer", {T::item("Settings", ",", 0)}));
    bar->children[1]->place = MenuBarPlace::appMenu;
    const auto commands = DuziMenuCommandReader(bus.tree, bus.now).read(bus.app(bar));
    std::vector<std::string> titles;
    for (const auto& command : commands) titles.push_back(command.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Save", "Quit", "Copy"}));
    EXPECT_EQ(commands[0].keyCode, 1);
    EXPECT_EQ(commands[0].modifiers, DuziKeystroke::controlFlag);

    // A slow app: nothing is opened after 0.6 seconds, and the next read has its own deadline.
    // The reader says so: what it gave is not all there is.
    DuziMenuCommandReader reader(bus.tree, bus.now);
    bus.perRequest = 0.25;
    EXPECT_LT(reader.read(bus.app(bar)).size(), 3u);
    EXPECT_TRUE(reader.unfinished());
    bus.perRequest = 0;
    EXPECT_EQ(reader.read(bus.app(bar)).size(), 3u);
    EXPECT_FALSE(reader.unfinished());

    // An app without a menu bar answers at once: it has none. One that lets the request run into the
    // time-out is busy: its menus are still to come.
    const RunningApp barless = bus.app(nullptr, 43, "org.example.Barless");
    EXPECT_TRUE(reader.read(barless).empty());
    EXPECT_FALSE(reader.unfinished());
    bus.perRequest = DuziMenuCommandReader::messagingTimeout;
    EXPECT_TRUE(reader.read(barless).empty());
    EXPECT_TRUE(reader.unfinished());
    bus.perRequest = 0;

    bus.tree.answers = false;
    EXPECT_TRUE(reader.read(bus.app(bar)).empty());
    EXPECT_FALSE(reader.unfinished());
}

TEST(MenuCommandReader, OpensNothingDeeperThanSevenLevels)
{
    MenuTestBus bus;
    // Each menu() adds two levels (item and its popup); the command sits at the given depth.
    auto node = T::item("Deep", "d", 0);
    auto shallow = T::item("Shallow", "s", 0);
    auto chain = T::menu("M3", {node});         // Deep at depth 6
    chain = T::menu("M2", {chain, shallow});    // Shallow at depth 4
    auto tooDeep = T::menu("X4", {T::item("Hidden", "h", 0)});
    tooDeep = T::menu("X3", {tooDeep});
    tooDeep = T::menu("X2", {tooDeep});         // Hidden at depth 8
    const auto commands = DuziMenuCommandReader(bus.tree, bus.now).read(bus.app(T::bar({T::menu("M1", {chain, tooDeep})})));
    std::vector<std::string> titles;
    for (const auto& command : commands) titles.push_back(command.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Deep", "Shallow"}));
}

} // namespace
