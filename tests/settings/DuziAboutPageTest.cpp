/*
 * Checks the About page's tab choice, card texts and update check, then the two functions that
 * turn a key press into a text or app command. The page tests hand plain values to free functions,
 * except for the update check, where a model reports through a callback that the test records. The
 * key tests are tables: a row holds a press with its modifiers, for text commands also whether the
 * text can be edited, and the command expected, or none.
 */
#include "settings/DuziAboutPage.h"
#include "settings/DuziKeyEquivalents.h"

#include "model/DuziBrand.h"
#include "ShownBrand.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using vorn::test::brandSet;

TEST(DuziAboutPage, OnlyTabOneIsHelpAndTour)
{
    ASSERT_TRUE(brandSet);
    // Numbers without a tab of their own, negative ones included, fall back to the about tab
    // instead of failing.
    for (int tab : {-1, 0, 2, 7}) EXPECT_EQ(aboutTab(tab), DuziAboutTab::about) << tab;
    EXPECT_EQ(aboutTab(1), DuziAboutTab::helpAndTour);
}

TEST(DuziAboutPage, TheChangelogCardNamesTheVersion)
{
    const auto cards = aboutCards(aboutVersionText(std::string("2.3.1")));
    ASSERT_EQ(cards.size(), 4u);
    // Cards are checked by position, so their order counts as well as their text; the version
    // passed in has to turn up in the third card's subtitle.
    EXPECT_EQ(cards[2].subtitle, "Vorn 2.3.1, up to date. Release by release.");
    EXPECT_EQ(cards[0].button, "Replay the tour");
    EXPECT_TRUE(cards[0].filled);
    EXPECT_EQ(cards[0].searchKey, "Welcome tour");
    EXPECT_EQ(cards[3].searchKey, "Report a Bug or Error");
    // A missing version and an empty one are treated alike: both give the fixed text 1.2.0.
    EXPECT_EQ(aboutVersionText(std::nullopt), "1.2.0");
    EXPECT_EQ(aboutVersionText(std::string()), "1.2.0");
}

TEST(DuziAboutPage, ChecksForUpdatesOncePerAppearance)
{
    std::vector<double> checks;
    // The callback keeps a reference to checks, which is declared first and so outlives the model.
    DuziAboutPageModel model([&](double interval) { checks.push_back(interval); });
    EXPECT_FALSE(model.revealed());
    model.appeared();
    model.appeared(); // a tab switch within the page
    EXPECT_EQ(checks, std::vector<double>{120});
    EXPECT_TRUE(model.revealed());
    model.disappeared();
    model.appeared();
    // Going away arms the check again, so the next appearance adds a second entry.
    EXPECT_EQ(checks.size(), 2u);
}

TEST(DuziKeyEquivalents, OnlyControlWithExactModifiersEditsText)
{
    using C = DuziTextCommand;
    struct Case {
        DuziKeyPress press;
        bool editable;
        std::optional<C> command;
    };
    const DuziKeyPress ctrl{.key = 'v', .control = true};
    // Paste, cut and redo change the text and give no command when it cannot be edited; copy and
    // select all are expected even then. Shift is accepted with z, where it turns undo into redo,
    // but with c it cancels the command, as Caps Lock does.
    for (const Case& c : {
             Case{{.key = 'v', .control = true}, true, C::paste},
             Case{{.key = 'v', .control = true}, false, std::nullopt},
             Case{{.key = 'x', .control = true}, true, C::cut},
             Case{{.key = 'x', .control = true}, false, std::nullopt},
             Case{{.key = 'c', .control = true}, false, C::copy},
             Case{{.key = 'a', .control = true}, false, C::selectAll},
             Case{{.key = 'z', .control = true}, true, C::undo},
             Case{{.key = 'z', .control = true, .shift = true}, true, C::redo},
             Case{{.key = 'z', .control = true, .shift = true}, false, std::nullopt},
             Case{{.key = 'c', .control = true, .alt = true}, true, std::nullopt},
             Case{{.key = 'c', .control = true, .capsLock = true}, true, std::nullopt},
             Case{{.key = 'c', .control = true, .shift = true}, true, std::nullopt},
             Case{{.key = 'c', .control = true, .meta = true}, true, std::nullopt},
             Case{{.key = 'c'}, true, std::nullopt},
             Case{{.key = 'q', .control = true}, true, std::nullopt},
         })
        EXPECT_EQ(textCommandFor(c.press, c.editable), c.command) << c.press.key << c.editable;
    (void)ctrl;
}

TEST(DuziKeyEquivalents, ControlQQuitsAndControlCommaOpensTheSettingsWithControlAlone)
{
    using A = DuziAppCommand;
    struct Case {
        DuziKeyPress press;
        std::optional<A> command;
    };
    // Caps Lock does not matter here, unlike for the text commands above: Control+Q still quits
    // with it on.
    for (const Case& c : {
             Case{{.key = 'q', .control = true}, A::quit},
             Case{{.key = 'q', .control = true, .capsLock = true}, A::quit},
             Case{{.key = ',', .control = true}, A::settings},
             Case{{.key = 'q', .control = true, .shift = true}, std::nullopt},
             Case{{.key = 'q', .control = true, .alt = true}, std::nullopt},
             Case{{.key = 'q', .meta = true}, std::nullopt},
             Case{{.key = 'q'}, std::nullopt},
             Case{{.key = 'w', .control = true}, std::nullopt},
         })
        EXPECT_EQ(appCommandFor(c.press), c.command) << c.press.key;
}

} // namespace
} // namespace vorn
