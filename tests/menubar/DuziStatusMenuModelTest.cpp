/*
 * Checks the state behind the tray menu without drawing it. The model works out its rows from the
 * waiting update and the notifications offer, and moves one highlight through them that is copied
 * into the row models and the tiles. The later tests cover the card's subtitle, and how an
 * appearance is turned into the menu's scheme and material and back.
 */
#include "menubar/DuziStatusMenuModel.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using Row = DuziStatusMenuModel::Row;

// An update puts its row first and the notifications offer puts its row just before quit; the
// other five keep their order in all four combinations.
TEST(DuziStatusMenuModel, RowsFollowTheUpdateAndTheNotificationsOffer)
{
    struct Case {
        bool update, notifications;
        std::vector<Row> rows;
    };
    const std::vector<Case> cases{
        {false, false, {Row::show, Row::tiles, Row::settings, Row::updates, Row::quit}},
        {true, false, {Row::update, Row::show, Row::tiles, Row::settings, Row::updates, Row::quit}},
        {false, true, {Row::show, Row::tiles, Row::settings, Row::updates, Row::notifications, Row::quit}},
        {true, true, {Row::update, Row::show, Row::tiles, Row::settings, Row::updates, Row::notifications, Row::quit}},
    };
    for (const Case& c : cases) {
        DuziStatusMenuModel model;
        if (c.update) model.card.updateVersion.set("2.0");
        model.showsNotifications.set(c.notifications);
        EXPECT_EQ(model.rows(), c.rows) << c.update << c.notifications;
    }
}

TEST(DuziStatusMenuModel, HighlightMovesWrapAndRestartWhenTheRowIsGone)
{
    DuziStatusMenuModel model;
    model.card.updateVersion.set("2.0");
    // With nothing highlighted, a move down starts at the first row, which is the update while one
    // is waiting.
    model.moveHighlight(1);
    EXPECT_EQ(model.highlight.value(), Row::update);
    model.moveHighlight(-1);
    EXPECT_EQ(model.highlight.value(), Row::quit); // up from the first wraps to the last
    model.moveHighlight(1);
    EXPECT_EQ(model.highlight.value(), Row::update); // and down from the last to the first

    model.card.updateVersion.set(std::nullopt); // the update was installed: the row is gone
    model.moveHighlight(1);
    EXPECT_EQ(model.highlight.value(), Row::show);
    // setHighlight() takes a row even when rows() does not list it. The next move treats that as
    // no highlight, so up goes to the last row, just as down went to the first one above.
    model.setHighlight(Row::update, true);
    model.moveHighlight(-1);
    EXPECT_EQ(model.highlight.value(), Row::quit);

    DuziStatusMenuModel fresh;
    fresh.moveHighlight(-1);
    EXPECT_EQ(fresh.highlight.value(), Row::quit);
}

TEST(DuziStatusMenuModel, SetHighlightUpdatesEveryRowModelUnlessNothingChanges)
{
    DuziStatusMenuModel model;
    DuziMenuRowModel& show = model.rowModel(Row::show);
    DuziMenuRowModel& quit = model.rowModel(Row::quit);
    int changes = 0;
    auto watch = model.highlight.subscribe([&](const auto&) { ++changes; });
    auto watchFlag = quit.byKeyboard.subscribe([&](bool) { ++changes; });

    model.setHighlight(Row::show, false);
    EXPECT_TRUE(show.highlighted.value());
    EXPECT_FALSE(quit.highlighted.value());
    // The count so far serves as the baseline, so the test does not depend on how many notices the
    // first change sends.
    const int afterFirst = changes;
    model.setHighlight(Row::show, false); // the same row and flag: nothing at all
    EXPECT_EQ(changes, afterFirst);
    model.setHighlight(Row::show, true); // the same row with the other flag reaches every row model
    // Quit is not highlighted, yet its flag changes: byKeyboard tells how the highlight was set,
    // and each row model carries it.
    EXPECT_TRUE(quit.byKeyboard.value());
    EXPECT_TRUE(model.tiles.byKeyboard.value());
    model.setHighlight(Row::tiles, true);
    EXPECT_TRUE(model.tiles.rowHighlighted.value());
    EXPECT_FALSE(show.highlighted.value());
}

// Unlike the row highlight, the tile focus does not wrap: there are two tiles, and a move past 0
// or 1 stays where it is.
TEST(DuziStatusMenuModel, TileFocusMovesOnlyOnTheTilesRowAndClamps)
{
    DuziStatusMenuModel model;
    model.moveTileFocus(1);
    EXPECT_EQ(model.tiles.focused.value(), 0); // not on the tiles row: nothing
    EXPECT_FALSE(model.tiles.byKeyboard.value());
    // The highlight is set with the keyboard flag off, so the flag seen below was turned on by
    // moving the focus.
    model.setHighlight(Row::tiles, false);
    model.moveTileFocus(1);
    EXPECT_EQ(model.tiles.focused.value(), 1);
    EXPECT_TRUE(model.tiles.byKeyboard.value());
    model.moveTileFocus(1);
    EXPECT_EQ(model.tiles.focused.value(), 1);
    model.moveTileFocus(-1);
    model.moveTileFocus(-1);
    EXPECT_EQ(model.tiles.focused.value(), 0);
}

TEST(DuziMenuCardModel, SubtitleNamesTheFirstRingAndItsShortcut)
{
    DuziConfiguration configuration;
    EXPECT_EQ(DuziMenuCardModel::subtitleFor(configuration), "");
    DuziGroup ring;
    ring.name = "Main";
    configuration.groups.push_back(ring);
    EXPECT_EQ(DuziMenuCardModel::subtitleFor(configuration), "Main");
    // The bit 0x100 is none of the four modifier flags, so the keystroke counts as having no
    // modifier and the subtitle leaves it out.
    configuration.groups[0].keystroke = DuziKeystroke{49, 0x100}; // only device-dependent bits
    EXPECT_EQ(DuziMenuCardModel::subtitleFor(configuration), "Main");
    // The stray bit 0x1 is ignored beside real modifiers. They are written in a fixed order, with
    // option shown as Alt and command as Super, and key code 49 as Space.
    configuration.groups[0].keystroke = DuziKeystroke{49, DuziKeystroke::controlFlag | DuziKeystroke::optionFlag
                                                              | DuziKeystroke::shiftFlag | DuziKeystroke::commandFlag | 0x1};
    EXPECT_EQ(DuziMenuCardModel::subtitleFor(configuration), "Main \u00B7 Ctrl+Alt+Shift+Super+Space");
}

TEST(DuziMenuLookModel, LooksOutsideTheOffersSelectNothingAndMaterialsBringThemBack)
{
    DuziAppearance metal = DuziAppearance::standard();
    // Scheme and material are read apart from each other: a palette the menu does not offer leaves
    // the scheme empty while the material is still found.
    metal.palette = DuziPalette::metalV2;
    metal.liquidGlass = true;
    EXPECT_EQ(DuziMenuLookModel::schemeOf(metal), std::nullopt);
    EXPECT_EQ(DuziMenuLookModel::materialOf(metal), DuziMenuMaterial::frost);

    DuziAppearance gilded = DuziAppearance::standard(DuziThemeKind::solaris);
    gilded.solarisGilded = true;
    // Gilded with both glass flags off matches none of the three materials. Turning on
    // trueLiquidGlass is enough to read as liquid, though the gilding stays on.
    gilded.liquidGlass = gilded.trueLiquidGlass = false;
    EXPECT_EQ(DuziMenuLookModel::materialOf(gilded), std::nullopt);
    gilded.trueLiquidGlass = true;
    EXPECT_EQ(DuziMenuLookModel::materialOf(gilded), DuziMenuMaterial::liquid);

    // Choosing a material must also remove what the menu cannot show, the gilding and the metal
    // palette. Otherwise plain, for one, would read back as nothing and the choice would seem
    // lost.
    for (const DuziMenuMaterial material : {DuziMenuMaterial::plain, DuziMenuMaterial::frost, DuziMenuMaterial::liquid}) {
        DuziAppearance look = DuziAppearance::standard(DuziThemeKind::solaris);
        look.solarisGilded = true;
        look.palette = DuziPalette::metalV2;
        apply(material, look);
        EXPECT_FALSE(look.solarisGilded);
        EXPECT_EQ(look.palette, DuziPalette::automatic);
        EXPECT_EQ(DuziMenuLookModel::materialOf(look), material); // reading back gives the choice
    }

    // The first ring's own look wins over the global one.
    DuziConfiguration configuration;
    // The two palettes differ on purpose, so the result shows which appearance was read.
    configuration.appearance.palette = DuziPalette::dark;
    DuziGroup ring;
    DuziAppearance own = DuziAppearance::standard();
    own.palette = DuziPalette::light;
    ring.appearanceOverride = own;
    configuration.groups.push_back(ring);
    DuziMenuLookModel model;
    model.refresh(configuration);
    EXPECT_EQ(model.duziScheme.value(), DuziPalette::light);
}

} // namespace
} // namespace vorn
