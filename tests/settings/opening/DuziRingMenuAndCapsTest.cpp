// The ring menu of the opening headers, the add limits, picking a ring, and key caps.

#include "OpeningTestHost.h"
#include "SettingsTestServices.h"

#include "settings/opening/DuziOpeningCards.h"

#include <gtest/gtest.h>

namespace vorn::test {
namespace {

// Separators are written as dashes, so one comparison covers the titles, their order and the place
// of the separator.
std::vector<std::string> titles(const std::vector<DuziGlassMenuItem>& items)
{
    std::vector<std::string> out;
    for (const auto& item : items) out.push_back(item.isSeparator ? "---" : item.title);
    return out;
}

TEST(RingMenu, ListsTheRingsChecksTheSelectedOneAndAddsOnlyWhenAllowed)
{
    const DuziGroup a = ring("Work");
    const DuziGroup b = ring("Work"); // same name: both listed, only the selected one checked
    std::vector<std::string> chosen;
    int added = 0;
    // Both callbacks capture by reference, so chosen and added must outlive the menu and the items
    // made from it.
    DuziGroupMenuModel menu{{a, b}, b, true, [&](const DuziGroup& g) { chosen.push_back(g.id.toString()); },
                            [&] { ++added; }};
    auto items = menu.menuItems();
    EXPECT_EQ(titles(items), (std::vector<std::string>{"Work", "Work", "---", "Add a ring"}));
    EXPECT_FALSE(items[0].checked);
    // The check mark goes by ring id. Comparing names would check both entries here.
    EXPECT_TRUE(items[1].checked);
    items[0].run();
    // Index 3 is the add entry: two rings at 0 and 1, then the separator at 2.
    items[3].run();
    EXPECT_EQ(chosen, std::vector<std::string>{a.id.toString()});
    EXPECT_EQ(added, 1);

    // The separator goes together with the add entry, so no line is left dangling at the end. The
    // items are built from the current fields on each call, which is why changing the model is
    // enough.
    menu.canAdd = false;
    EXPECT_EQ(titles(menu.menuItems()), (std::vector<std::string>{"Work", "Work"}));
    menu.groups.clear();
    EXPECT_TRUE(menu.menuItems().empty());
}

TEST(RingMenu, LongNamesAreCutAfter27Characters)
{
    const std::string name28 = "abcdefghijklmnopqrstuvwxyz12";
    // A name of 28 characters stays whole, because 27 characters and an ellipsis would take just
    // as much room. From 29 on it is cut, so a title has at most 28 characters.
    EXPECT_EQ(DuziGroupMenuModel::pillTitle(name28), name28);
    EXPECT_EQ(DuziGroupMenuModel::pillTitle(name28 + "3"), "abcdefghijklmnopqrstuvwxyz1…");
    // Blanks before the cut are trimmed: 19 characters, 8 blanks, then more.
    EXPECT_EQ(DuziGroupMenuModel::pillTitle("Morning routine and        later"), "Morning routine and…");
    // Characters, not bytes: 29 accented letters are cut like 29 plain ones.
    std::string accented;
    for (int i = 0; i < 29; ++i) accented += "é";
    // The letter takes two bytes in UTF-8, so 27 characters are the first 54 of 58 bytes. A cut by
    // bytes could split a letter in half.
    EXPECT_EQ(DuziGroupMenuModel::pillTitle(accented), accented.substr(0, 27 * 2) + "…");
}

TEST(RingMenu, CanAddCountsOwnRingsAndAllRings)
{
    // Builds a configuration with the given number of rings that open on their own and of fans
    // that are reached only through another ring.
    auto configurationOf = [](std::size_t own, std::size_t fans) {
        DuziConfiguration configuration;
        for (std::size_t i = 0; i < own; ++i) configuration.groups.push_back(ring("Ring"));
        for (std::size_t i = 0; i < fans; ++i) {
            DuziGroup fan = ring("Fan");
            fan.hasShortcut = false;
            // Each fan is opened from a group slot of the first ring, so it does not open on its own.
            DuziAction slot = DuziAction::empty();
            slot.kind = DuziActionKind::group;
            slot.groupID = fan.id;
            // This needs an own ring to hold the slot, since front() of an empty vector is
            // undefined. Each case below has seven or more.
            configuration.groups.front().layers.front().slots.push_back(slot);
            configuration.groups.push_back(fan);
        }
        return configuration;
    };
    struct Case {
        std::size_t own;
        std::size_t fans;
        bool canAdd;
    };
    // Two limits apply at once. Own rings stop at 8, and fans do not count towards that, so 7 with
    // 20 fans may still add. All rings together stop at 1024: 7 + 1016 = 1023 leaves room for one
    // more, 7 + 1017 = 1024 does not.
    for (const Case c : {Case{7, 0, true}, Case{8, 0, false}, Case{7, 20, true}, Case{7, 1016, true}, Case{7, 1017, false}}) {
        SCOPED_TRACE(std::to_string(c.own) + " own, " + std::to_string(c.fans) + " fans");
        const auto configuration = configurationOf(c.own, c.fans);
        EXPECT_EQ(DuziOpeningCards::canAdd(configuration), c.canAdd);
    }
}

TEST(OpeningCards, SuspendedAppIsTheFirstAssignmentOfTheProfile)
{
    DuziAppProfileSet set;
    const Uuid profile = Uuid::random();
    // Two apps share the profile, and the earlier entry wins, so the order of the assignments
    // decides which app is named. No profile, or one that no app uses, gives no app.
    set.assignments = {{"org.mail", "Mail", {}, Uuid::random(), {}, {}},
                       {"org.editor", "Editor", {}, profile, {}, {}},
                       {"org.other", "Other", {}, profile, {}, {}}};
    EXPECT_FALSE(DuziOpeningCards::suspendedApp(set, std::nullopt));
    EXPECT_FALSE(DuziOpeningCards::suspendedApp(set, Uuid::random()));
    EXPECT_EQ(DuziOpeningCards::suspendedApp(set, profile),
              (DuziOpeningCards::SuspendedApp{"org.editor", "Editor"}));
}

TEST(OpeningCards, ChoosingARingClearsTheSlotAndFollowsASuspendedAppRing)
{
    SettingsTestServices services;
    auto view = services.makeView();
    OpeningTestHost host;
    // The host starts from the same configuration as the view, so the ring ids taken from the host
    // below are known to both. The test needs at least two rings in it.
    host.live = services.controller.live.value();
    DuziOpeningCards cards(host, *view);
    const DuziGroup second = host.live.groups[1];

    // A slot is selected first, because its index belongs to the old ring and must not carry over
    // to the new one.
    view->selectSlot(DuziSlotIndex{0, 0});
    cards.chooseDuziForOpening(second);
    EXPECT_EQ(view->selectedGroupID(), second.id);
    EXPECT_FALSE(view->selectedSlot());
    EXPECT_FALSE(host.suspendedRing) << "nothing suspended: the preview selection is left alone";

    // Which id is suspended does not matter here, only that there is one. Choosing a ring now also
    // moves the host's suspended ring.
    host.suspended = Uuid::random();
    cards.chooseDuziForOpening(host.live.groups[0]);
    EXPECT_EQ(host.suspendedRing, host.live.groups[0].id);

    auto menu = cards.menu();
    EXPECT_EQ(menu.selected.id, host.live.groups[0].id);
    // The last item is the add entry only while adding is allowed. With a full configuration it
    // would be a ring.
    menu.menuItems().back().run();
    EXPECT_EQ(host.adds, 1);
}

// Modifiers in front get a cap each, and whatever follows them is one cap, even with a blank in it
// like "Page Down". Splitting at every plus would lose the key in "Ctrl++". An empty combination
// gives no caps at all.
TEST(KeyCaps, OneCapPerKey)
{
    struct Case {
        std::string combination;
        std::vector<std::string> caps;
    };
    const Case cases[] = {
        {"Super+Space", {"Super", "Space"}},
        {"Ctrl+Alt+Q", {"Ctrl", "Alt", "Q"}},
        {"Ctrl+Alt+Shift+Super+Page Down", {"Ctrl", "Alt", "Shift", "Super", "Page Down"}},
        {"F12", {"F12"}},
        {"Ctrl++", {"Ctrl", "+"}},        // the plus key itself
        {"Shift+Super", {"Shift", "Super"}}, // a key named like a modifier stays the key
        {"Ctrl+e\xCC\x81", {"Ctrl", "e\xCC\x81"}}, // e and a combining acute accent stay one cap
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combination);
        EXPECT_EQ(keyCaps(c.combination), c.caps);
    }
}

} // namespace
} // namespace vorn::test
