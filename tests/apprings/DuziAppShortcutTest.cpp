#include "apprings/DuziAppShortcut.h"

#include "AppRingTestSupport.h"
#include "model/DuziKeystroke.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using testing::linkTo;
using testing::simpleAppRing;

constexpr std::uint64_t command = DuziKeystroke::commandFlag;
constexpr std::uint64_t option = DuziKeystroke::optionFlag;

DuziAction keys(std::string title, std::uint16_t keyCode, std::uint64_t modifiers)
{
    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::keystroke;
    slot.title = std::move(title);
    slot.keystroke = DuziKeystroke{keyCode, modifiers};
    return slot;
}

// An app ring of two seats: "Save" (planned, verified) and "Zoom" (a planned fallback command).
DuziAppProfileSet fullRing()
{
    DuziAppProfile ring = simpleAppRing("Editor");
    ring.configuration.groups[0].layers = {DuziLayer::empty(2)};
    ring.configuration.groups[0].layers[0].slots = {keys("Save", 1, command), keys("Zoom", 6, option)};
    ring.generated = DuziGeneratedButtons{};
    ring.generated->fallbacks = std::vector<DuziFallbackSeat>{{0, 1, "Zoom", DuziKeystroke{6, option}}};
    DuziAppProfileSet set;
    set.profiles = {ring};
    set.assignments = {linkTo(ring, "org.editor")};
    return set;
}

TEST(DuziAppShortcut, KeystrokesNeedAModifierAnAppReceives)
{
    struct Case {
        std::uint16_t keyCode;
        std::uint64_t modifiers;
        bool refused;
    };
    const Case cases[] = {
        {0, 0, true},
        {0, 0x10000, true},  // caps lock alone
        {0, 0x200000, true}, // numeric pad alone
        {0, 0x800000, true}, // function alone
        {0, DuziKeystroke::shiftFlag, false},
        {0, DuziKeystroke::controlFlag, false},
        {48, option, true},                            // Alt+Tab
        {48, option | DuziKeystroke::shiftFlag, true}, // Shift+Alt+Tab
        {118, option, true},                           // Alt+F4
        {49, option, true},                            // Alt+Space
        {37, command, true},                           // Super+L
        {117, DuziKeystroke::controlFlag | option, true}, // Ctrl+Alt+Delete
        {17, DuziKeystroke::controlFlag | option, true},  // Ctrl+Alt+T
        {17, DuziKeystroke::controlFlag | option | command, false}, // another combination with T
        {37, command | DuziKeystroke::shiftFlag, false},
        {12, command, false},                          // Super+Q is the app's to take
        {48, command, false},
        {12, option, false},
        {13, command, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shortcutProblem(c.keyCode, c.modifiers).has_value(), c.refused) << c.keyCode << " " << c.modifiers;
    EXPECT_EQ(*shortcutProblem(0, 0), "A shortcut needs at least one modifier key (Ctrl, Alt, Shift or Super).");
}

TEST(DuziAppShortcut, OutcomesAndWhatEachLeavesBehind)
{
    using Kind = DuziAppShortcutOutcome::Kind;
    const std::string forty(40, 'n');
    struct Case {
        const char* what;
        std::function<void(DuziAppProfileSet&)> arrange;
        std::string name;
        std::uint16_t keyCode;
        DuziAppShortcutOutcome expected;
    };
    const Case cases[] = {
        {"fallback seat taken over", {}, " Print ", 35, DuziAppShortcutOutcome::added(0, 1)},
        {"40 characters fit", {}, forty, 35, DuziAppShortcutOutcome::added(0, 1)},
        {"41 characters", {}, forty + "n", 35, DuziAppShortcutOutcome::refused("Give the button a name of up to 40 characters.")},
        {"blanks", {}, " \n ", 35, DuziAppShortcutOutcome::refused("Give the button a name of up to 40 characters.")},
        {"keys already on the ring", {}, "Again", 1, DuziAppShortcutOutcome::alreadyOnDuzi("Save")},
        {"changed fallback seat counts as full",
         [](DuziAppProfileSet& s) { s.profiles[0].configuration.groups[0].layers[0].slots[1].title = "Zoom in"; }, "Print", 35,
         DuziAppShortcutOutcome::noFreeSeat()},
        {"fallback seat with a menu command",
         [](DuziAppProfileSet& s) { s.profiles[0].configuration.groups[0].layers[0].slots[1].smart = DuziSmartCommand{}; },
         "Print", 35, DuziAppShortcutOutcome::noFreeSeat()},
        {"shared by three apps",
         [](DuziAppProfileSet& s) {
             s.assignments.push_back(linkTo(s.profiles[0], "org.b"));
             s.assignments.push_back(linkTo(s.profiles[0], "org.c"));
         },
         "Print", 35, DuziAppShortcutOutcome::sharedDuzi(3)},
        {"no assignment", [](DuziAppProfileSet& s) { s.assignments.clear(); }, "Print", 35, DuziAppShortcutOutcome::noDuzi()},
        {"ring missing", [](DuziAppProfileSet& s) { s.profiles.clear(); }, "Print", 35, DuziAppShortcutOutcome::noDuzi()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DuziAppProfileSet set = fullRing();
        if (c.arrange) c.arrange(set);
        const DuziAppProfileSet before = set;
        const auto outcome = addShortcut(set, "org.editor", c.name, c.keyCode, command, "keyboard");
        EXPECT_EQ(outcome, c.expected);
        if (outcome.kind != Kind::added) {
            EXPECT_EQ(set, before);
            continue;
        }
        const DuziAppProfile& ring = set.profiles[0];
        const DuziAction& placed = ring.configuration.groups[0].layers[0].slots[1];
        EXPECT_EQ(placed.kind, DuziActionKind::keystroke);
        EXPECT_EQ(placed.keystroke, (DuziKeystroke{35, command}));
        EXPECT_EQ(placed.icon, DuziIcon::symbol("keyboard"));
        EXPECT_FALSE(placed.title.starts_with(" "));
        EXPECT_NE(placed.id, before.profiles[0].configuration.groups[0].layers[0].slots[1].id);
        EXPECT_TRUE(ring.generated->fallbacks->empty());
        EXPECT_TRUE(ring.isCustomised);
    }
}

TEST(DuziAppShortcut, AnEmptySeatComesBeforeAnyFallbackSeat)
{
    DuziAppProfileSet set = fullRing();
    set.profiles[0].configuration.groups[0].layers.push_back(DuziLayer::empty(3));
    EXPECT_EQ(addShortcut(set, "org.editor", "Print", 35, command, "keyboard"), DuziAppShortcutOutcome::added(1, 0));
    EXPECT_EQ(set.profiles[0].generated->fallbacks->size(), 1u);
}

} // namespace
} // namespace vorn
