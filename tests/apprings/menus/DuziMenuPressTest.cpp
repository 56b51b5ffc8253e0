// Pressing on the memory tree, and the availability of a ring's menu commands.

#include "MenuTestSupport.h"
#include "apprings/menus/DuziMenuAvailability.h"
#include "apprings/menus/DuziMenuPress.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;
using T = MemoryMenuTree;
using PressOutcome = DuziMenuPressOutcome;

namespace {

TEST(MenuPress, Outcomes)
{
    struct Case {
        const char* name;
        std::function<void(MenuTestBus&, std::shared_ptr<MemoryMenuNode>&)> setUp;
        std::vector<std::string> path;
        DuziMenuPressResult result;
        bool running = true;
        bool busAnswers = true;
    };
    auto saveOf = [](std::shared_ptr<MemoryMenuNode>& bar) { return T::itemsOf(bar->children[0])[0]; };
    const Case cases[] = {
        {"pressed", {}, {"File", "Save"}, {PressOutcome::pressed, ""}},
        {"disabled", {}, {"Edit", "Disabled Item"}, {PressOutcome::disabled, ""}},
        {"no press action", [&](auto&, auto& bar) { saveOf(bar)->actions = {"AXShowMenu"}; }, {"File", "Save"}, {PressOutcome::failed, ""}},
        {"the app refuses the press", [&](auto&, auto& bar) { saveOf(bar)->refusesPress = true; }, {"File", "Save"}, {PressOutcome::failed, ""}},
        {"no menu bar", [](auto&, auto& bar) { bar = nullptr; }, {"File", "Save"}, {PressOutcome::noMenu, ""}},
        {"gone from its place", {}, {"File", "Nope"}, {PressOutcome::missing, "\u201cNope\u201d is not in the File menu."}},
        {"not running", {}, {"File", "Save"}, {PressOutcome::notRunning, ""}, false},
        {"no bus", {}, {"File", "Save"}, {PressOutcome::noAccessibility, ""}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuTestBus bus;
        auto bar = writerMenuBar();
        if (c.setUp) c.setUp(bus, bar);
        const auto app = bus.app(bar);
        const auto result = pressMenuItem(bus.tree, bus.now, c.busAnswers, c.running ? std::optional(app) : std::nullopt,
                                          at(c.path), 1.0);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(bus.tree.pressed, c.result.outcome == PressOutcome::pressed ? std::vector<std::string>{"Save"}
                                                                         : std::vector<std::string>{});
    }
}

DuziAction menuSlot(std::string title, std::vector<std::string> path, std::string bundleID = "org.example.Writer")
{
    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::keystroke;
    slot.title = std::move(title);
    slot.smart = DuziSmartCommand{at(std::move(path), std::move(bundleID)), DuziSmartOrigin::generated, std::nullopt};
    return slot;
}

TEST(MenuPress, AvailabilityMarksOnlyTheShownCopy)
{
    MenuTestBus bus;
    const auto app = bus.app(writerMenuBar());
    DuziGroup ring;
    ring.layers.push_back(DuziLayer{{menuSlot("Save it", {"File", "Save"}), menuSlot("", {"Edit", "Disabled Item"}),
                                     menuSlot("Gone", {"File", "Nope"}), menuSlot("", {}), menuSlot("Other", {"File", "Save"}, "org.other")}});
    const auto answers = resolveAll(bus.tree, bus.now, true, app, menuCommandsOf(ring, "org.example.Writer"),
                                    "org.example.Writer", 0.15);
    EXPECT_EQ(answers.size(), 4u); // the other app's command gets no entry
    const DuziGroup shown = markedUnavailable(ring, "org.example.Writer", answers);
    const auto& slots = shown.layers[0].slots;
    const std::string titles[] = {"Save it", "Disabled Item, not available", "Gone, not available", ", not available", "Other"};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(slots[i].title, titles[i]);
        const bool marked = i >= 1 && i <= 3;
        EXPECT_EQ(slots[i].tint, marked ? DuziTint::graphite : ring.layers[0].slots[i].tint);
        EXPECT_EQ(slots[i].iconColour, marked ? std::optional(DuziIconColour::monochrome) : ring.layers[0].slots[i].iconColour);
    }
    EXPECT_EQ(ring.layers[0].slots[1].title, ""); // the ring itself is untouched

    // Without the bus nothing is known and nothing is marked; with the app gone every command is missing.
    const auto descriptors = menuCommandsOf(ring, "org.example.Writer");
    for (const auto& [key, answer] : resolveAll(bus.tree, bus.now, false, app, descriptors, "org.example.Writer", 0.15))
        EXPECT_EQ(answer, DuziMenuAvailability::unknown) << key;
    for (const auto& [key, answer] : resolveAll(bus.tree, bus.now, true, std::nullopt, descriptors, "org.example.Writer", 0.15))
        EXPECT_EQ(answer, DuziMenuAvailability::missing) << key;
    // A slow app: what could not be read in time is unknown, not missing.
    bus.perRequest = 0.1;
    for (const auto& [key, answer] : resolveAll(bus.tree, bus.now, true, app, descriptors, "org.example.Writer", 0.15))
        EXPECT_NE(answer, DuziMenuAvailability::missing) << key;
}

} // namespace
