#include "SlotTestHost.h"

#include "settings/slots/DuziSlotQuickCard.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::slotOf;
using test::SlotTestHost;

struct CardFixture : ::testing::Test {
    SlotTestHost host;
    int done = 0;
    std::unique_ptr<DuziSlotQuickCard> card;

    void open(std::int64_t seat = 0)
    {
        card = std::make_unique<DuziSlotQuickCard>(host.services, host.ringID, DuziSlotIndex{0, seat}, host.slot(seat),
                                                   "12 o'clock", [this] { ++done; });
    }
};

TEST_F(CardFixture, TitleFollowsTheLiveSlot)
{
    open();
    EXPECT_EQ(card->title(), "Empty slot");
    EXPECT_EQ(card->subtitle(), "Slot at 12 o'clock");
    host.setSlot(0, slotOf(DuziActionKind::link, "https://docs.example.org", "Docs"));
    EXPECT_EQ(card->title(), "Docs");
    card->done();
    EXPECT_EQ(done, 1);
}

TEST_F(CardFixture, RingNameIsClampedWhileTypingAndTrimmedOrRestoredWhenEditingEnds)
{
    open();
    card->typeRingName(" Work ");
    EXPECT_EQ(host.ring().name, " Work ") << "written as typed while typing";
    card->typeRingName(std::string(40, 'w'));
    EXPECT_EQ(host.ring().name, std::string(28, 'w'));
    card->typeRingName("  Home  ");
    card->endRingNameEditing();
    EXPECT_EQ(host.ring().name, "Home");

    card->typeRingName("   ");
    card->typeRingName("");
    card->endRingNameEditing();
    EXPECT_EQ(host.ring().name, "Home") << "a blank name gives back the name editing began with";

    card->typeRingName("Away ");
    card.reset(); // the card going away ends the editing
    EXPECT_EQ(host.ring().name, "Away");
}

TEST_F(CardFixture, FirstRingOfAnEditedAppRingRenamesTheAppRing)
{
    const Uuid second = host.addRing("Second");
    const Uuid profile = Uuid::random();
    host.controller.editing = profile;
    host.controller.appRingNames[profile] = "Editor";
    open();
    card->typeRingName(" Writing ");
    EXPECT_EQ(host.controller.appRingNames[profile], "Writing");
    card->typeRingName("   ");
    EXPECT_EQ(host.controller.appRingNames[profile], "Writing") << "a blank name leaves the app ring's name";

    DuziSlotQuickCard other(host.services, second, DuziSlotIndex{0, 0}, host.slot(0, second), "", [] {});
    other.typeRingName("Elsewhere");
    EXPECT_EQ(host.controller.appRingNames[profile], "Writing") << "only the first ring names the app ring";

    host.controller.editing.reset();
    card->typeRingName("Plain");
    EXPECT_EQ(host.controller.appRingNames[profile], "Writing");
}

TEST_F(CardFixture, SymbolChoiceLeavesTheUserChosenFlag)
{
    open();
    card->chooseSymbol("lc.star");
    EXPECT_EQ(host.ring().symbol, "lc.star");
    EXPECT_FALSE(host.ring().symbolIsUserChosen);
    EXPECT_EQ(card->ringSymbol(), "lc.star");
}

TEST_F(CardFixture, ARemovedRingShowsTheFallbacksAndIgnoresWrites)
{
    host.setSlot(0, slotOf(DuziActionKind::text, "hello", "Greeting"));
    open();
    host.controller.editConfiguration([](DuziConfiguration& c) { c.groups.clear(); });
    const auto before = host.controller.live.value();
    EXPECT_EQ(card->title(), "Greeting");
    EXPECT_EQ(card->ringName(), "");
    EXPECT_EQ(card->ringSymbol(), "circle.grid.cross.fill");
    card->typeRingName("New");
    card->chooseSymbol("lc.star");
    card->endRingNameEditing();
    EXPECT_EQ(host.controller.live.value(), before);
}

} // namespace
} // namespace vorn
