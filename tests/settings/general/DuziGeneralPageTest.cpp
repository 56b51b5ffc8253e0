#include "settings/general/DuziGeneralPage.h"
#include "settings/general/DuziNavPill.h"
#include "settings/general/VDTabBarRules.h"

#include "model/DuziBrand.h"
#include "ShownBrand.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using vorn::test::brandSet;

TEST(DuziGeneralPage, SubTabsAboveThreeOrBelowZeroShowPermissions)
{
    ASSERT_TRUE(brandSet);
    struct Case {
        int index;
        DuziGeneralTab tab;
        const char* section;
    };
    for (const Case& c : {Case{-1, DuziGeneralTab::permissions, "Permissions"}, Case{0, DuziGeneralTab::permissions, "Permissions"},
                          Case{1, DuziGeneralTab::behaviour, "The ring"}, Case{2, DuziGeneralTab::appearance, "Vorn interface"},
                          Case{3, DuziGeneralTab::yourSetup, "Profiles"}, Case{4, DuziGeneralTab::permissions, "Permissions"}}) {
        EXPECT_EQ(generalTab(c.index), c.tab) << c.index;
        EXPECT_EQ(generalTabSection(generalTab(c.index)), c.section);
    }
}

TEST(DuziGeneralPage, WindowLookRowsFollowTheMaterial)
{
    EXPECT_EQ(windowLookRows(VornMaterial::plain), std::vector<std::string>{"Material"});
    EXPECT_EQ(windowLookRows(VornMaterial::frost), (std::vector<std::string>{"Material", "Frost Transparency"}));
    EXPECT_EQ(windowLookRows(VornMaterial::liquid), (std::vector<std::string>{"Material", "Liquid Transparency"}));
}

TEST(DuziGeneralPage, BadgesShowTheGrantInTheScheme)
{
    const auto granted = permissionBadgeLook(true, true);
    EXPECT_EQ(granted.label, "Allowed");
    EXPECT_EQ(granted.fillGrey, 255);
    EXPECT_EQ(granted.labelGrey, 0);
    EXPECT_EQ(permissionBadgeLook(true, false).fillGrey, 0);
    const auto missing = permissionBadgeLook(false, false);
    EXPECT_EQ(missing.label, "Needs access");
    EXPECT_EQ(missing.symbol, "exclamationmark.triangle");
    EXPECT_EQ(missing.fillGrey, -1);
    EXPECT_EQ(missing.labelGrey, 30);
    EXPECT_EQ(permissionBadgeLook(false, true).labelGrey, 246);
}

TEST(DuziGeneralPage, RowTextsNameTheBrandAndNoOtherSystem)
{
    const auto rows = permissionRows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[3].caption, "Vorn waits in the tray.");
    for (const auto& row : rows) EXPECT_EQ(row.caption.find("Mac"), std::string::npos) << row.title;
    EXPECT_EQ(hardResetCaption(), "Puts every ring, every setting, back to how Vorn first opened. This cannot be undone.");
}

TEST(DuziPermissionWatch, TakesOneWatcherAndGivesItBackOnce)
{
    int watchers = 1; // another watcher already holds the timer
    {
        DuziPermissionWatch watch([&] { ++watchers; }, [&] { watchers = std::max(0, watchers - 1); });
        watch.take();
        watch.take();
        EXPECT_EQ(watchers, 2);
        watch.release();
        watch.release();
        EXPECT_EQ(watchers, 1); // the other watcher keeps the timer
        watch.take();
    }
    EXPECT_EQ(watchers, 1); // released when the page goes
    DuziPermissionWatch never([&] { ++watchers; }, [&] { --watchers; });
    never.release(); // a view releases only what it took
    EXPECT_EQ(watchers, 1);
}

TEST(DuziNavPill, TheBarOffersFourPagesNeverAppearance)
{
    const auto pages = pageBarPages();
    EXPECT_EQ(pages, (std::vector<DuziSettingsPage>{DuziSettingsPage::rings, DuziSettingsPage::motion,
                                                    DuziSettingsPage::general, DuziSettingsPage::about}));
    EXPECT_EQ(pageTitle(DuziSettingsPage::rings), "Vorn");
    EXPECT_EQ(pageTitle(DuziSettingsPage::motion), "Effects");
}

TEST(DuziNavPill, LooksFollowSelectionHoverAndScheme)
{
    struct Case {
        bool selected, hovering, dark;
        int grey;
        double opacity, ink;
    };
    for (const Case& c : {Case{true, false, true, 246, 1.0, 0.16}, Case{true, true, false, 30, 1.0, 0.16},
                          Case{false, true, true, 203, 1.0, 0.07}, Case{false, true, false, 30, 0.9, 0.07},
                          Case{false, false, true, 203, 0.92, 0.0}, Case{false, false, false, 30, 0.78, 0.0}}) {
        const auto look = navPillLook(c.selected, c.hovering, c.dark);
        EXPECT_EQ(look.titleGrey, c.grey);
        EXPECT_DOUBLE_EQ(look.titleOpacity, c.opacity);
        EXPECT_DOUBLE_EQ(look.capsuleInk, c.ink);
        EXPECT_EQ(look.strokesRim, c.selected);
    }
}

TEST(VDTabBarRules, TheMenuOffersRenameAndLeaveOnlyWhereTheyApply)
{
    using A = VDTabMenuEntry::Action;
    struct Case {
        int tab;
        std::optional<int> renamable;
        bool canLeave;
        std::vector<A> actions;
    };
    for (const Case& c : {Case{0, 0, false, {A::rename}}, Case{0, std::nullopt, true, {A::leave}},
                          Case{0, std::nullopt, false, {}}, Case{2, 0, true, {}}, Case{2, 2, false, {A::rename}}}) {
        std::vector<A> actions;
        for (const auto& entry : tabMenuEntries(c.tab, c.renamable, c.canLeave)) actions.push_back(entry.action);
        EXPECT_EQ(actions, c.actions) << c.tab;
    }
}

TEST(VDTabBarRules, RingMarksAreSmallerSymbols)
{
    EXPECT_DOUBLE_EQ(tabLeadingSymbolSize("lc.duzi-halo").points, 10.4);
    EXPECT_TRUE(tabLeadingSymbolSize("circle.grid.cross.fill").semibold);
    EXPECT_DOUBLE_EQ(tabLeadingSymbolSize("star.fill").points, 12.5);
    EXPECT_FALSE(tabLeadingSymbolSize("star.fill").semibold);
    EXPECT_FALSE(tabAccessibilityHint(0, std::nullopt));
    EXPECT_EQ(tabAccessibilityHint(0, VDTabInfo{"Editing", "Detail"}).value_or(""), "Editing, Detail");
    EXPECT_FALSE(tabAccessibilityHint(1, VDTabInfo{"Editing", "Detail"}));
}

TEST(VDTabBarRules, TheRenameDialogHoldsTheFullTitle)
{
    std::string renamed;
    const auto dialog = renameTabDialog("A very long ring name that is cut on the tab", [&](const std::string& t) { renamed = t; });
    EXPECT_EQ(dialog.title, "Name this ring");
    EXPECT_EQ(dialog.text.value_or(""), "A very long ring name that is cut on the tab");
    EXPECT_EQ(dialog.confirmTitle, "Rename");
    EXPECT_EQ(dialog.cancelTitle.value_or(""), "Cancel");
    EXPECT_FALSE(dialog.destructive);
    dialog.onConfirm("  new  ");
    EXPECT_EQ(renamed, "  new  ");
}

} // namespace
} // namespace vorn
