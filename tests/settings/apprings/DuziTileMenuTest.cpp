#include "settings/apprings/DuziTileMenu.h"

#include "AppRingTestSupport.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using testing::linkTo;
using testing::simpleAppRing;

// "-" for a separator, "(x)" around a disabled item, "!" after a destructive one.
std::vector<std::string> titles(const std::vector<DuziTileMenuItem>& items)
{
    std::vector<std::string> result;
    for (const DuziTileMenuItem& item : items) {
        if (item.isSeparator) {
            result.push_back("-");
            continue;
        }
        std::string title = item.enabled ? item.title : "(" + item.title + ")";
        if (item.destructive()) title += "!";
        result.push_back(title);
    }
    return result;
}

struct MenuFixture {
    DuziConfiguration main;
    DuziAppProfileSet set;
    DuziAppProfile mine = simpleAppRing("Mine");
    DuziAppProfile team = simpleAppRing("Team");

    MenuFixture()
    {
        main.groups.push_back(testing::simpleRing("Main", 4));
        main.groups.push_back(testing::simpleRing("Second", 4));
        // The app's copy matches the main rings, filled, so there is nothing to fill.
        mine.configuration = main;
        for (auto& ring : mine.configuration.groups)
            for (auto& slot : ring.layers[0].slots) {
                slot.kind = DuziActionKind::link;
                slot.target = "https://example.org";
            }
        mine.isAutomatic = true;
    }
    std::vector<std::string> menu(const std::string& id, std::optional<Uuid> editing = {}) const
    {
        return titles(tileMenuItems({set, main, editing}, {{id, "App", "/p"}, true, false}));
    }
};

const std::vector<std::string> ownRingTail{"Add a shortcut…", "Refresh suggestions…", "(No empty rings to fill)",
                                           "Set a mouse button…", "Set a device button…", "Rename ring…",
                                           "Export ring…", "Delete ring…!"};

std::vector<std::string> join(std::vector<std::string> head, const std::vector<std::string>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST(TileMenu, ItemsByRingState)
{
    {
        MenuFixture f;
        EXPECT_EQ(f.menu("x"), (std::vector<std::string>{"Make its ring now"}));
    }
    {
        MenuFixture f;
        f.set.profiles = {f.mine, f.team};
        EXPECT_EQ(f.menu("x"), (std::vector<std::string>{"Make its ring now", "-", "Use “Mine”", "Use “Team”"}));
    }
    {
        // Its own ring, nothing else: the menu begins with the separator; an automatic untouched ring
        // cannot be reset.
        MenuFixture f;
        f.set.profiles = {f.mine};
        f.set.assignments = {linkTo(f.mine, "x")};
        EXPECT_EQ(f.menu("x"), join({"-", "(Reset to automatic buttons)"}, ownRingTail));
        f.set.profiles[0].isAutomatic = false;
        EXPECT_EQ(f.menu("x"), join({"-", "Reset to automatic buttons"}, ownRingTail));
    }
    {
        // Shared: a new ring of its own first, no reset, no refresh, and the fill item disabled.
        MenuFixture f;
        f.set.profiles = {f.mine, f.team};
        f.set.assignments = {linkTo(f.team, "x"), linkTo(f.team, "y"), linkTo(f.mine, "z")};
        EXPECT_EQ(f.menu("x"), (std::vector<std::string>{"A new ring of its own", "-", "Use “Mine”", "-",
                                                          "Add a shortcut…", "(Refresh suggestions…)",
                                                          "(Fill empty rings…)", "Set a mouse button…",
                                                          "Set a device button…", "Rename ring…", "Export ring…",
                                                          "Delete ring…!"}));
    }
    {
        // A main ring the app's copy lacks makes the fill item live.
        MenuFixture f;
        f.mine.configuration.groups.pop_back();
        f.set.profiles = {f.mine};
        f.set.assignments = {linkTo(f.mine, "x")};
        EXPECT_EQ(f.menu("x")[4], "Fill empty rings…");
    }
}

TEST(TileMenu, ButtonsAndEditing)
{
    MenuFixture f;
    f.set.profiles = {f.mine, f.team};
    f.set.assignments = {linkTo(f.mine, "x"), linkTo(f.team, "y")};
    f.set.assignments[0].hidButton = DuziHIDSignature{0xFF43, 0xC3, "MX"};
    const auto plain = f.menu("x");
    EXPECT_NE(std::find(plain.begin(), plain.end(), "Mouse button: Gesture button…"), plain.end());
    EXPECT_NE(std::find(plain.begin(), plain.end(), "Remove mouse button"), plain.end());

    // This ring in the editor: only rename and export stay.
    EXPECT_EQ(f.menu("x", f.mine.id),
              (std::vector<std::string>{"-", "Use “Team”", "-", "(Reset to automatic buttons)", "(Add a shortcut…)",
                                        "(Refresh suggestions…)", "(No empty rings to fill)",
                                        "(Mouse button: Gesture button…)", "(Set a device button…)",
                                        "(Remove mouse button)", "Rename ring…", "Export ring…", "(Delete ring…)!"}));
    // Another app's ring in the editor: the buttons wait, the ring's own items follow their rules.
    const auto other = f.menu("x", f.team.id);
    EXPECT_EQ(other[4], "Add a shortcut…");
    EXPECT_EQ(other[7], "(Mouse button: Gesture button…)");
    EXPECT_EQ(other[9], "(Remove mouse button)");
    EXPECT_EQ(other.back(), "Delete ring…!");

    f.set.assignments[0].hidButton.reset();
    f.set.assignments[0].mouseButton = 3;
    EXPECT_EQ(f.menu("x")[7], "Mouse button: Back button…");
}

} // namespace
} // namespace vorn
