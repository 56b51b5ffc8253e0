#include "SlotTestHost.h"

#include "model/DuziIdentity.h"
#include "model/DuziLimits.h"
#include "settings/slots/DuziGroupSlotEditor.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::slotOf;
using test::SlotTestHost;

// A group slot in seat 0 of the host's ring, edited through the live configuration.
struct GroupFixture : ::testing::Test {
    SlotTestHost host;
    std::unique_ptr<DuziGroupSlotEditor> editor;

    GroupFixture()
    {
        host.setSlot(0, slotOf(DuziActionKind::group));
        editor = std::make_unique<DuziGroupSlotEditor>(
            host.services, host.ringID, [this] { return host.slot(); },
            [this](const DuziGroupSlotEditor::Change& change) {
                DuziAction slot = host.slot();
                change(slot);
                host.setSlot(0, slot);
            });
    }
    std::vector<std::string> menuTitles() const
    {
        std::vector<std::string> titles;
        for (const auto& item : editor->targetMenuItems()) titles.push_back(item.title + (item.checked ? " ✓" : ""));
        return titles;
    }
    void point(const Uuid& ring, std::int64_t seat, const Uuid& at)
    {
        DuziAction slot = slotOf(DuziActionKind::group);
        slot.groupID = at;
        host.setSlot(seat, slot, ring);
    }
};

TEST_F(GroupFixture, ChooserLeavesOutTheOwnerAndRingsThatWouldLoop)
{
    const Uuid b = host.addRing("B");
    const Uuid c = host.addRing("C");
    EXPECT_EQ(editor->chooserTitle(), "Choose…");
    EXPECT_EQ(menuTitles(), (std::vector<std::string>{"Choose…", "B", "C"}));

    point(b, 0, host.ringID); // B already opens the owner: choosing B would loop
    EXPECT_EQ(menuTitles(), (std::vector<std::string>{"Choose…", "C"}));
    point(b, 0, c);           // pointed elsewhere, B comes back
    EXPECT_EQ(menuTitles(), (std::vector<std::string>{"Choose…", "B", "C"}));

    editor->targetMenuItems()[1].run();
    EXPECT_EQ(host.slot().groupID, b);
    EXPECT_EQ(editor->chooserTitle(), "B");
    EXPECT_EQ(menuTitles(), (std::vector<std::string>{"Choose…", "B ✓", "C"}));

    // The current target stays listed and checked even once it is part of a loop.
    point(b, 1, host.ringID);
    EXPECT_EQ(menuTitles(), (std::vector<std::string>{"Choose…", "B ✓", "C"}));

    editor->targetMenuItems()[0].run();
    EXPECT_FALSE(host.slot().groupID);
    EXPECT_EQ(host.slot().kind, DuziActionKind::group);
}

TEST_F(GroupFixture, NewRingIsNamedFromTheTrimmedClampedTitle)
{
    struct Case {
        const char* name;
        std::string title;
        DuziIcon icon;
        std::string ringName; // empty: the fresh name
        std::string symbol;
    };
    const std::vector<Case> cases = {
        {"title and symbol", "Tools", DuziIcon::symbol("lc.wrench"), "Tools", "lc.wrench"},
        {"trimmed", "  Tools \n", DuziIcon::symbol("lc.wrench"), "Tools", "lc.wrench"},
        {"clamped to 28", std::string(40, 'n'), DuziIcon::symbol("lc.wrench"), std::string(28, 'n'), "lc.wrench"},
        {"blank", "   ", DuziIcon::file("/home/me/a.txt"), "", "square.grid.2x2.fill"},
        {"untitled", "", DuziIcon::file("/home/me/a.txt"), "", "square.grid.2x2.fill"},
    };
    for (const auto& c : cases) {
        DuziAction slot = host.slot();
        slot.title = c.title;
        slot.icon = c.icon;
        slot.tint = DuziTint::blue;
        host.setSlot(0, slot);
        const std::string fresh = freshDuziIdentity(host.controller.live.value()).name;
        const std::size_t before = host.controller.live.value().groups.size();
        const auto previous = host.slot().groupID;
        editor->makeTargetDuzi();
        const auto& groups = host.controller.live.value().groups;
        ASSERT_EQ(groups.size(), before + 1) << c.name;
        const DuziGroup& made = groups.back();
        EXPECT_EQ(made.name, c.ringName.empty() ? fresh : c.ringName) << c.name;
        EXPECT_EQ(made.symbol, c.symbol) << c.name;
        EXPECT_EQ(made.tint, DuziTint::blue) << c.name;
        EXPECT_EQ(made.layers.size(), 1u);
        EXPECT_EQ(made.layers[0].slots.size(), 6u);
        EXPECT_EQ(host.slot().groupID, made.id) << c.name;
        if (previous) EXPECT_TRUE(group(host.controller.live.value(), previous)) << "the old target stays";
    }
}

TEST_F(GroupFixture, NothingIsMadeAtTheRingLimit)
{
    host.controller.editConfiguration([](DuziConfiguration& configuration) {
        while (configuration.groups.size() < DuziLimits::maximumEntries)
            configuration.groups.push_back(test::ringNamed("Filler", 2));
    });
    const auto before = host.controller.live.value();
    editor->makeTargetDuzi();
    editor->addAppsToTarget();
    EXPECT_EQ(host.controller.live.value(), before);
    EXPECT_TRUE(host.chooser.asked.empty());
}

TEST_F(GroupFixture, AddAppsWithoutTargetMakesTheRingThenAsks)
{
    editor->addAppsToTarget(); // cancelled: the new ring stays, empty
    ASSERT_TRUE(editor->target());
    ASSERT_EQ(host.chooser.asked.size(), 1u);
    const DuziItemChoice choice = host.chooser.asked[0];
    EXPECT_EQ(choice.prompt, "Add");
    EXPECT_TRUE(choice.multiple);
    EXPECT_TRUE(choice.desktopEntriesOnly);
    EXPECT_EQ(choice.message, "Choose apps to put in " + editor->target()->name);
    EXPECT_EQ(DuziGroupSlotEditor::countLine(*editor->target()), "0 of 6 filled");
}

TEST_F(GroupFixture, ChoosingMoreThanFitsAddsWhatFitsAndTellsTheRest)
{
    const Uuid tools = host.addRing("Tools", 10);
    for (std::int64_t i = 0; i < 10; ++i) host.setSlot(i, slotOf(DuziActionKind::link, "https://x.example"), tools);
    point(host.ringID, 0, tools);
    std::vector<std::string> five;
    for (int i = 0; i < 5; ++i) five.push_back("/usr/share/applications/app" + std::to_string(i) + ".desktop");
    host.chooser.answers.push_back(five);
    DuziGroupSlotEditor::chooseItemsForDuzi(DuziActionKind::app, host.ring(tools), host.services);
    EXPECT_EQ(host.ring(tools).layers[0].slots.size(), 12u);
    EXPECT_EQ(host.slot(10, tools).target, five[0]);
    EXPECT_EQ(host.slot(11, tools).title, "app1");
    ASSERT_EQ(host.informed.size(), 1u);
    EXPECT_EQ(host.informed[0].first, "Tools is full");
    EXPECT_EQ(host.informed[0].second, "A ring holds 12 slots, so 3 of those were left out. Take something out of it, "
                                       "or put them in a ring of their own.");
}

TEST_F(GroupFixture, ContentsRemoveReuseAndEditing)
{
    const Uuid tools = host.addRing("Tools", 6);
    host.setSlot(1, slotOf(DuziActionKind::link, "https://a.example"), tools);
    host.setSlot(3, slotOf(DuziActionKind::text, "hi"), tools);
    point(host.ringID, 0, tools);
    auto items = DuziGroupSlotEditor::contentItems(host.ring(tools));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].seat, (DuziSlotIndex{0, 1}));
    EXPECT_EQ(DuziGroupSlotEditor::countLine(host.ring(tools)), "2 of 6 filled");

    editor->toggleEditing(items[1].seat);
    ASSERT_TRUE(editor->nestedEditing());
    EXPECT_EQ(editor->nestedEditing()->position, "4 in Tools");
    editor->toggleEditing(items[1].seat);
    EXPECT_FALSE(editor->editing());

    editor->toggleEditing(items[1].seat);
    editor->removeItem(items[0], tools); // another item: the editor stays open
    EXPECT_EQ(editor->editing(), items[1].seat);
    EXPECT_EQ(DuziGroupSlotEditor::countLine(host.ring(tools)), "1 of 6 filled");
    editor->removeItem(items[1], tools); // the item open: it closes
    EXPECT_FALSE(editor->editing());

    host.setSlot(0, slotOf(DuziActionKind::text, "x"), tools);
    editor->addSlot(DuziActionKind::keystroke, tools); // takes the first free seat, not the end
    EXPECT_EQ(host.slot(1, tools).kind, DuziActionKind::keystroke);
    EXPECT_EQ(host.slot(1, tools).icon, DuziIcon::symbol("lc.command"));
    EXPECT_TRUE(host.slot(1, tools).title.empty());
    EXPECT_EQ(editor->editing(), (DuziSlotIndex{0, 1}));

    // Another target keeps the open seat; a ring without that seat shows no nested editor.
    const Uuid small = host.addRing("Small", 2);
    point(host.ringID, 0, small);
    EXPECT_EQ(editor->editing(), (DuziSlotIndex{0, 1}));
    EXPECT_TRUE(editor->nestedEditing());
    editor->toggleEditing({0, 5});
    EXPECT_FALSE(editor->nestedEditing());
    EXPECT_EQ(editor->editing(), (DuziSlotIndex{0, 5}));
}

TEST_F(GroupFixture, AddKindOnAFullLayerDoesNothing)
{
    const Uuid full = host.addRing("Full", 12);
    for (std::int64_t i = 0; i < 12; ++i) host.setSlot(i, slotOf(DuziActionKind::text, "t"), full);
    const auto before = host.controller.live.value();
    editor->addSlot(DuziActionKind::link, full);
    EXPECT_EQ(host.controller.live.value(), before);
    EXPECT_FALSE(editor->editing());
    EXPECT_TRUE(host.informed.empty());
}

TEST(DuziGroupSlotEditorCells, RowsOfTenWithTheAddTileLast)
{
    using Rows = std::vector<std::vector<std::size_t>>;
    EXPECT_EQ(DuziGroupSlotEditor::cellRows(0), (Rows{{0}}));
    EXPECT_EQ(DuziGroupSlotEditor::cellRows(2), (Rows{{0, 1, 2}}));
    EXPECT_EQ(DuziGroupSlotEditor::cellRows(9).size(), 1u);
    EXPECT_EQ(DuziGroupSlotEditor::cellRows(10), (Rows{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {10}}));
    EXPECT_EQ(DuziGroupSlotEditor::cellRows(12), (Rows{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12}}));
}

} // namespace
} // namespace vorn
