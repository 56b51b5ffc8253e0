/*
 * Tests the tray menu's behaviour against a host that only counts, and then the arithmetic that
 * places the card on a screen. Clicks and keys reach the menu, which opens or closes the panel
 * through the host. A chosen command closes the card first and is handed to perform on the
 * scheduler's next turn, so the tests advance the clock by 0 before they look for it.
 */
#include "menubar/DuziStatusMenu.h"
#include "menubar/DuziCardPlacement.h"

#include "base/FakeScheduler.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using Command = DuziStatusMenu::Command;
using Row = DuziStatusMenuModel::Row;

// Stands in for the real panel. It reports nothing back, so isShown() reflects the menu's own
// state.
struct RecordingHost : DuziStatusMenuHost {
    int opened = 0, closed = 0;
    void openPanel() override { ++opened; }
    void closePanel() override { ++closed; }
};

// The clock and the host are declared before the menu because it is built from them and must be
// destroyed before them. The perform callback captures this, so a Card must not be moved.
struct Card {
    FakeScheduler clock{100};
    RecordingHost host;
    DuziStatusMenu menu{clock, host};
    std::vector<Command> performed;
    Card()
    {
        menu.perform = [this](Command command) {
            EXPECT_FALSE(menu.isShown()); // the card is gone before the program acts
            performed.push_back(command);
        };
    }
};

TEST(DuziStatusMenu, ClicksToggleAndTheClickThatClosedItDoesNotReopen)
{
    Card card;
    card.menu.click(0, 0);
    EXPECT_TRUE(card.menu.isShown());
    card.menu.click(0, 0);
    EXPECT_FALSE(card.menu.isShown());
    // showCard() opens at once even though the card was closed a moment ago; the short delay after
    // closing holds back click().
    card.menu.showCard(true, 0, 0);
    card.menu.closeCard(); // lost the keyboard to a click elsewhere...
    card.clock.advance(0.1);
    card.menu.click(0, 0); // ...which was a click on the icon
    EXPECT_FALSE(card.menu.isShown());
    // Now 0.3 s have passed since the card closed. The click at 0.1 s was taken as the one that
    // closed it, this one as a new request.
    card.clock.advance(0.2);
    card.menu.click(0, 0);
    EXPECT_TRUE(card.menu.isShown());
    // The three openings are the first click, showCard() and the last click; the click that was
    // held back did not reach the host.
    EXPECT_EQ(card.host.opened, 3);
}

TEST(DuziStatusMenu, KeysOfTheCard)
{
    struct Case {
        const char* name;
        DuziMenuKey key;
        std::optional<Row> highlighted;
        bool consumed;
        std::optional<Command> command;
        bool staysOpen;
    };
    // A key without a code: the shortcut with the comma has to be recognised by its text.
    const std::optional<std::uint16_t> none;
    // Consumed and closing are separate results. Return with nothing highlighted is consumed but
    // leaves the card open, Escape closes it without running the highlighted quit, and Ctrl+W is
    // left for others to handle.
    const std::vector<Case> cases{
        {"Ctrl+,", {none, true, ","}, std::nullopt, true, Command::settings, false},
        {"Ctrl+Q", {12, true, "q"}, std::nullopt, true, Command::quit, false},
        {"Ctrl+F", {3, true, "f"}, std::nullopt, true, Command::search, false},
        {"Ctrl+W passes on", {13, true, "w"}, std::nullopt, false, std::nullopt, true},
        {"Return on a row", {36, false, "\r"}, Row::settings, true, Command::settings, false},
        {"Enter on a row", {76, false, "\r"}, Row::updates, true, Command::updates, false},
        {"Space on a row", {49, false, " "}, Row::show, true, Command::showDuzi, false},
        {"Return on nothing", {36, false, "\r"}, std::nullopt, true, std::nullopt, true},
        {"Space on nothing", {49, false, " "}, std::nullopt, true, std::nullopt, true},
        {"Escape", {53, false, ""}, Row::quit, true, std::nullopt, false},
        {"a letter is swallowed", {0, false, "a"}, Row::quit, true, std::nullopt, true},
        {"a digit is swallowed", {18, false, "1"}, std::nullopt, true, std::nullopt, true},
    };
    for (const Case& c : cases) {
        // A new card for each case, so that no highlight, recorded command or recent closing
        // carries over to the next.
        Card card;
        card.menu.showCard(false, 0, 0);
        if (c.highlighted) card.menu.model.setHighlight(c.highlighted, true);
        EXPECT_EQ(card.menu.handleKey(c.key), c.consumed) << c.name;
        // Runs what is due now without letting time pass; before this the command is only queued.
        card.clock.advance(0);
        EXPECT_EQ(card.menu.isShown(), c.staysOpen) << c.name;
        if (c.command) {
            EXPECT_EQ(card.performed, std::vector<Command>{*c.command}) << c.name;
        } else {
            EXPECT_TRUE(card.performed.empty()) << c.name;
        }
    }
}

TEST(DuziStatusMenu, ArrowsMoveTheHighlightAndTheTileFocusAndReturnRunsTheFocusedTile)
{
    Card card;
    card.menu.showCard(false, 0, 0);
    card.menu.handleKey({124, false, ""}); // right: not on the tiles, nothing
    EXPECT_EQ(card.menu.model.tiles.focused.value(), 0);
    // Codes 125 and 124 are down and right. Without an update the rows begin with show and tiles,
    // so two moves down reach the tiles, where right moves the focus from 0 to 1.
    card.menu.handleKey({125, false, ""});
    EXPECT_EQ(card.menu.model.highlight.value(), Row::show);
    card.menu.handleKey({125, false, ""});
    card.menu.handleKey({124, false, ""});
    EXPECT_EQ(card.menu.model.tiles.focused.value(), 1);
    card.menu.handleKey({36, false, "\r"});
    EXPECT_TRUE(card.performed.empty()); // not before the next turn
    card.clock.advance(0);
    EXPECT_EQ(card.performed, std::vector<Command>{Command::zararIruz});
    // Closing put the highlight and the focus back to rest for the next opening.
    EXPECT_EQ(card.menu.model.highlight.value(), std::nullopt);
    EXPECT_EQ(card.menu.model.tiles.focused.value(), 0);
}

TEST(DuziStatusMenu, RowsAndTilesBecomeCommands)
{
    // The second argument is the focused tile, and it decides the command on the tiles row: 0 is
    // search and 1 is zararIruz.
    EXPECT_EQ(DuziStatusMenu::commandFor(Row::update, 0), Command::waitingUpdate);
    EXPECT_EQ(DuziStatusMenu::commandFor(Row::tiles, 0), Command::search);
    EXPECT_EQ(DuziStatusMenu::commandFor(Row::tiles, 1), Command::zararIruz);
    EXPECT_EQ(DuziStatusMenu::commandFor(Row::notifications, 0), Command::notifications);
    // A command whose menu is gone by then is dropped.
    auto clock = std::make_unique<FakeScheduler>();
    RecordingHost host;
    int performed = 0;
    {
        DuziStatusMenu menu(*clock, host);
        menu.perform = [&](Command) { ++performed; };
        // The menu is destroyed at the end of this block with the command still queued. The clock
        // outlives it and comes to that entry below, which must then not touch the menu or its
        // callback.
        menu.run(Command::quit);
    }
    clock->advance(0);
    EXPECT_EQ(performed, 0);
}

TEST(DuziCardPlacement, CentresUnderTheIconAndKeepsTheCardOnItsScreen)
{
    // The card is 340 wide with a margin of 64 on each side, which may hang over the edge of the
    // screen. The height of 500 is just a value for the test.
    const double w = 340 + 2 * 64, h = 500;
    const std::vector<DuziCardScreen> screens{
        {{0, 0, 1920, 1080}, {0, 30, 1920, 1050}},
        {{1920, 0, 300, 800}, {1920, 0, 300, 800}}, // narrower than the card
    };
    struct Case {
        const char* name;
        DuziCardRect anchor;
        double x, y;
    };
    // The visible card stays 6 from the screen's edges. At the left x is -58, so the card begins
    // at -58 + 64 = 6; at the right x is 1510 and the card ends at 1510 + 468 - 64 = 1914. On the
    // narrow screen the left limit would be 1862 and the right one 1810, and 1810 is used. At the
    // bottom y is 612, so the card ends at 1048, 6 above the icon.
    const std::vector<Case> cases{
        {"middle of the top panel", {900, 4, 22, 22}, 911 - w / 2, 26 + 6 - 28},
        {"left edge", {2, 4, 22, 22}, 0 - 64 + 6, 26 + 6 - 28},
        {"right edge", {1900, 4, 22, 22}, 1920 + 64 - 6 - w, 26 + 6 - 28},
        // On the narrow screen both limits cannot hold: the right edge wins.
        {"narrow screen", {2000, 4, 22, 22}, 1920 + 300 + 64 - 6 - w, 26 + 6 - 28},
        // A tray at the bottom puts the card above the icon.
        {"bottom panel", {900, 1054, 22, 22}, 911 - w / 2, 1054 - 6 - h + 64},
        // No geometry: the zero rectangle, on the primary screen.
        {"zero anchor", {0, 0, 0, 0}, 0 - 64 + 6, 6 - 28},
    };
    for (const Case& c : cases) {
        double x = 0, y = 0;
        DuziCardPlacement::origin(c.anchor, w, h, screens, 0, x, y);
        EXPECT_DOUBLE_EQ(x, c.x) << c.name;
        EXPECT_DOUBLE_EQ(y, c.y) << c.name;
    }
    // The screen is the one holding the anchor's centre, not the primary.
    EXPECT_EQ(DuziCardPlacement::screenFor({2000, 4, 22, 22}, screens, 0), 1u);
    // An anchor on no screen falls back to the index passed in; with no screens and no index there
    // is no answer.
    EXPECT_EQ(DuziCardPlacement::screenFor({5000, 4, 22, 22}, screens, 0), 0u);
    EXPECT_EQ(DuziCardPlacement::screenFor({5000, 4, 22, 22}, {}, std::nullopt), std::nullopt);
}

} // namespace
} // namespace vorn
